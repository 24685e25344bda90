#pragma once
// A piece that swings on anchors (Race, Scramble): it ties a rope to the
// nearest anchor within reach, its triggers pull it towards that anchor or
// push it away, it keeps its speed from update to update, and it cannot pass
// through an anchor. Each game's Player derives from it and runs the steps in
// its own order.

#include <string>
#include <vector>

#include "Zolkit/TwoFloats.h"
#include "Zolkit/drawing/Drawer.h"
#include "src/games/common/PlayerBase.h"

class RopePlayer : public PlayerBase
{
public:
    static const int ropePointCount = 64;
    // Anchors closer than this hold the rope.
    static constexpr float ropeReach = 384.0f;
    // The longest pull of one update (Glide); the speed itself has no cap.
    static constexpr float maxAcceleration = 8.0f;
    // How close a piece comes to an anchor's centre.
    static constexpr float anchorRadius = 76.0f;

    RopePlayer(const TwoFloats& start, const std::wstring& spriteName);

    // Moves the piece; with reset it also stops it and centres its stick
    // (the triggers stay as they are).
    void setPosition(const TwoFloats& point, bool reset);

    // The anchor with the smallest distance below the reach (the earlier one
    // of equals), or -1.
    static int nearestAnchor(const std::vector<TwoFloats>& anchors, const TwoFloats& position);
    // Adds (point - position) x strength x the pull factor to the acceleration.
    void addPull(const TwoFloats& point, float strength);
    // Damps an unpulled piece or caps the pull, takes the pull into the
    // velocity, then moves by the velocity plus the stick x stickStep.
    void move(float stickStep);
    // The rope's points, evenly from the piece to the anchor.
    void layRope(const TwoFloats& anchor);
    // The first anchor closer than anchorRadius pushes the piece straight out
    // to that distance; the velocity is kept.
    void keepOffAnchors(const std::vector<TwoFloats>& anchors);

    // The rope while it is shown, then the rings.
    void drawLineAndRings(Drawer& drawer) const;

    TwoFloats velocity;
    TwoFloats acceleration; // the pull gathered in the current update
    bool ropeShown = false;
    std::vector<TwoFloats> ropePoints; // from the piece (0) to the anchor
    std::vector<float> ropeWidths;     // thin at the piece, wide at the anchor
    std::vector<ColourRGB> ropeColours;
    std::vector<float> ropeAlphas;
};
