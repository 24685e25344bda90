/*
 * Shared piece behaviour. analogueInput stores the sticks and the triggers, and updateForce sums
 * the triggers into force. countDownRing sends rings at a fixed interval, and ageRings steps or
 * removes them. addPullBetween adds the pull between two pieces in Glide units. Draw helpers place
 * rings, sprites and life icons around the position.
 */
#include "src/games/common/PlayerBase.h"

#include <cmath>

#include "Zolkit/drawing/Drawer.h"
#include "src/games/common/Glide.h"

namespace
{
const float white[3] = {1.0f, 1.0f, 1.0f};
}

PlayerBase::PlayerBase(const TwoFloats& start, const std::wstring& name)
    : position(start), spriteName(name), startPosition(start)
{
}

std::wstring PlayerBase::spriteNameOf(int index)
{
    return L"Player" + std::to_wstring(index + 1);
}

void PlayerBase::analogueInput(const std::wstring& control, float value)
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
        // Maps a trigger's -1..1 to 0..1: at rest 0, halfway 0.5. Repel is stored negated so that
        // attract + repel gives the net force.
        float amount = value * 0.5f + 0.5f;
        if (control == L"Attract")
            attract = amount;
        else
            repel = -amount;
    }
}

float PlayerBase::stickLength() const
{
    return std::sqrt(stickX * stickX + stickY * stickY);
}

bool PlayerBase::moveByStick(float step)
{
    // The negated test treats a NaN length as inside the dead zone too. For example, a stick at
    // (0.1, 0.1) has length 0.141 and does not move.
    if (!(stickLength() > stickDeadZone))
        return false;
    position.x += stickX * step;
    position.y += stickY * step;
    return true;
}

void PlayerBase::countDownRing()
{
    // The countdown starts at 1, so the first call sends a ring; after that, one is sent every 30
    // calls.
    --ringCountdown;
    if (ringCountdown == 0)
    {
        // A ring widens unless force is positive, so attracting sends closing rings, and zero
        // force sends widening ones.
        rings.push_back(std::make_shared<PlayerRing>(!(force > 0.0f)));
        ringCountdown = ringInterval;
    }
}

void PlayerBase::ageRings()
{
    // Runs backwards so erasing does not skip a ring; finished rings are removed rather than
    // stepped.
    for (size_t n = rings.size(); n-- > 0;)
    {
        if (rings[n]->finished())
            rings.erase(rings.begin() + static_cast<long>(n));
        else
            rings[n]->tweener.update(1.0f);
    }
}

void PlayerBase::addPullBetween(TwoFloats& pull, const PlayerBase& other) const
{
    TwoFloats d = other.position - position;
    // Pieces exactly at pieceReach are skipped too.
    if (!(std::sqrt(d.x * d.x + d.y * d.y) < pieceReach))
        return;
    // The other piece's net force comes from its current triggers, while this piece's force is as
    // of its last updateForce, so the call order matters.
    float otherForce = other.attract + other.repel;
    // Both pulls act along d, towards the other piece when the force is positive and away when
    // negative. For example, d = (100, 0) with other force 1 adds 0.6 to pull.x.
    if (std::fabs(otherForce) > ringForce)
        Glide::addPull(pull, d, otherForce);
    if (std::fabs(force) > ringForce)
        Glide::addPull(pull, d, force);
}

void PlayerBase::drawRings(Drawer& drawer) const
{
    for (const auto& ring : rings)
    {
        float size = ring->size;
        // b rises as the ring shrinks. Size 1 gives alpha 0, size 0.5 gives 0.375, and size 0.05
        // gives about 0.49.
        float b = 1.0f - size;
        float alpha = 0.5f * b / (b + (1.0f - b) / 3.0f);
        drawer.drawImage(L"Ring", TwoFloats(position.x - 280.0f * size, position.y - 280.0f * size),
                         TwoFloats(size, size), white, alpha);
    }
}

void PlayerBase::drawSprite(Drawer& drawer, const std::wstring& name) const
{
    drawer.drawImage(name, TwoFloats(position.x - 32.0f, position.y - 32.0f), TwoFloats(1.0f, 1.0f), white, 1.0f);
}

void PlayerBase::drawLifeIcons(Drawer& drawer, int count) const
{
    const float offsets[3] = {-28.0f, -8.0f, 12.0f};
    // A count above 3 still shows three icons; zero or a negative count shows none.
    for (int i = 0; i < 3 && i < count; ++i)
        drawer.drawImage(L"Life", TwoFloats(position.x + offsets[i], position.y + 36.0f), TwoFloats(1.0f, 1.0f), white,
                         1.0f);
}
