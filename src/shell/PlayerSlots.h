#pragma once
// The four player slots of a shell screen that waits for triggers (the
// instructions screen, the series): each slot's attract and repel values and
// the rings its piece sends out while it pulls or pushes. One ring countdown
// serves all four slots, so every pulling slot's rings appear together.
// Every slot counts, whether or not its player takes part.

#include <memory>
#include <string>
#include <vector>

#include "Zolkit/TwoFloats.h"

class Drawer;
class PlayerRing;

class PlayerSlots
{
public:
    static const int slotCount = 4;
    static const int ringInterval = 30;
    // A slot pulling or pushing beyond this net force is ready and sends rings.
    static constexpr float readyForce = 0.25f;

    PlayerSlots();
    ~PlayerSlots();

    // A trigger value of slot 0 to 3 (-1 at rest, +1 fully pulled): "Attract"
    // sets attract to value x 0.5 + 0.5, "Repel" sets repel to minus that.
    // Other controls change nothing.
    void setTrigger(int slot, const std::wstring& control, float value);

    // One update: a ready slot gets a ring when the countdown stands at 0
    // (closing in while it attracts, widening otherwise), every slot's rings
    // age, then the countdown runs (0 starts it again at 30). Returns the
    // number of ready slots.
    int update();

    // The slot's rings, in age order, centred on centre.
    void drawRings(Drawer& drawer, int slot, const TwoFloats& centre) const;

    float attract[slotCount] = {0.0f, 0.0f, 0.0f, 0.0f}; // 0 to 1
    float repel[slotCount] = {0.0f, 0.0f, 0.0f, 0.0f};   // -1 to 0
    std::vector<std::shared_ptr<PlayerRing>> rings[slotCount]; // oldest first
    int ringCountdown = ringInterval;
};
