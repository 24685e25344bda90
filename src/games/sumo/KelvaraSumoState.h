#pragma once
// The Sumo game: a ring-out game without balls. The pieces push and pull one
// another with their triggers; a piece whose centre leaves the ring is out
// until the next round; the last piece in wins the round, and the first to 3
// round wins takes the match. There is no clock.

#include <memory>
#include <string>
#include <vector>

#include "Zolkit/GameStateCreator.h"
#include "Zolkit/TwoFloats.h"
#include "Zolkit/drawing/Drawer.h"
#include "src/games/common/KelvaraGameState.h"
#include "src/games/sumo/KelvaraSumoPlayer.h"

class KelvaraSumoState : public KelvaraGameState
{
public:
    static constexpr float startRadius = 256.0f;
    // The drawn outline, and the edge beyond which a piece is out (a little
    // outside the line).
    static constexpr float outlineRadius = 320.0f;
    static constexpr float outRadius = 324.0f;
    static const int outlinePointCount = 132;
    static const int roundPauseUpdates = 120;

    KelvaraSumoState(Application* app, const std::shared_ptr<Sounder>& sounder);

    void update() override;
    void draw(const std::shared_ptr<Drawer>& drawer, float alpha) override;
    std::wstring getName() override { return L"KelvaraSumoState"; }

    // For tests and tools: read-only views of the match.
    const std::vector<std::shared_ptr<KelvaraSumo::Player>>& getPlayers() const { return players; }
    const std::vector<bool>& getOutFlags() const { return outFlags; }
    const std::vector<TwoFloats>& getOutlinePoints() const { return outlinePoints; }
    int getRoundPause() const { return roundPause; }
    int getWinnerIndex() const { return winnerIndex; }
    bool isOver() const { return isMatchOver(); }

protected:
    bool isMatchOver() const override { return winnerIndex >= 0; }
    bool ignoresAnalogueInput(int player) const override;
    PlayerBase* piece(size_t index) override { return index < players.size() ? players[index].get() : nullptr; }

private:
    // Tests the pieces against the ring's edge, in order; ends the round when
    // all but one are out.
    void sendOutPieces(const TwoFloats& centre);
    void endRound(const TwoFloats& size);
    void resetRound();

    std::vector<std::shared_ptr<KelvaraSumo::Player>> players;
    std::vector<bool> outFlags;
    std::vector<TwoFloats> outlinePoints;
    std::vector<float> outlineWidths;
    std::vector<ColourRGB> outlineColours;
    std::vector<float> outlineAlphas;
    int roundPause = 0;
    int winnerIndex = -1;
};

extern GameStateCreator<KelvaraSumoState> kelvaraSumoStateCreator;
