#pragma once
// The Fight game: large balls roam a white field and every piece tries to
// steer them into the others. A touch costs a life, the last piece with lives
// wins, and a new ball joins every 15 seconds after a count-down from 5.

#include <memory>
#include <string>
#include <vector>

#include "Zolkit/GameStateCreator.h"
#include "src/games/common/KelvaraGameState.h"
#include "src/games/common/WallClock.h"
#include "src/games/fight/KelvaraFightBall.h"
#include "src/games/fight/KelvaraFightPlayer.h"

class KelvaraFightState : public KelvaraGameState
{
public:
    static constexpr float spawnInterval = 15.0f;
    // A ball closer than this to a piece hits it.
    static constexpr float hitDistance = 40.0f;

    KelvaraFightState(Application* app, const std::shared_ptr<Sounder>& sounder);

    void update() override;
    void draw(const std::shared_ptr<Drawer>& drawer, float alpha) override;
    std::wstring getName() override { return L"KelvaraFightState"; }

    // For tests and tools: read-only views of the match.
    const std::vector<std::shared_ptr<KelvaraFight::Player>>& getPlayers() const { return players; }
    const std::vector<std::shared_ptr<KelvaraFight::Ball>>& getBalls() const { return balls; }
    int getAliveCount() const { return aliveCount; }
    float getSpawnTime() const { return spawnTime; }
    const std::wstring& getCountText() const { return countText; }
    float getCountAlpha() const { return countAlpha; }
    bool clockHasStarted() const { return clock.started(); }
    bool isOver() const { return isMatchOver(); }

protected:
    bool isMatchOver() const override { return aliveCount <= 1; }
    bool ignoresAnalogueInput(int) const override { return aliveCount < 2; }
    PlayerBase* piece(size_t index) override { return index < players.size() ? players[index].get() : nullptr; }
    void onResume() override;

private:
    void stepSpawnClock(const TwoFloats& size);
    void testHits();
    void crownWinner(const TwoFloats& size);

    std::vector<std::shared_ptr<KelvaraFight::Player>> players;
    std::vector<std::shared_ptr<KelvaraFight::Ball>> balls;
    int aliveCount = 4;
    WallClock clock;
    float spawnTime = spawnInterval;
    std::wstring countText;
    float countAlpha = 0.0f;
};

extern GameStateCreator<KelvaraFightState> kelvaraFightStateCreator;
