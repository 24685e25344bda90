/*
 * Spawns, moves, ages and draws decorative sprite bursts. emit adds 32 particles at a point with
 * random direction, speed, angle and spin. update moves each particle, bends it by the drift and
 * drains its life by its speed, then removes the dead. draw scales and fades each particle by its
 * life.
 */
#include "src/games/common/ParticleBurst.h"

#include <cmath>

#include "Zolkit/Random.h"
#include "Zolkit/drawing/Drawer.h"

namespace
{
const float pi = 3.14159265f;
const float white[3] = {1.0f, 1.0f, 1.0f};
}

ParticleBurst::ParticleBurst() {}

void ParticleBurst::emit(const TwoFloats& position, const std::wstring& imageName)
{
    if (particles.size() >= static_cast<size_t>(particleLimit))
        return;
    Random& random = Random::instance();
    for (int i = 0; i < particlesPerBurst; ++i)
    {
        Particle p;
        p.imageName = imageName;
        p.x = position.x;
        p.y = position.y;
        // The draws are taken in this order: direction, speed, angle, spin.
        float a = random.nextFloat() * 2.0f * pi;
        p.directionX = std::sin(a);
        // An angle of 0 gives the direction (0, 1).
        p.directionY = std::cos(a);
        p.speed = minSpeed + random.nextFloat() * (maxSpeed - minSpeed);
        p.life = 1.0f;
        p.angle = random.nextFloat() * 2.0f * pi;
        // Centred on zero: a draw of 0.5 gives no spin.
        p.spin = random.nextFloat() * 0.01f - 0.005f;
        particles.push_back(p);
    }
}

void ParticleBurst::update()
{
    // Speed never changes, so lifetime is fixed at emit. With maxSpeed 6, a particle at speed 6
    // loses 0.055 a step and lasts about 19 updates, while one at 0.25 lasts about 436.
    const float lifeScale = maxSpeed * maxSpeed;
    // Runs backwards so an erase does not shift particles still to be visited.
    for (size_t n = particles.size(); n-- > 0;)
    {
        Particle& p = particles[n];
        p.x += p.speed * p.directionX;
        p.y += p.speed * p.directionY;
        p.directionX += driftX;
        p.directionY += driftY;
        // After drift is added the direction is renormalised, so speed alone sets the distance
        // moved.
        TwoFloats direction = TwoFloats(p.directionX, p.directionY).normalised();
        p.directionX = direction.x;
        p.directionY = direction.y;
        p.life -= p.speed / lifeScale * 0.33f;
        p.angle += p.spin;
        if (p.life <= 0.0f)
            particles.erase(particles.begin() + static_cast<long>(n));
    }
}

void ParticleBurst::draw(Drawer& drawer, const TwoFloats& offset) const
{
    const TwoFloats pivot(32.0f, 32.0f);
    for (const Particle& p : particles)
    {
        // Scale falls from 0.66 with life, and the position is pulled back by 32 times the scale
        // to match the (32, 32) pivot. Alpha peaks at 1 at life 0.5; for example, life 0.75 gives
        // 0.5.
        float s = 0.66f * p.life;
        // Fades in over the first half of its life, out over the second.
        float alpha = p.life > 0.5f ? 2.0f - 2.0f * p.life : p.life;
        TwoFloats position(p.x - 32.0f * s - offset.x, p.y - 32.0f * s - offset.y);
        drawer.drawImageRotated(p.imageName, position, p.angle, pivot, TwoFloats(s, s), white, alpha);
    }
}

void ParticleBurst::clear()
{
    // Swapping with an empty vector frees the capacity as well.
    std::vector<Particle>().swap(particles);
}
