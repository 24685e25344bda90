/*
 * Keeps four slots' trigger readings and the rings each slot sends out. setTrigger stores the
 * mapped values, update turns each slot's net force into readiness and a new ring when the shared
 * countdown is at zero, then ages and prunes the rings, and drawRings draws whatever update left.
 * update steps the countdown once, after all slots, so every slot in one pass sees the same value.
 */
#include "src/shell/PlayerSlots.h"

#include <cmath>

#include "Zolkit/drawing/Drawer.h"
#include "src/games/common/PlayerRing.h"

namespace
{
const float white[3] = {1.0f, 1.0f, 1.0f};
}

PlayerSlots::PlayerSlots() = default;

PlayerSlots::~PlayerSlots() = default;

void PlayerSlots::setTrigger(int slot, const std::wstring& control, float value)
{
    // An out-of-range slot is ignored, so the arrays are only indexed at 0 to 3.
    if (slot < 0 || slot >= slotCount)
        return;
    if (control == L"Attract")
        attract[slot] = value * 0.5f + 0.5f;
    else if (control == L"Repel")
        repel[slot] = -(value * 0.5f + 0.5f);
}

int PlayerSlots::update()
{
    int ready = 0;
    for (int slot = 0; slot < slotCount; ++slot)
    {
        // Force runs from -1 to 1, and both triggers fully pulled cancel to 0, which never counts
        // as ready.
        const float force = attract[slot] + repel[slot];
        std::vector<std::shared_ptr<PlayerRing>>& slotRings = rings[slot];
        if (std::fabs(force) > readyForce)
        {
            if (ringCountdown == 0)
                slotRings.push_back(std::make_shared<PlayerRing>(!(force > 0.0f)));
            ++ready;
        }
        // Walking backwards means erasing index i leaves the indices still to visit unchanged.
        for (size_t i = slotRings.size(); i-- > 0;)
        {
            if (slotRings[i]->finished())
                slotRings.erase(slotRings.begin() + static_cast<std::ptrdiff_t>(i));
            else
                slotRings[i]->tweener.update(1.0f);
        }
    }
    // A countdown of 0 restarts at 30, so a slot that stays ready gets a ring every 31 updates.
    ringCountdown = ringCountdown == 0 ? ringInterval : ringCountdown - 1;
    return ready;
}

void PlayerSlots::drawRings(Drawer& drawer, int slot, const TwoFloats& centre) const
{
    if (slot < 0 || slot >= slotCount)
        return;
    for (const auto& ring : rings[slot])
    {
        const float s = ring->size;
        const float b = 1.0f - s;
        // The alpha falls from 0.5 as the ring grows: size 0 gives 0.5, and size 0.5 gives 0.25 /
        // 0.667 = 0.375.
        const float alpha = 0.5f * b / (b + (1.0f - b) / 3.0f);
        drawer.drawImage(L"Ring", TwoFloats(centre.x - 280.0f * s, centre.y - 280.0f * s), TwoFloats(s, s), white,
                         alpha);
    }
}
