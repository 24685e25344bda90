/*
 * Runs one Ball match. The constructor places the pieces at corner spots and the ball in the
 * middle. Update advances the clock, the pieces, their pads and the ball, then checks for goals. A
 * goal starts a pause of goalPauseUpdates updates, after which kickOff resets pieces and ball and
 * restarts the clock. When timeLeft reaches zero, endMatch credits the shared scores. Draw paints
 * the arena, the score, the clock, the pieces and the banner.
 */
#include "src/games/ball/KelvaraBallState.h"

#include "Zolkit/Application.h"
#include "Zolkit/Random.h"
#include "Zolkit/drawing/Drawer.h"

GameStateCreator<KelvaraBallState> kelvaraBallStateCreator;

namespace
{
const float white[3] = {1.0f, 1.0f, 1.0f};
const float black[3] = {0.0f, 0.0f, 0.0f};
}

KelvaraBallState::KelvaraBallState(Application* application, const std::shared_ptr<Sounder>& sounderIn)
    : KelvaraGameState(application, sounderIn)
{
    // Only the pads of the players taking part are silenced.
    padCount = playerCount;
    // The match length comes from the shared game data and replaces the header's default.
    timeLeft = globalData->ballGameDuration;
    TwoFloats size = areaSize();
    // Indexes 0 and 2 share the left icon and 1 and 3 the right, so player 1 is paired with 3 and
    // player 2 with 4.
    static const wchar_t* const icons[4] = {L"LeftTeamIcon", L"RightTeamIcon", L"LeftTeamIcon", L"RightTeamIcon"};
    for (int i = 0; i < playerCount; ++i)
        players.push_back(std::make_shared<KelvaraBall::Player>(cornerPlace(i, size, 208.0f, 168.0f),
                                                                  PlayerBase::spriteNameOf(i), icons[i]));
    balls.push_back(std::make_shared<KelvaraBall::Ball>(TwoFloats(size.x * 0.5f, size.y * 0.5f)));
}

void KelvaraBallState::onResume()
{
    // The paused time is not charged to the match.
    clock.restart(app->getTicks());
}

void KelvaraBallState::update()
{
    if (paused)
        return;

    if (!isMatchOver())
    {
        TwoFloats size = areaSize();
        bool endedNow = false;
        // On the first unpaused update the clock is only marked and the pieces stay still, though
        // the ball below still moves.
        if (!clock.started())
        {
            clock.start(app->getTicks());
        }
        else if (goalPause > 0)
        {
            // The pieces stand and the clock stops; the ball still answers
            // the triggers.
            --goalPause;
            if (goalPause == 0)
                kickOff(size);
        }
        else
        {
            // The time since the clock's last mark is charged to the match.
            timeLeft -= clock.take(app->getTicks());

            // Ball positions are taken before any piece moves, so every pad level is measured
            // against where the balls were at the start of this update.
            std::vector<TwoFloats> ballPositions;
            for (const auto& ball : balls)
                ballPositions.push_back(ball->position);
            for (size_t i = 0; i < players.size(); ++i)
            {
                KelvaraBall::Player& p = *players[i];
                p.update(size);
                setPadLevel(static_cast<int>(i), padLevel(p.position, p.effectiveForce(), ballPositions));
            }

            // endMatch runs on the time step that crosses zero. Later updates skip this whole
            // block through isMatchOver, so the scores are credited only once.
            if (isMatchOver())
            {
                endMatch();
                endedNow = true;
            }
        }

        // The ball moves in every branch, including the goal pause and the update that ends the
        // match.
        for (const auto& ball : balls)
            ball->update(players, size);

        // Once the result is decided no goal changes it.
        if (goalPause == 0 && !endedNow)
        {
            for (const auto& ball : balls)
            {
                // A ball past x 80 on the left is a goal for the right side, so scoreGoal(false)
                // adds to rightGoals. The break keeps it to one goal per update.
                if (ball->position.x < 80.0f)
                {
                    scoreGoal(false);
                    break;
                }
                if (ball->position.x > size.x - 80.0f)
                {
                    scoreGoal(true);
                    break;
                }
            }
        }
    }

    particles.update();
}

void KelvaraBallState::kickOff(const TwoFloats& size)
{
    for (const auto& p : players)
        p->setPosition(p->startPosition);
    for (const auto& ball : balls)
        ball->reset(TwoFloats(size.x * 0.5f, size.y * 0.5f));
    // Restarting the clock drops the time spent in the goal pause, so that time is not charged to
    // the match.
    clock.restart(app->getTicks());
}

