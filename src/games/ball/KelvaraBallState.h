/*
 * Declares the Ball game's state. It owns the pieces and balls and keeps the goal counts, the
 * score text on screen, the goal-pause countdown, and a wall clock with the time left, all exposed
 * read-only. The base class queries it through isMatchOver, ignoresAnalogueInput and piece.
 */
#pragma once
// The Ball game: players 1 and 3 against 2 and 4, one large ball pulled and
// pushed into the opponents' goal, a wall-clock match, and energy that
// pulling costs.

#include <memory>
#include <string>
#include <vector>

#include "Zolkit/GameStateCreator.h"
#include "src/games/ball/KelvaraBallBall.h"
#include "src/games/ball/KelvaraBallPlayer.h"
#include "src/games/common/KelvaraGameState.h"
#include "src/games/common/WallClock.h"

class KelvaraBallState : public KelvaraGameState
{
public:
    // The number of updates the pieces stand still after a goal before the kickoff.
    static const int goalPauseUpdates = 120;

    KelvaraBallState(Application* app, const std::shared_ptr<Sounder>& sounder);

    void update() override;
    void draw(const std::shared_ptr<Drawer>& drawer, float alpha) override;
    std::wstring getName() override { return L"KelvaraBallState"; }

    // For tests and tools: read-only views of the match.
    const std::vector<std::shared_ptr<KelvaraBall::Player>>& getPlayers() const { return players; }
    const std::vector<std::shared_ptr<KelvaraBall::Ball>>& getBalls() const { return balls; }
    int getLeftGoals() const { return leftGoals; }
    int getRightGoals() const { return rightGoals; }
    const std::wstring& getScoreText() const { return scoreText; }
    const std::wstring& getWinnerImageName() const { return winnerImageName; }
    int getGoalPause() const { return goalPause; }
    float getTimeLeft() const { return timeLeft; }
    bool clockHasStarted() const { return clock.started(); }

protected:
    // The match ends as soon as the time left is zero or below; no goal count ends it.
    bool isMatchOver() const override { return timeLeft <= 0.0f; }
    // Once the match is over, analogue input is ignored for every player index.
    bool ignoresAnalogueInput(int) const override { return isMatchOver(); }
    // Indexes past the pieces give null, for example index 3 in a two-player match.
    PlayerBase* piece(size_t index) override { return index < players.size() ? players[index].get() : nullptr; }
    void onResume() override;

private:
    void kickOff(const TwoFloats& size);
    void endMatch();
    void scoreGoal(bool leftTeam);

    std::vector<std::shared_ptr<KelvaraBall::Player>> players;
    std::vector<std::shared_ptr<KelvaraBall::Ball>> balls;
    std::wstring winnerImageName;
    int leftGoals = 0;
    int rightGoals = 0;
    std::wstring scoreText = L"0  0";
    TextLayout scoreLayout;
    int goalPause = 0;
    WallClock clock;
    // The constructor replaces this with the duration from the shared game data.
    float timeLeft = 179.99f;
};

extern GameStateCreator<KelvaraBallState> kelvaraBallStateCreator;
