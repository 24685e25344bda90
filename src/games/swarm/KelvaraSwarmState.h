#pragma once
// The Swarm game: every player defends a totem in a corner against a swarm
// of 19 small balls. A player whose totem falls is out of the round; the
// owner of the last totem standing wins it, and the first to 3 round wins
// takes the match.

#include <memory>
#include <string>
#include <vector>

#include "Zolkit/GameStateCreator.h"
#include "src/games/common/KelvaraGameState.h"
#include "src/games/swarm/KelvaraSwarmBall.h"
#include "src/games/swarm/KelvaraSwarmPlayer.h"
#include "src/games/swarm/KelvaraSwarmTotem.h"

class KelvaraSwarmState : public KelvaraGameState
{
public:
    static constexpr int startPauseUpdates = 120;
    static constexpr int roundWinsToWin = 3;
    // A ball closer than this to a standing totem's centre hits it.
    static constexpr float totemReach = 52.0f;

    KelvaraSwarmState(Application* app, const std::shared_ptr<Sounder>& sounder);

    void update() override;
    void draw(const std::shared_ptr<Drawer>& drawer, float alpha) override;
    std::wstring getName() override { return L"KelvaraSwarmState"; }

    // Where piece j starts each round, and where totem j stands.
    static TwoFloats startPosition(int j, const TwoFloats& size);
    static TwoFloats totemPosition(int j, const TwoFloats& size);

    // For tests and tools: views of the match.
    const std::vector<std::shared_ptr<KelvaraSwarm::Player>>& getPlayers() const { return players; }
    const std::vector<std::shared_ptr<KelvaraSwarm::Ball>>& getBalls() const { return balls; }
    const std::vector<std::shared_ptr<KelvaraSwarm::Totem>>& getTotems() const { return totems; }
    int getStartPause() const { return startPause; }
    bool isOver() const { return isMatchOver(); }

protected:
    bool isMatchOver() const override { return !bannerText.empty(); }
    bool ignoresAnalogueInput(int) const override { return isMatchOver() || startPause != 0; }
    PlayerBase* piece(size_t index) override { return index < players.size() ? players[index].get() : nullptr; }

private:
    void spawnBalls();
    void resetPlayers();
    void hitTotems();
    // The owner of the one totem left standing wins the round.
    void endRound(size_t winner);
    // No totem left standing: the round is played again, nobody winning it.
    void replayRound();
    // Clears the field and hands every piece sticks at rest and no net force.
    void clearBoard();
    // Everything back in place for the next round.
    void resetBoard();

    std::vector<std::shared_ptr<KelvaraSwarm::Player>> players;
    std::vector<std::shared_ptr<KelvaraSwarm::Ball>> balls;
    std::vector<std::shared_ptr<KelvaraSwarm::Totem>> totems; // totem i belongs to player i
    int startPause = startPauseUpdates;
};

extern GameStateCreator<KelvaraSwarmState> kelvaraSwarmStateCreator;
