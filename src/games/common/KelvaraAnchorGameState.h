#pragma once
// What the games played on anchors in a world wider than the screen (Race,
// Scramble) share besides the common game state: the anchors, the camera
// that follows the pack, the pieces kept off the anchors, and the win, after
// which the camera glides to the winner and the others leave play.

#include <memory>
#include <vector>

#include "Zolkit/Random.h"
#include "src/games/common/KelvaraGameState.h"
#include "src/games/common/RopePlayer.h"
#include "src/games/common/ViewFitting.h"

class KelvaraAnchorGameState : public KelvaraGameState
{
public:
    // Where the pieces that lost are put: far out of every view.
    static constexpr float outOfPlay = -10000.0f;

    KelvaraAnchorGameState(Application* app, const std::shared_ptr<Sounder>& sounder);

    const std::vector<TwoFloats>& getAnchors() const { return anchors; }
    const ViewFitting& getCamera() const { return camera; }

protected:
    bool isMatchOver() const override { return !bannerText.empty(); }
    bool ignoresAnalogueInput(int) const override { return isMatchOver(); }

    // The camera eases towards the box round every piece.
    template <class Players>
    void followPieces(const Players& players)
    {
        std::vector<TwoFloats> positions;
        positions.reserve(players.size());
        for (const auto& p : players)
            positions.push_back(p->position);
        camera.follow(positions);
    }

    template <class Players>
    void keepOffAnchors(const Players& players)
    {
        for (const auto& p : players)
            p->keepOffAnchors(anchors);
    }

    // The others burst and leave play; the winner stops where it is and
    // sends out growing rings; the camera is aimed at it; it scores.
    template <class Players>
    void declareWinner(const Players& players, size_t winner, const TwoFloats& size)
    {
        for (size_t i = 0; i < players.size(); ++i)
        {
            if (i == winner)
                continue;
            RopePlayer& other = *players[i];
            particles.emit(other.position, other.spriteName);
            other.setPosition(TwoFloats(outOfPlay, outOfPlay), true);
        }
        RopePlayer& p = *players[winner];
        p.analogueInput(L"Up", 0.0f);
        p.analogueInput(L"Left", 0.0f);
        p.analogueInput(L"Repel", 1.0f);
        p.analogueInput(L"Attract", 0.0f);
        p.setPosition(p.position, true);
        camera.aimAt(p.position, size);
        finishMatch(static_cast<int>(winner));
    }

    void drawAnchors(Drawer& drawer) const;

    std::vector<TwoFloats> anchors;
    ViewFitting camera;

private:
    // The banner, the point, the win note, silent pads, the particles' step.
    void finishMatch(int winner);
};
