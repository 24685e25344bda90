/*
 * Runs the Fight match. In each update the spawn clock comes first, then every piece with lives
 * moves and gets its pad level. While two or more pieces have lives, the balls move and hits are
 * tested, and a match decided by those hits crowns its winner. Ball positions are taken before the
 * pieces move, so the pad levels use where the balls stood at the update's start.
 */
#include "src/games/fight/KelvaraFightState.h"

#include <cmath>

#include "Zolkit/Application.h"
#include "Zolkit/Random.h"
#include "Zolkit/drawing/Drawer.h"

GameStateCreator<KelvaraFightState> kelvaraFightStateCreator;

namespace
{
const float white[3] = {1.0f, 1.0f, 1.0f};
const float black[3] = {0.0f, 0.0f, 0.0f};
const int centred = 1;

float distance(const TwoFloats& a, const TwoFloats& b)
{
    TwoFloats d = a - b;
    return std::sqrt(d.x * d.x + d.y * d.y);
}
}

KelvaraFightState::KelvaraFightState(Application* application, const std::shared_ptr<Sounder>& sounderIn)
    : KelvaraGameState(application, sounderIn)
{
    TwoFloats size = areaSize();
    for (int i = 0; i < playerCount; ++i)
        players.push_back(std::make_shared<KelvaraFight::Player>(cornerPlace(i, size, 128.0f, 128.0f),
                                                                   PlayerBase::spriteNameOf(i)));
    aliveCount = playerCount;
    balls.push_back(std::make_shared<KelvaraFight::Ball>(TwoFloats(size.x * 0.5f, size.y * 0.5f)));
}

void KelvaraFightState::onResume()
{
    // The paused time is not charged to the spawn clock.
    clock.restart(app->getTicks());
}

void KelvaraFightState::update()
{
    if (paused)
        return;
    TwoFloats size = areaSize();

    stepSpawnClock(size);

    std::vector<TwoFloats> ballPositions;
    ballPositions.reserve(balls.size());
    for (const auto& ball : balls)
        ballPositions.push_back(ball->position);
    for (size_t i = 0; i < players.size(); ++i)
    {
        KelvaraFight::Player& p = *players[i];
        float level = 0.0f;
        if (p.hasLives())
        {
            p.update(size);
            // A piece out of the game, or any piece once the match is decided, gets pad level 0.
            if (aliveCount >= 2)
                level = padLevel(p.position, p.force, ballPositions);
        }
        setPadLevel(static_cast<int>(i), level);
    }

    if (aliveCount > 1)
    {
        for (const auto& ball : balls)
            ball->update(players, size);
        testHits();
        // Checked right after the hits, so the winner is crowned in the update that removes the
        // second-last piece. It happens once only, because from then on the whole block is
        // skipped.
        if (aliveCount == 1)
            crownWinner(size);
    }

    // The count-down text fades from 1 to 0 over 20 updates.
    if (countAlpha > 0.0f)
        countAlpha -= 0.05f;
    particles.update();
}

void KelvaraFightState::stepSpawnClock(const TwoFloats& size)
{
    // The first update only sets the mark, so no time is charged before it.
    if (!clock.started())
    {
        clock.start(app->getTicks());
        return;
    }
    // The whole seconds before and after taking the time decide what happens. Nothing happens
    // unless the whole part has just changed and is below 5. Starting from 15, "5" shows after
    // about 10 seconds and the ball comes at about 15.
    int old = static_cast<int>(spawnTime);
    spawnTime -= clock.take(app->getTicks());
    int n = static_cast<int>(spawnTime);
    if (n >= 5 || n == old)
        return;
    if (n <= -1)
    {
        // The overshoot below -1 is dropped, so the next "5" comes about 10 seconds after the
        // reset.
        spawnTime = spawnInterval;
        // The clock runs on behind the end screen, but a finished match gets
        // no more balls.
        if (aliveCount >= 2)
            balls.push_back(std::make_shared<KelvaraFight::Ball>(TwoFloats(size.x * 0.5f, size.y * 0.5f)));
    }
    else
    {
        // n runs from 4 down to 0 here, shown as "5" to "1".
        countText = std::to_wstring(n + 1);
        countAlpha = 1.0f;
        // The ball comes a whole second after "1".
        if (n == 0)
            spawnTime -= 1.0f;
    }
}

void KelvaraFightState::testHits()
{
    // Pieces are walked from last to first. A piece is hit by at most one ball per update, because
    // the break skips the other balls.
    for (size_t i = players.size(); i-- > 0;)
    {
        KelvaraFight::Player& p = *players[i];
        if (!p.isProtected() && p.hasLives())
        {
            for (const auto& ball : balls)
            {
                if (distance(ball->position, p.position) < hitDistance)
                {
                    particles.emit(p.position, p.spriteName);
                    p.hit();
                    playClap();
                    if (!p.hasLives())
                        --aliveCount;
                    break;
                }
            }
        }
        // The last piece standing cannot be hit in the update that decided it.
        if (aliveCount == 1)
            break;
    }
}

void KelvaraFightState::crownWinner(const TwoFloats& size)
{
    // When this runs, only one piece has lives left, so the first one found with lives is the
    // winner.
    for (size_t i = 0; i < players.size(); ++i)
    {
        KelvaraFight::Player& p = *players[i];
        if (!p.hasLives())
            continue;
        // Centred 40 above the field's middle, with the sticks at rest and full repel set through
        // analogueInput.
        p.setPosition(TwoFloats(size.x * 0.5f, size.y * 0.5f - 40.0f));
        p.analogueInput(L"Up", 0.0f);
        p.analogueInput(L"Left", 0.0f);
        p.analogueInput(L"Repel", 1.0f);
        p.analogueInput(L"Attract", 0.0f);
        p.setWinner();
        ++globalData->playerScores[i];
        playWinNote(Random::instance().nextFloat());
        break;
    }
    silencePads();
}

void KelvaraFightState::draw(const std::shared_ptr<Drawer>& drawerPtr, float)
{
    if (!drawerPtr)
        return;
    Drawer& drawer = *drawerPtr;
    TwoFloats size = areaSize();
    float w = size.x;
    float h = size.y;

    drawer.fillRect(TwoFloats(0.0f, 0.0f), TwoFloats(w, h), white, 1.0f);
    if (countAlpha > 0.0f && aliveCount >= 2)
        drawer.drawTextDirect(countText, L"CountFont", TwoFloats(0.0f, h * 0.5f + 64.0f), w, centred, 1.0f, black,
                              countAlpha);
    for (const auto& p : players)
        if (p->hasLives())
            p->drawRings(drawer);
    if (aliveCount > 1)
        for (const auto& ball : balls)
            ball->draw(drawer);
    for (const auto& p : players)
        if (p->hasLives())
            p->draw(drawer);
    particles.draw(drawer, TwoFloats(0.0f, 0.0f));
    if (aliveCount == 1)
        drawBanner(drawer, size, L"winner!");
    if (paused)
        drawPauseOverlay(drawer, size);
}
