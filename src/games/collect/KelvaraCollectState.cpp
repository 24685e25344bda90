/*
 * Runs a Collect match in rounds. Each update counts down the start pause, charges the clock,
 * steps the pieces and their pads, and once play is on moves the balls, removing any that land in
 * a bin and crediting that bin's player. An empty field or a spent clock ends the round in
 * endRound. That method awards round wins, then either sets up the next round or, when someone
 * reaches roundWinsToWin, writes the banner that ends the match and credits the shared scores.
 */
#include "src/games/collect/KelvaraCollectState.h"

#include "Zolkit/Application.h"
#include "Zolkit/Random.h"
#include "Zolkit/drawing/Drawer.h"

GameStateCreator<KelvaraCollectState> kelvaraCollectStateCreator;

namespace
{
const float white[3] = {1.0f, 1.0f, 1.0f};
const float black[3] = {0.0f, 0.0f, 0.0f};
}

KelvaraCollectState::KelvaraCollectState(Application* application, const std::shared_ptr<Sounder>& sounderIn)
    : KelvaraGameState(application, sounderIn)
{
    TwoFloats size = areaSize();
    for (int i = 0; i < playerCount; ++i)
        players.push_back(
            std::make_shared<KelvaraCollect::Player>(startPosition(i, size), PlayerBase::spriteNameOf(i)));
    spawnBalls();
}

TwoFloats KelvaraCollectState::binCorner(int j, const TwoFloats& size)
{
    switch (j)
    {
    case 0: return TwoFloats(32.0f, 128.0f);
    // Bins 1 and 3 start 190 from the right edge, so a bin 160 wide stops 30 short of it.
    case 1: return TwoFloats(size.x - 190.0f, 128.0f);
    case 2: return TwoFloats(32.0f, size.y - 256.0f);
    default: return TwoFloats(size.x - 190.0f, size.y - 256.0f);
    }
}

bool KelvaraCollectState::insideBin(int j, const TwoFloats& point, const TwoFloats& size)
{
    TwoFloats c = binCorner(j, size);
    return point.x > c.x && point.x < c.x + binWidth && point.y > c.y && point.y < c.y + binHeight;
}

TwoFloats KelvaraCollectState::startPosition(int j, const TwoFloats& size)
{
    return cornerPlace(j, size, 384.0f, 128.0f);
}

void KelvaraCollectState::spawnBalls()
{
    TwoFloats size = areaSize();
    for (const TwoFloats& place : SmallBall::clusterPositions(TwoFloats(size.x * 0.5f, size.y * 0.5f)))
        balls.push_back(std::make_shared<KelvaraCollect::Ball>(place));
}

void KelvaraCollectState::resetPlayers()
{
    TwoFloats size = areaSize();
    for (size_t i = 0; i < players.size(); ++i)
        players[i]->setPosition(startPosition(static_cast<int>(i), size), true);
}

void KelvaraCollectState::clearPlayerControls()
{
    for (const auto& p : players)
        p->restControls();
}

