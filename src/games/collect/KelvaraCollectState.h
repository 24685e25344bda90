#pragma once
// The Collect game: 19 small balls in the middle of the field, one bin per
// player in the side bars. Each round lasts until every ball is binned or
// its clock runs out; those who binned the most win it, and the first to 3
// round wins takes the match (several at once: a draw).

#include <memory>
#include <string>
#include <vector>

#include "Zolkit/GameStateCreator.h"
#include "src/games/collect/KelvaraCollectBall.h"
#include "src/games/collect/KelvaraCollectPlayer.h"
#include "src/games/common/KelvaraGameState.h"
#include "src/games/common/WallClock.h"

class KelvaraCollectState : public KelvaraGameState
{
public:
    static constexpr int ballCount = 19;
    static constexpr int startPauseUpdates = 120;
    static constexpr int roundWinsToWin = 3;
    static constexpr float roundSeconds = 59.99f;
    static constexpr float binWidth = 160.0f;
    static constexpr float binHeight = 128.0f;

    KelvaraCollectState(Application* app, const std::shared_ptr<Sounder>& sounder);

    void update() override;
    void draw(const std::shared_ptr<Drawer>& drawer, float alpha) override;
    std::wstring getName() override { return L"KelvaraCollectState"; }

    // The top-left corner of bin j (j 0 to 3, for players 1 to 4).
    static TwoFloats binCorner(int j, const TwoFloats& size);
    // Whether a point lies strictly inside bin j.
    static bool insideBin(int j, const TwoFloats& point, const TwoFloats& size);
    // Where piece j starts each round.
    static TwoFloats startPosition(int j, const TwoFloats& size);

    // For tests and tools: read-only views of the match.
    const std::vector<std::shared_ptr<KelvaraCollect::Player>>& getPlayers() const { return players; }
    const std::vector<std::shared_ptr<KelvaraCollect::Ball>>& getBalls() const { return balls; }
    int getRoundScore(int j) const { return roundScores[j]; }
    int getStartPause() const { return startPause; }
    float getTimeLeft() const { return timeLeft; }
    bool isOver() const { return isMatchOver(); }

protected:
    bool isMatchOver() const override { return !bannerText.empty(); }
    bool ignoresAnalogueInput(int) const override { return isMatchOver() || startPause != 0; }
    PlayerBase* piece(size_t index) override { return index < players.size() ? players[index].get() : nullptr; }

private:
    void spawnBalls();
    void resetPlayers();
    // Hands every piece sticks at rest and no net force.
    void clearPlayerControls();
    void endRound(const TwoFloats& size);

    std::vector<std::shared_ptr<KelvaraCollect::Player>> players;
    std::vector<std::shared_ptr<KelvaraCollect::Ball>> balls;
    int roundScores[4] = {0, 0, 0, 0};
    int startPause = startPauseUpdates;
    WallClock clock;
    float timeLeft = roundSeconds;
};

extern GameStateCreator<KelvaraCollectState> kelvaraCollectStateCreator;
