#pragma once
// The Race game: the pieces race along a long course to the right, swinging
// from anchor to anchor in two lanes; a camera follows the pack; after a
// count-down, the first piece past x = 10000 wins.

#include <memory>
#include <string>
#include <vector>

#include "Zolkit/GameStateCreator.h"
#include "src/games/common/KelvaraAnchorGameState.h"
#include "src/games/race/KelvaraRacePlayer.h"

class KelvaraRaceState : public KelvaraAnchorGameState
{
public:
    static constexpr float finishLine = 10000.0f;
    // Anchors are laid from firstAnchor until the spacing reaches lastAnchor.
    static constexpr float firstAnchor = 256.0f;
    static constexpr float lastAnchor = 9904.0f;
    static const int countdownStart = 3;
    static const int framesPerCount = 60;

    KelvaraRaceState(Application* app, const std::shared_ptr<Sounder>& sounder);

    void update() override;
    void draw(const std::shared_ptr<Drawer>& drawer, float alpha) override;
    std::wstring getName() override { return L"KelvaraRaceState"; }

    // For tests and tools: read-only views of the race.
    const std::vector<std::shared_ptr<KelvaraRace::Player>>& getPlayers() const { return players; }
    // 3, 2, 1, then 0 ("go!"), -1 once the count-down is over.
    int getCountdown() const { return countdown; }
    int getCountdownFrames() const { return countdownFrames; }

protected:
    PlayerBase* piece(size_t index) override { return index < players.size() ? players[index].get() : nullptr; }

private:
    void layAnchors();

    std::vector<std::shared_ptr<KelvaraRace::Player>> players;
    int countdown = countdownStart;
    int countdownFrames = framesPerCount;
};

extern GameStateCreator<KelvaraRaceState> kelvaraRaceStateCreator;
