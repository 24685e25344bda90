#pragma once
// A piece of the Race game: it swings from anchor to anchor on its rope and
// nudges itself with the stick; the course holds it between y -296 and 296.

#include <string>
#include <vector>

#include "src/games/common/RopePlayer.h"

namespace KelvaraRace
{

class Player : public RopePlayer
{
public:
    static constexpr float stickStep = 3.0f;
    // The course's band: y from -courseHalfHeight to courseHalfHeight.
    static constexpr float courseHalfHeight = 296.0f;

    Player(const TwoFloats& start, const std::wstring& spriteName);

    // One step. frozen: after the win, when no anchor holds the piece any
    // more but its triggers still send rings.
    void update(const TwoFloats& size, const std::vector<TwoFloats>& anchors, bool frozen);
    void drawSprite(Drawer& drawer) const;
};

} // namespace KelvaraRace
