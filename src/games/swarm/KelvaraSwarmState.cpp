/*
 * Runs one Swarm match. The constructor creates a piece and a totem for each player index, both
 * with that index's sprite name, then spawns the ball cluster. Each update steps particles and the
 * start countdown, moves pieces and sets pad levels. Only when no banner shows and the countdown
 * has ended does it move balls, apply their hits to totems and count the totems still standing.
 * endRound and replayRound both call clearBoard first. resetBoard follows unless the match has
 * been won, and a won match is marked only by a non-empty banner.
 */
#include "src/games/swarm/KelvaraSwarmState.h"

#include "Zolkit/Application.h"
#include "Zolkit/Random.h"
#include "Zolkit/drawing/Drawer.h"

GameStateCreator<KelvaraSwarmState> kelvaraSwarmStateCreator;

namespace
{
const float white[3] = {1.0f, 1.0f, 1.0f};
}

KelvaraSwarmState::KelvaraSwarmState(Application* application, const std::shared_ptr<Sounder>& sounderIn)
    : KelvaraGameState(application, sounderIn)
{
    TwoFloats size = areaSize();
    // One loop pushes both vectors, so index i names a piece and its own totem; hitTotems and draw
    // rely on that pairing.
    for (int i = 0; i < playerCount; ++i)
    {
        const std::wstring sprite = PlayerBase::spriteNameOf(i);
        players.push_back(std::make_shared<KelvaraSwarm::Player>(startPosition(i, size), sprite));
        totems.push_back(std::make_shared<KelvaraSwarm::Totem>(totemPosition(i, size), sprite));
    }
    spawnBalls();
}

TwoFloats KelvaraSwarmState::startPosition(int j, const TwoFloats& size)
{
    return cornerPlace(j, size, 384.0f, 128.0f);
}

TwoFloats KelvaraSwarmState::totemPosition(int j, const TwoFloats& size)
{
    return cornerPlace(j, size, 128.0f, 128.0f);
}

void KelvaraSwarmState::spawnBalls()
{
    TwoFloats size = areaSize();
    // Appends without clearing, so it relies on clearBoard having emptied balls before resetBoard
    // calls it.
    for (const TwoFloats& place : SmallBall::clusterPositions(TwoFloats(size.x * 0.5f, size.y * 0.5f)))
        balls.push_back(std::make_shared<KelvaraSwarm::Ball>(place));
}

void KelvaraSwarmState::resetPlayers()
{
    TwoFloats size = areaSize();
    for (size_t i = 0; i < players.size(); ++i)
        players[i]->setPosition(startPosition(static_cast<int>(i), size), true);
}

void KelvaraSwarmState::update()
{
    // A pause freezes everything, the particles and the countdown included.
    if (paused)
        return;

    // Particles fly on through the start pause and after the match.
    particles.update();

    // The countdown holds still once the banner is up, so after a win it stays at
    // startPauseUpdates.
    if (startPause > 0 && bannerText.empty())
        --startPause;

    TwoFloats size = areaSize();
    // Ball positions are read before any piece moves, so every piece's pad level uses the same
    // snapshot.
    std::vector<TwoFloats> ballPositions;
    ballPositions.reserve(balls.size());
    for (const auto& ball : balls)
        ballPositions.push_back(ball->position);
    for (size_t i = 0; i < players.size(); ++i)
    {
        KelvaraSwarm::Player& p = *players[i];
        p.update(size, totems);
        float level = bannerText.empty() ? padLevel(p.position, p.force, ballPositions) : 0.0f;
        setPadLevel(static_cast<int>(i), level);
    }

    // Balls stand still and totems are safe until the round runs.
    if (!bannerText.empty() || startPause > 0)
        return;

    for (const auto& ball : balls)
        ball->update(players, balls, size);

    hitTotems();

    size_t standing = 0;
    size_t last = 0;
    for (size_t i = 0; i < totems.size(); ++i)
    {
        if (totems[i]->standing())
        {
            ++standing;
            last = i;
        }
    }
    // Example with four totems: if totems 0, 1 and 3 have fallen, standing is 1 and last is 2, so
    // piece 2 wins the round; if the final two fall in the same update, standing is 0 and the
    // round is replayed.
    if (standing == 1)
        endRound(last);
    else if (standing == 0)
        replayRound();
}

