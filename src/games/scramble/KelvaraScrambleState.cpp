#include "src/games/scramble/KelvaraScrambleState.h"

#include <cmath>
#include <string>

#include "Zolkit/Random.h"
#include "Zolkit/drawing/Drawer.h"

GameStateCreator<KelvaraScrambleState> kelvaraScrambleStateCreator;

namespace
{
const float pi = 3.14159265f;
const float white[3] = {1.0f, 1.0f, 1.0f};
const float black[3] = {0.0f, 0.0f, 0.0f};
const int centred = 1;

// A row of slots at equal angles round the origin, some of them filled with
// an anchor or a ball at a random distance.
struct ObjectRing
{
    int slots;
    int owed; // filled slots the ring holds at least
    float spread;
    float radius;
};
const ObjectRing innerRing = {16, 8, 160.0f, 480.0f};
const ObjectRing outerRing = {32, 12, 250.0f, 800.0f};
}

KelvaraScrambleState::KelvaraScrambleState(Application* application, const std::shared_ptr<Sounder>& sounderIn)
    : KelvaraAnchorGameState(application, sounderIn)
{
    // The "DANGER" texts fade out over the first 200 updates.
    dangerFade.target = &dangerAlpha;
    dangerFade.from = 1.0f;
    dangerFade.to = 0.0f;
    dangerFade.progress = 0.0f;
    dangerFade.speed = 0.005f;

    for (int i = 0; i < playerCount; ++i)
    {
        float a = static_cast<float>(i) / static_cast<float>(playerCount) * 2.0f * pi;
        players.push_back(std::make_shared<KelvaraScramble::Player>(
            TwoFloats(startCircle * std::sin(a), startCircle * std::cos(a)), PlayerBase::spriteNameOf(i)));
    }
    buildWorld();
    starAngle = Random::instance().nextFloat() * 2.0f * pi;
    placeStar();
}

void KelvaraScrambleState::buildWorld()
{
    Random& random = Random::instance();
    for (const ObjectRing& ring : {innerRing, outerRing})
    {
        int owed = ring.owed;
        for (int k = 0; k < ring.slots; ++k)
        {
            // A slot is filled at random, or whenever the ring still owes as
            // many objects as it has slots left.
            float u = random.nextFloat();
            if (!(u > 0.75f || owed >= ring.slots - k))
                continue;
            bool isAnchor = random.nextFloat() < 0.5f;
            float r = random.nextFloat() * ring.spread - ring.spread / 2.0f + ring.radius;
            float a = static_cast<float>(k) / static_cast<float>(ring.slots) * 2.0f * pi;
            TwoFloats centre(r * std::sin(a), r * std::cos(a));
            if (isAnchor)
            {
                anchors.push_back(centre);
            }
            else
            {
                balls.push_back(std::make_shared<KelvaraScramble::Ball>(centre));
                dangerMarks.push_back(TwoFloats(centre.x - 128.0f, centre.y + 72.0f));
            }
            --owed;
        }
    }
}

void KelvaraScrambleState::placeStar()
{
    star = TwoFloats(starDistance * std::sin(starAngle), starDistance * std::cos(starAngle));
}

void KelvaraScrambleState::update()
{
    if (paused)
        return;

    if (dangerFade.progress < 1.0f)
        dangerFade.update(1.0f);

    TwoFloats size = areaSize();

    if (isMatchOver())
    {
        camera.glide();
        for (const auto& p : players)
            p->update(size, anchors, players, true);
        particles.update();
        return;
    }

    std::vector<TwoFloats> objects;
    for (size_t i = 0; i < players.size(); ++i)
    {
        KelvaraScramble::Player& p = *players[i];
        p.update(size, anchors, players, false);
        // The pad swells near anchors and the other pieces.
        objects.assign(anchors.begin(), anchors.end());
        for (const auto& other : players)
            if (other.get() != &p)
                objects.push_back(other->position);
        setPadLevel(static_cast<int>(i), padLevel(p.position, p.force, objects));
    }

    for (const auto& ball : balls)
        ball->update(players, size);

    hitPieces();
    followPieces(players);
    keepOffAnchors(players);
    takeStar();

    for (size_t i = 0; i < players.size(); ++i)
    {
        if (players[i]->stars >= starsToWin)
        {
            declareWinner(players, i, size);
            return;
        }
    }
    particles.update();
}

void KelvaraScrambleState::hitPieces()
{
    for (size_t n = players.size(); n-- > 0;)
    {
        KelvaraScramble::Player& p = *players[n];
        if (p.stun.counter >= 1)
            continue;
        for (const auto& ball : balls)
        {
            TwoFloats d = ball->position - p.position;
            if (!(std::sqrt(d.x * d.x + d.y * d.y) < hitDistance))
                continue;
            particles.emit(p.position, p.spriteName);
            p.hit();
            playClap();
            // A resting ball is moved off the piece so that it does not hit
            // again the moment the stun ends.
            if (ball->speed() < 0.1f)
                ball->setPosition(p.position + restingBallDistance * d.normalised());
            break;
        }
    }
}

void KelvaraScrambleState::takeStar()
{
    for (const auto& p : players)
    {
        TwoFloats d = star - p->position;
        if (!(std::sqrt(d.x * d.x + d.y * d.y) < starReach))
            continue;
        p->addStar();
        particles.emit(star, L"Star");
        // To the far side, give or take a few degrees.
        starAngle += pi;
        starAngle += Random::instance().nextFloat() * 0.33f - 0.167f;
        placeStar();
        playEventNote(Random::instance().nextFloat());
        return;
    }
}

void KelvaraScrambleState::draw(const std::shared_ptr<Drawer>& drawerPtr, float)
{
    if (!drawerPtr)
        return;
    Drawer& drawer = *drawerPtr;
    TwoFloats size = areaSize();
    const TwoFloats one(1.0f, 1.0f);

    drawer.fillRect(TwoFloats(0.0f, 0.0f), size, white, 1.0f);

    ViewFitting::View view = camera.fit(size);
    ViewFitting::apply(drawer, view);

    for (const auto& p : players)
        p->drawLineAndRings(drawer);
    for (const TwoFloats& mark : dangerMarks)
        drawer.drawText(L"DANGER", L"TimeFont", dangerLayout, mark, 256.0f, centred, 1.0f, black, dangerAlpha);

    if (!isMatchOver())
    {
        // The star where it is, and a marker on the view's edge while it is
        // out of sight; near the edge both show.
        if (view.contains(star, 40.0f))
            drawer.drawImage(L"Star", TwoFloats(star.x - 40.0f, star.y - 40.0f), one, white, 1.0f);
        if (!view.contains(star))
        {
            TwoFloats marker = view.clampInside(star, 24.0f);
            drawer.drawImage(L"StarSmallBlink", TwoFloats(marker.x - 24.0f, marker.y - 24.0f), one, white, 1.0f);
        }
    }

    drawAnchors(drawer);
    for (const auto& ball : balls)
        ball->draw(drawer);
    for (const auto& p : players)
        p->draw(drawer);
    particles.draw(drawer, TwoFloats(0.0f, 0.0f));

    ViewFitting::undo(drawer, view);

    if (isMatchOver())
        drawBanner(drawer, size);
    if (paused)
        drawPauseOverlay(drawer, size);
}
