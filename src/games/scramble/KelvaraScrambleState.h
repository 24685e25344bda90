#pragma once
// The Scramble game: a star hunt in an open world. The pieces swing on
// anchors, pull and push each other and dodge hazard balls that stun them;
// the piece that reaches the star takes it and the star jumps to the far
// side of the world; the first to hold 3 stars wins.

#include <memory>
#include <string>
#include <vector>

#include "Zolkit/GameStateCreator.h"
#include "Zolkit/Tweener.h"
#include "src/games/common/KelvaraAnchorGameState.h"
#include "src/games/scramble/KelvaraScrambleBall.h"
#include "src/games/scramble/KelvaraScramblePlayer.h"

class KelvaraScrambleState : public KelvaraAnchorGameState
{
public:
    // The star always lies this far from the world origin.
    static constexpr float starDistance = 1280.0f;
    static constexpr float starReach = 72.0f;
    static const int starsToWin = 3;
    static constexpr float hitDistance = 40.0f;
    // A resting ball that hits a piece is put this far from its centre.
    static constexpr float restingBallDistance = 50.0f;
    static constexpr float startCircle = 160.0f;

    KelvaraScrambleState(Application* app, const std::shared_ptr<Sounder>& sounder);
    KelvaraScrambleState(const KelvaraScrambleState&) = delete; // the fade points at dangerAlpha
    KelvaraScrambleState& operator=(const KelvaraScrambleState&) = delete;

    void update() override;
    void draw(const std::shared_ptr<Drawer>& drawer, float alpha) override;
    std::wstring getName() override { return L"KelvaraScrambleState"; }

    // For tests and tools: read-only views of the match.
    const std::vector<std::shared_ptr<KelvaraScramble::Player>>& getPlayers() const { return players; }
    const std::vector<std::shared_ptr<KelvaraScramble::Ball>>& getBalls() const { return balls; }
    const std::vector<TwoFloats>& getDangerMarks() const { return dangerMarks; }
    float getDangerAlpha() const { return dangerAlpha; }
    const TwoFloats& getStar() const { return star; }
    float getStarAngle() const { return starAngle; }

protected:
    PlayerBase* piece(size_t index) override { return index < players.size() ? players[index].get() : nullptr; }

private:
    void buildWorld();
    void hitPieces();
    void takeStar();
    void placeStar();

    std::vector<std::shared_ptr<KelvaraScramble::Player>> players;
    std::vector<std::shared_ptr<KelvaraScramble::Ball>> balls;
    std::vector<TwoFloats> dangerMarks;
    TextLayout dangerLayout;
    float dangerAlpha = 1.0f;
    ExpTweener dangerFade;
    float starAngle = 0.0f;
    TwoFloats star;
};

extern GameStateCreator<KelvaraScrambleState> kelvaraScrambleStateCreator;