void KelvaraSwarmState::hitTotems()
{
    // Comparing squared distances avoids a square root: 52 squared is 2704, and a ball exactly 52
    // away does not hit.
    const float reachSquared = totemReach * totemReach;
    for (const auto& ball : balls)
    {
        // A ball touches at most one totem per update: the first standing one.
        for (size_t i = 0; i < totems.size(); ++i)
        {
            KelvaraSwarm::Totem& totem = *totems[i];
            if (!totem.standing())
                continue;
            TwoFloats d = ball->position - totem.position;
            if (!(d.x * d.x + d.y * d.y < reachSquared))
                continue;
            ball->setPosition(totem.position + totemReach * d.normalised());
            // At 0.005 per hit, a totem at full health falls after about 200 hits.
            totem.damage();
            // True only on the hit that brings it down, because fallen totems are skipped above,
            // so the owner is knocked out once.
            if (!totem.standing())
            {
                KelvaraSwarm::Player& owner = *players[i];
                owner.setDead();
                particles.emit(totem.position, owner.spriteName);
                particles.emit(owner.position, owner.spriteName);
                playClap();
            }
            break;
        }
    }
}

void KelvaraSwarmState::clearBoard()
{
    balls.clear();
    // Each new round restarts the 120-update countdown, during which balls and totems hold still.
    startPause = startPauseUpdates;
    for (const auto& p : players)
        p->restControls();
}

void KelvaraSwarmState::resetBoard()
{
    resetPlayers();
    spawnBalls();
    for (const auto& p : players)
    {
        p->startBlink();
        // Pieces knocked out in the last round come back, and every totem returns to full health.
        p->setAlive();
    }
    for (const auto& totem : totems)
        totem->heal();
    playClap();
}

void KelvaraSwarmState::endRound(size_t winnerIndex)
{
    clearBoard();
    KelvaraSwarm::Player& owner = *players[winnerIndex];
    owner.addRoundWin();
    if (owner.roundWins >= roundWinsToWin)
    {
        TwoFloats size = areaSize();
        // The winner is shown 64 above the middle, and it stays drawn because its totem is the
        // only one standing.
        owner.setPosition(TwoFloats(size.x * 0.5f, size.y * 0.5f - 64.0f), true);
        owner.analogueInput(L"Repel", 1.0f);
        owner.analogueInput(L"Attract", 0.0f);
        // A non-empty banner makes isMatchOver true, which stops the round logic in update and
        // blocks analogue input.
        bannerText = L"winner!";
        bannerLayout.clear();
        playWinNote(Random::instance().nextFloat());
        silencePads();
        ++globalData->playerScores[winnerIndex];
        // Returning skips resetBoard, so the field stays empty of balls and the fallen totems stay
        // down.
        return;
    }
    playEventNote(Random::instance().nextFloat());
    resetBoard();
}

void KelvaraSwarmState::replayRound()
{
    clearBoard();
    playEventNote(Random::instance().nextFloat());
    resetBoard();
}

void KelvaraSwarmState::draw(const std::shared_ptr<Drawer>& drawerPtr, float)
{
    if (!drawerPtr)
        return;
    Drawer& drawer = *drawerPtr;
    TwoFloats size = areaSize();

    // The white background goes first, and each later layer paints over it: rings, totems, balls,
    // pieces, particles, banner, pause overlay.
    drawer.fillRect(TwoFloats(0.0f, 0.0f), size, white, 1.0f);
    // A piece whose totem has fallen is out of the round and not shown.
    for (size_t i = 0; i < players.size(); ++i)
        if (totems[i]->standing())
            players[i]->drawRings(drawer);
    if (bannerText.empty())
    {
        for (const auto& totem : totems)
            if (totem->standing())
                totem->draw(drawer);
    }
    for (const auto& ball : balls)
        ball->draw(drawer);
    for (size_t i = 0; i < players.size(); ++i)
        if (totems[i]->standing())
            players[i]->draw(drawer);
    particles.draw(drawer, TwoFloats(0.0f, 0.0f));

    if (isMatchOver())
        drawBanner(drawer, size);
    if (paused)
        drawPauseOverlay(drawer, size);
}
