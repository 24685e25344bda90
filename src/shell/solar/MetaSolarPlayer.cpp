/*
 * Implements the campaign ship. Each update first re-lays its key chain, then either advances a
 * flight tween or runs the free motion. The free motion sums the pulls with nearby ships into a
 * clamped force, integrates velocity and position, and ages the rings. Trigger values from
 * analogueInput feed pull(), which drives both the ring countdown and the force. The flight tween
 * writes straight into position through the pointer set in the constructor.
 */
#include "src/shell/solar/MetaSolarPlayer.h"

#include <cmath>

#include "Zolkit/Random.h"
#include "Zolkit/drawing/Drawer.h"

namespace MetaSolar
{

namespace
{
const float white[3] = {1.0f, 1.0f, 1.0f};
const float twoPi = 2.0f * 3.14159265f;

float length(const TwoFloats& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y);
}
}

Player::Player(const TwoFloats& start, const std::wstring& sprite) : position(start), spriteName(sprite)
{
    // The tween writes into position itself. Progress 1 marks it idle, so isFlying is false until
    // flyTo is called.
    flight.target = &position;
    flight.from = start;
    flight.to = start;
    flight.progress = 1.0f;
    flight.speed = flightSpeed;
}

void Player::setPosition(const TwoFloats& point, bool resetMotion)
{
    position = point;
    if (!resetMotion)
        return;
    force = TwoFloats(0.0f, 0.0f);
    velocity = TwoFloats(0.0f, 0.0f);
    stickX = 0.0f;
    stickY = 0.0f;
    // Passing false leaves keys that lie on the ship where they are instead of scattering them.
    layOutKeys(false);
}

void Player::flyTo(const TwoFloats& target)
{
    flight.from = position;
    flight.to = target;
    flight.progress = 0.0f;
}

void Player::setKeyCount(int count)
{
    while (static_cast<int>(keys.size()) < count)
        keys.push_back(keys.empty() ? position : keys.back());
    // A zero or negative count empties the chain, and the empty check stops the loop there.
    while (static_cast<int>(keys.size()) > count && !keys.empty())
        keys.pop_back();
}

void Player::analogueInput(const std::wstring& control, float value)
{
    if (control == L"Up" || control == L"Down")
        stickY = value;
    else if (control == L"Left" || control == L"Right")
        stickX = value;
    else if (control == L"Attract" || control == L"Repel")
    {
        // A trigger rising from (nearly) nothing sends its first ring at once.
        if (std::fabs(attract + repel) < 0.15f)
            ringCountdown = 1;
        // Rest (-1) maps to 0 and a full pull (+1) maps to 1.
        const float amount = value * 0.5f + 0.5f;
        if (control == L"Attract")
            attract = amount;
        else
            repel = -amount;
    }
}

void Player::layOutKeys(bool scatter)
{
    for (size_t i = 0; i < keys.size(); ++i)
    {
        // Each key hangs off the one before it, so moving the ship drags the whole chain in order.
        const TwoFloats anchor = i == 0 ? position : keys[i - 1];
        TwoFloats& key = keys[i];
        if (key == anchor)
        {
            if (!scatter)
                continue;
            const float a = Random::instance().nextFloat() * twoPi;
            key = anchor + keySpacing * TwoFloats(std::sin(a), std::cos(a));
        }
        else
        {
            // This keeps the key's direction from its anchor but fixes the distance. For example,
            // a key 100 straight below its anchor ends 64 below it.
            key = anchor + keySpacing * (key - anchor).normalised();
        }
    }
}

void Player::update(const std::vector<std::shared_ptr<Player>>& players)
{
    // The keys swing along behind the ship, also during a flight.
    layOutKeys(true);

    // While flying, no force, stick input or ring countdown is processed, and the existing rings
    // do not age.
    if (isFlying())
    {
        flight.update(1.0f);
        return;
    }

    force = TwoFloats(0.0f, 0.0f);
    const float f = pull();

    if (std::fabs(f) > ringForce)
    {
        // The countdown moves only while the pull is beyond ringForce. After a ring it restarts at
        // 30, so a held trigger gives a ring every 30 updates.
        --ringCountdown;
        if (ringCountdown == 0)
        {
            rings.push_back(std::make_shared<PlayerRing>(!(f > 0.0f)));
            ringCountdown = ringInterval;
        }
    }

    for (const auto& other : players)
    {
        if (!other || other.get() == this)
            continue;
        // d points from this ship to the other, so a positive pull pushes this ship towards it and
        // a negative one pushes it away.
        const TwoFloats d = other->position - position;
        if (!(length(d) < reach))
            continue;
        // Both ships' pulls act along d. For example, the other at 1 and this one at 0.5 with d =
        // (100, 0) give force.x = 100 × 1.5 × 0.006 = 0.9.
        const float otherF = other->pull();
        if (std::fabs(otherF) > ringForce)
        {
            force.x += d.x * otherF * pullFactor;
            force.y += d.y * otherF * pullFactor;
        }
        if (std::fabs(f) > ringForce)
        {
            force.x += d.x * f * pullFactor;
            force.y += d.y * f * pullFactor;
        }
    }

    // A ship slows down only while nothing pulls it.
    if (force.x == 0.0f && force.y == 0.0f)
        velocity = glideDamping * velocity;
    else if (length(force) > maxForce)
        force = maxForce * force.normalised();

    velocity = velocity + force;
    // The stick step moves the position but never enters velocity, so it stops as soon as the
    // stick is released.
    position = position + (velocity + stickStep * TwoFloats(stickX, stickY));

    // Walking backwards means an erase leaves the indices still to visit unchanged.
    for (size_t n = rings.size(); n-- > 0;)
    {
        if (rings[n]->finished())
            rings.erase(rings.begin() + static_cast<long>(n));
        else
            rings[n]->tweener.update(1.0f);
    }
}

void Player::drawRings(Drawer& drawer) const
{
    for (const auto& ring : rings)
    {
        const float size = ring->size;
        const float b = 1.0f - size;
        // The alpha falls from 0.5 at size 0 as the ring grows, with the same curve as the shell's
        // slot rings.
        const float alpha = 0.5f * b / (b + (1.0f - b) * 0.33333337f);
        drawer.drawImage(L"Ring", TwoFloats(position.x - 280.0f * size, position.y - 280.0f * size),
                         TwoFloats(size, size), white, alpha);
    }
}

void Player::draw(Drawer& drawer) const
{
    const TwoFloats one(1.0f, 1.0f);
    drawer.drawImage(spriteName, TwoFloats(position.x - 32.0f, position.y - 32.0f), one, white, 1.0f);
    for (const TwoFloats& key : keys)
        drawer.drawImage(L"Key", TwoFloats(key.x - 16.0f, key.y - 16.0f), one, white, 1.0f);
}

} // namespace MetaSolar
