#pragma once
// The Fight game: large balls roam a white field and every piece tries to
// steer them into the others. A touch costs a life, the last piece with lives
// wins, and a new ball joins every 15 seconds after a count-down from 5.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Zolkit/GameStateCreator.h"
#include "src/games/common/KelvaraGameState.h"
#include "src/games/fight/KelvaraFightBall.h"
#include "src/games/fight/KelvaraFightPlayer.h"

class KelvaraFightState : public KelvaraGameState
{
public:
    static constexpr float spawnInterval = 15.0f;
    // A ball closer than this to a piece hits it.
    static constexpr float hitDistance = 40.0f;

    KelvaraFightState(Application* app, const std::shared_ptr<Sounder>& sounder);
    ~KelvaraFightState() override;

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
    bool clockHasStarted() const { return clockStarted; }
    bool isOver() const { return isMatchOver(); }

protected:
    bool isMatchOver() const override { return aliveCount <= 1; }
    bool ignoresAnalogueInput(int) const override { return aliveCount < 2; }
    void playerAnalogueInput(int index, const std::wstring& control, float value) override;
    void onResume() override;

private:
    void stepSpawnClock(const TwoFloats& size);
    void testHits();
    void crownWinner(const TwoFloats& size);

    std::vector<std::shared_ptr<KelvaraFight::Player>> players;
    std::vector<std::shared_ptr<KelvaraFight::Ball>> balls;
    int aliveCount = 4;
    // The clock's start is a flag of its own: a tick count of 0 is a time
    // like any other.
    bool clockStarted = false;
    std::uint32_t lastTick = 0;
    float spawnTime = spawnInterval;
    std::wstring countText;
    float countAlpha = 0.0f;
};

extern GameStateCreator<KelvaraFightState> kelvaraFightStateCreator;