void KelvaraCollectState::update()
{
    // Paused: the clock mark stays, so the time spent paused is charged to
    // the round at the next clock step.
    if (paused)
        return;

    TwoFloats size = areaSize();

    // The start pause counts down only while no banner is shown. When it reaches zero, the time
    // left, the clock mark and the round scores are all reset together.
    if (startPause >= 1 && bannerText.empty())
    {
        --startPause;
        if (startPause == 0)
        {
            timeLeft = roundSeconds;
            clock.start(app->getTicks());
            for (int& score : roundScores)
                score = 0;
        }
    }

    // During the start pause the clock is marked but no time is taken. The restart when the pause
    // ends then drops the paused time.
    if (timeLeft > 0.0f)
    {
        if (!clock.started())
            clock.start(app->getTicks());
        else if (startPause == 0)
            timeLeft -= clock.take(app->getTicks());
    }

    std::vector<TwoFloats> ballPositions;
    ballPositions.reserve(balls.size());
    for (const auto& ball : balls)
        ballPositions.push_back(ball->position);
    for (size_t i = 0; i < players.size(); ++i)
    {
        KelvaraCollect::Player& p = *players[i];
        p.update(size);
        // While a banner is shown, every pad gets level 0.
        float level = bannerText.empty() ? padLevel(p.position, p.force, ballPositions) : 0.0f;
        setPadLevel(static_cast<int>(i), level);
    }

    // Pieces still move during the start pause and after the match, but the balls stay still and
    // no bin is checked.
    if (!bannerText.empty() || startPause != 0)
        return;

    for (const auto& ball : balls)
        ball->update(players, balls, size);

    // Walking backwards lets erase remove a ball without skipping the next one. For example, with
    // 3 balls, erasing index 2 still leaves indexes 1 and 0 to check.
    for (size_t n = balls.size(); n-- > 0;)
    {
        for (size_t j = 0; j < players.size(); ++j)
        {
            // Only the bins of the players taking part are tested, the same bins draw shows.
            if (insideBin(static_cast<int>(j), balls[n]->position, size))
            {
                ++roundScores[j];
                balls.erase(balls.begin() + static_cast<long>(n));
                playEventNote(Random::instance().nextFloat());
                break;
            }
        }
    }

    // endRound sets startPause, so the early return above keeps this from firing again until the
    // next round starts, even while timeLeft stays at or below zero.
    if (balls.empty() || timeLeft <= 0.0f)
        endRound(size);

    particles.update();
}

void KelvaraCollectState::endRound(const TwoFloats& size)
{
    balls.clear();
    startPause = startPauseUpdates;
    clearPlayerControls();

    // The top scorers win the round; when nobody binned a ball, that is
    // everyone.
    int best = 0;
    std::vector<size_t> top;
    // Example: scores 2, 5, 5 make top first {1} and then {1, 2}, so players 2 and 3 each gain a
    // round win.
    for (size_t i = 0; i < players.size(); ++i)
    {
        if (roundScores[i] > best)
        {
            best = roundScores[i];
            top.assign(1, i);
        }
        else if (roundScores[i] == best)
        {
            top.push_back(i);
        }
    }
    for (size_t i : top)
        players[i]->addRoundWin();

    // Several players can reach the target in the same round, which is the draw case below.
    std::vector<size_t> winners;
    for (size_t i = 0; i < players.size(); ++i)
        if (players[i]->roundWins >= roundWinsToWin)
            winners.push_back(i);

    if (winners.empty())
    {
        // A new round begins: the pieces return to their starts, a fresh ball cluster is spawned,
        // and the pieces blink while the start pause runs.
        resetPlayers();
        spawnBalls();
        for (const auto& p : players)
            p->startBlink();
        playClap();
        return;
    }

    clearPlayerControls();
    if (winners.size() == 1)
    {
        KelvaraCollect::Player& winner = *players[winners[0]];
        // The single winner is placed 64 above the centre and given a Repel input of 1.
        winner.setPosition(TwoFloats(size.x * 0.5f, size.y * 0.5f - 64.0f), true);
        bannerText = L"winner!";
        winner.analogueInput(L"Repel", 1.0f);
    }
    else
    {
        // A tie at the top: each winner stays where it stands, repelling.
        bannerText = L"disappointing draw!";
        for (size_t i : winners)
            players[i]->analogueInput(L"Repel", 1.0f);
    }
    bannerLayout.clear();
    // Each match winner gains one shared point, so a draw gives one to every tied player.
    for (size_t i : winners)
        ++globalData->playerScores[i];
    silencePads();
    playWinNote(Random::instance().nextFloat());
}