void KelvaraBallState::scoreGoal(bool leftTeam)
{
    if (leftTeam)
        ++leftGoals;
    else
        ++rightGoals;
    goalPause = goalPauseUpdates;
    playClap();
    scoreText = std::to_wstring(leftGoals) + L"  " + std::to_wstring(rightGoals);
    scoreLayout.clear();
}

void KelvaraBallState::endMatch()
{
    int* scores = globalData->playerScores;
    // On a draw each of the four score slots gains a point, including those of players not taking
    // part.
    if (leftGoals == rightGoals)
    {
        bannerText = L"disappointing draw!";
        for (int i = 0; i < 4; ++i)
            ++scores[i];
    }
    else
    {
        bannerText = L"winner!";
        // Both members of the winning side score, whether or not the second
        // one takes part.
        if (leftGoals > rightGoals)
        {
            winnerImageName = L"LeftTeamBig";
            ++scores[0];
            ++scores[2];
        }
        else
        {
            winnerImageName = L"RightTeamBig";
            ++scores[1];
            ++scores[3];
        }
    }
    bannerLayout.clear();
    playWinNote(Random::instance().nextFloat());
    silencePads();
}

void KelvaraBallState::draw(const std::shared_ptr<Drawer>& drawerPtr, float)
{
    if (!drawerPtr)
        return;
    Drawer& drawer = *drawerPtr;
    TwoFloats size = areaSize();
    float w = size.x;
    float h = size.y;
    const TwoFloats one(1.0f, 1.0f);

    // A white field with black bars, 40 high at the top and bottom and 80 wide at the sides,
    // matching the x 80 goal lines that update tests.
    drawer.fillRect(TwoFloats(0.0f, 0.0f), TwoFloats(w, h), white, 1.0f);
    drawer.fillRect(TwoFloats(0.0f, 0.0f), TwoFloats(w, 40.0f), black, 1.0f);
    drawer.fillRect(TwoFloats(0.0f, h - 40.0f), TwoFloats(w, 40.0f), black, 1.0f);
    drawer.fillRect(TwoFloats(0.0f, 0.0f), TwoFloats(80.0f, h), black, 1.0f);
    drawer.fillRect(TwoFloats(w - 80.0f, 0.0f), TwoFloats(80.0f, h), black, 1.0f);

    drawer.drawImage(L"ArenaCorner", TwoFloats(0.0f, 0.0f), TwoFloats(1.0f, 1.0f), white, 1.0f);
    drawer.drawImage(L"ArenaCorner", TwoFloats(w, 0.0f), TwoFloats(-1.0f, 1.0f), white, 1.0f);
    drawer.drawImage(L"ArenaCorner", TwoFloats(0.0f, h), TwoFloats(1.0f, -1.0f), white, 1.0f);
    drawer.drawImage(L"ArenaCorner", TwoFloats(w, h), TwoFloats(-1.0f, -1.0f), white, 1.0f);

    drawer.drawImage(L"ArenaGoal", TwoFloats(0.0f, h * 0.5f - 96.0f), one, white, 1.0f);
    drawer.drawImage(L"ArenaGoal", TwoFloats(w, h * 0.5f - 96.0f), TwoFloats(-1.0f, 1.0f), white, 1.0f);

    drawer.drawImage(L"LeftTeamIcon", TwoFloats(w * 0.5f - 80.0f, 4.0f), one, white, 1.0f);
    drawer.drawImage(L"RightTeamIcon", TwoFloats(w * 0.5f + 48.0f, 4.0f), one, white, 1.0f);

    drawer.drawText(scoreText, L"CountFont", scoreLayout, TwoFloats(0.0f, 192.0f), w, 1, 1.0f, black, 1.0f);
    drawClock(drawer, size, timeLeft, h - 52.0f);

    for (const auto& p : players)
        p->drawRings(drawer);
    for (const auto& ball : balls)
        ball->draw(drawer);
    for (const auto& p : players)
        p->draw(drawer);
    particles.draw(drawer, TwoFloats(0.0f, 0.0f));

    // On a draw the winner image is empty, so only the banner is drawn.
    if (isMatchOver())
    {
        if (!winnerImageName.empty())
            drawer.drawImage(winnerImageName, TwoFloats(w * 0.5f - 96.0f, h * 0.5f - 160.0f), one, white, 1.0f);
        drawBanner(drawer, size);
    }

    if (paused)
        drawPauseOverlay(drawer, size);
}
