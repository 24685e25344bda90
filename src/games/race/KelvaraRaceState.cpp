/*
 * Runs the Race. Pieces start left of the start line, anchors are laid at random along the course,
 * and a count-down holds everything still. Each update then moves the pieces and sets their pad
 * levels, has the camera follow them, keeps them off the anchors and checks the finish. After the
 * win the camera glides and the pieces keep updating, frozen.
 */
#include "src/games/race/KelvaraRaceState.h"

#include <string>

#include "Zolkit/Random.h"
#include "Zolkit/drawing/Drawer.h"

GameStateCreator<KelvaraRaceState> kelvaraRaceStateCreator;

namespace
{
const float white[3] = {1.0f, 1.0f, 1.0f};
const float black[3] = {0.0f, 0.0f, 0.0f};
const int centred = 1;
}

KelvaraRaceState::KelvaraRaceState(Application* application, const std::shared_ptr<Sounder>& sounderIn)
    : KelvaraAnchorGameState(application, sounderIn)
{
    static const float startY[4] = {-168.0f, -56.0f, 56.0f, 168.0f};
    for (int i = 0; i < playerCount; ++i)
        players.push_back(std::make_shared<KelvaraRace::Player>(TwoFloats(-128.0f, startY[i]),
                                                                PlayerBase::spriteNameOf(i)));
    layAnchors();
}

void KelvaraRaceState::layAnchors()
{
    // The draws come in this order for each anchor: lane, height, spacing.
    Random& random = Random::instance();
    // At least one anchor is always laid at firstAnchor, because the loop tests only after laying.
    float x = firstAnchor;
    do
    {
        float y;
        if (random.nextFloat() < 0.5f)
            y = random.nextFloat() * 168.0f - 232.0f; // upper lane, -232 to -64
        else
            y = random.nextFloat() * 168.0f + 64.0f; // lower lane, 64 to 232
        anchors.push_back(TwoFloats(x, y));
        x += random.nextFloat() * 384.0f + 192.0f;
    } while (x < lastAnchor);
}

void KelvaraRaceState::update()
{
    if (paused)
        return;

    // "3", "2" and "1" hold everything still; the race runs from "go!".
    if (countdown >= 0)
    {
        // Each count lasts framesPerCount updates. When "1" ends, countdown becomes 0 and the race
        // runs while "go!" still shows; it drops to -1 when that text goes.
        --countdownFrames;
        if (countdownFrames == 0)
        {
            --countdown;
            countdownFrames = framesPerCount;
        }
        if (countdown > 0)
            return;
    }

    TwoFloats size = areaSize();

    // After the win, only the glide, the frozen pieces and the particles run; no pad levels are
    // set and no finish is tested.
    if (isMatchOver())
    {
        camera.glide();
        for (const auto& p : players)
            p->update(size, anchors, true);
        particles.update();
        return;
    }

    for (size_t i = 0; i < players.size(); ++i)
    {
        KelvaraRace::Player& p = *players[i];
        p.update(size, anchors, false);
        setPadLevel(static_cast<int>(i), padLevel(p.position, p.force, anchors));
    }

    // The camera follows and the anchors push pieces out only after every piece has moved, so the
    // finish is tested on the pushed positions.
    followPieces(players);
    keepOffAnchors(players);

    for (size_t i = 0; i < players.size(); ++i)
    {
        // Tested in index order, so when two pieces cross in the same update the lower index wins.
        if (players[i]->position.x > finishLine)
        {
            declareWinner(players, i, size);
            return;
        }
    }
    particles.update();
}

void KelvaraRaceState::draw(const std::shared_ptr<Drawer>& drawerPtr, float)
{
    if (!drawerPtr)
        return;
    Drawer& drawer = *drawerPtr;
    TwoFloats size = areaSize();
    const TwoFloats one(1.0f, 1.0f);
    const float band = KelvaraRace::Player::courseHalfHeight;

    drawer.fillRect(TwoFloats(0.0f, 0.0f), size, white, 1.0f);

    ViewFitting::View view = camera.fit(size);
    ViewFitting::apply(drawer, view);

    // Everything outside the course's band is black.
    drawer.fillRect(TwoFloats(-10000.0f, -10000.0f), TwoFloats(30000.0f, 10000.0f - band), black, 1.0f);
    drawer.fillRect(TwoFloats(-10000.0f, band), TwoFloats(30000.0f, 10000.0f - band), black, 1.0f);
    drawer.drawImage(L"StartFinishLine", TwoFloats(-36.0f, -band), one, white, 1.0f);
    drawer.drawImage(L"StartFinishLine", TwoFloats(finishLine, -band), one, white, 1.0f);

    for (const auto& p : players)
        p->drawLineAndRings(drawer);
    drawAnchors(drawer);
    for (const auto& p : players)
        p->drawSprite(drawer);
    particles.draw(drawer, TwoFloats(0.0f, 0.0f));

    // Back to drawing-area units before the count-down text and the banner, which are placed on
    // the screen.
    ViewFitting::undo(drawer, view);

    if (countdown >= 0)
    {
        std::wstring text = countdown > 0 ? std::to_wstring(countdown) : L"go!";
        float r = static_cast<float>(countdownFrames) / static_cast<float>(framesPerCount);
        // r falls from 1 to 0 over each count, and alpha equals 3r / (1 + 2r). Half-way the text
        // is still at 0.75, with a quarter left at 0.5, then it fades fast.
        float alpha = r / (r + (1.0f - r) / 3.0f);
        drawer.drawTextDirect(text, L"CountFont", TwoFloats(0.0f, size.y * 0.5f + 64.0f), size.x, centred, 1.0f,
                              black, alpha);
    }

    if (isMatchOver())
        drawBanner(drawer, size);
    if (paused)
        drawPauseOverlay(drawer, size);
}