void KelvaraCollectState::draw(const std::shared_ptr<Drawer>& drawerPtr, float)
{
    if (!drawerPtr)
        return;
    Drawer& drawer = *drawerPtr;
    TwoFloats size = areaSize();
    float w = size.x;
    float h = size.y;
    const TwoFloats one(1.0f, 1.0f);
    const int count = static_cast<int>(players.size());

    drawer.fillRect(TwoFloats(0.0f, 0.0f), TwoFloats(w, h), white, 1.0f);
    drawer.fillRect(TwoFloats(0.0f, 0.0f), TwoFloats(w, 40.0f), black, 1.0f);
    drawer.fillRect(TwoFloats(0.0f, h - 40.0f), TwoFloats(w, 40.0f), black, 1.0f);
    drawer.fillRect(TwoFloats(0.0f, 0.0f), TwoFloats(256.0f, h), black, 1.0f);
    drawer.fillRect(TwoFloats(w - 256.0f, 0.0f), TwoFloats(256.0f, h), black, 1.0f);

    drawer.drawImage(L"ArenaCorner", TwoFloats(176.0f, 0.0f), one, white, 1.0f);
    drawer.drawImage(L"ArenaCorner", TwoFloats(w - 176.0f, 0.0f), TwoFloats(-1.0f, 1.0f), white, 1.0f);
    drawer.drawImage(L"ArenaCorner", TwoFloats(176.0f, h), TwoFloats(1.0f, -1.0f), white, 1.0f);
    drawer.drawImage(L"ArenaCorner", TwoFloats(w - 176.0f, h), TwoFloats(-1.0f, -1.0f), white, 1.0f);

    // The bins (mirrored to their corners), only for the players taking part.
    drawer.drawImage(L"CollectBin", TwoFloats(32.0f, 128.0f), one, white, 1.0f);
    drawer.drawImage(L"CollectBin", TwoFloats(w - 32.0f, 128.0f), TwoFloats(-1.0f, 1.0f), white, 1.0f);
    // The bins of players 1 and 2 are always drawn; the lower two appear only with three or four
    // players.
    if (count >= 3)
        drawer.drawImage(L"CollectBin", TwoFloats(32.0f, h - 128.0f), TwoFloats(1.0f, -1.0f), white, 1.0f);
    if (count >= 4)
        drawer.drawImage(L"CollectBin", TwoFloats(w - 32.0f, h - 128.0f), TwoFloats(-1.0f, -1.0f), white, 1.0f);

    // The round's binned balls, in rows of 5 growing upwards from each bin.
    const TwoFloats iconCorners[4] = {TwoFloats(24.0f, 216.0f), TwoFloats(w - 198.0f, 216.0f),
                                      TwoFloats(24.0f, h - 168.0f), TwoFloats(w - 198.0f, h - 168.0f)};
    for (int j = 0; j < count; ++j)
    {
        for (int k = 0; k < roundScores[j]; ++k)
        {
            // Icon k sits in column k % 5 and in row k / 5, with rows rising upward. For example,
            // k 6 goes to column 1, one row (32) above the first icon.
            TwoFloats at(iconCorners[j].x + 12.0f + 32.0f * static_cast<float>(k % 5),
                         iconCorners[j].y + 12.0f - 32.0f * static_cast<float>(k / 5));
            drawer.drawImage(L"BallSmall", at, one, white, 1.0f);
        }
    }

    // The bins' labels.
    drawer.drawImage(L"Player1Invert", TwoFloats(104.0f, 40.0f), one, white, 1.0f);
    drawer.drawImage(L"Player2Invert", TwoFloats(w - 152.0f, 40.0f), one, white, 1.0f);
    if (count >= 3)
        drawer.drawImage(L"Player3Invert", TwoFloats(104.0f, h - 88.0f), one, white, 1.0f);
    if (count >= 4)
        drawer.drawImage(L"Player4Invert", TwoFloats(w - 152.0f, h - 88.0f), one, white, 1.0f);

    drawClock(drawer, size, timeLeft, 96.0f);

    for (const auto& p : players)
        p->drawRings(drawer);
    for (const auto& ball : balls)
        ball->draw(drawer);
    for (const auto& p : players)
        p->draw(drawer);
    particles.draw(drawer, TwoFloats(0.0f, 0.0f));

    if (isMatchOver())
        drawBanner(drawer, size);
    if (paused)
        drawPauseOverlay(drawer, size);
}
