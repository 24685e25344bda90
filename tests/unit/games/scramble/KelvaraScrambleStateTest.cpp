#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "src/games/scramble/KelvaraScrambleState.h"
#include "support/MatchDriver.h"
#include "support/RecordingDrawer.h"
#include "support/ScopedRandomCounter.h"
#include "support/TestGeometry.h"

namespace
{
const TwoFloats area(1280.0f, 720.0f);
const float pi = 3.14159265f;
// The world of every test that depends on where the objects and the star
// lie, so that a fault shows the same way in every run. Its rightmost anchor
// stands well apart from every other one.
const int fixedLayout = 2024;

// Every piece past its start stun.
void waitOutTheStun(MatchDriver& driver, KelvaraScrambleState& state)
{
    for (int i = 0; i < KelvaraScramble::Player::stunFrames; ++i)
        driver.step(state);
}

// A match on the fixed world, its pieces still stunned or past the stun.
struct FixedScramble
{
    FixedScramble(int players, bool pastTheStun)
        : seed(fixedLayout), driver(players), state(driver.make<KelvaraScrambleState>())
    {
        if (pastTheStun)
            waitOutTheStun(driver, *state);
    }
    ScopedRandomCounter seed; // first, so that the world is built from it
    MatchDriver driver;
    std::unique_ptr<KelvaraScrambleState> state;
};

// Calls to one image, in order.
std::vector<DrawerCall> images(const RecordingDrawer& drawer, const std::wstring& name)
{
    std::vector<DrawerCall> found;
    for (const DrawerCall& c : drawer.callsTo("drawImage"))
        if (c.names[0] == name)
            found.push_back(c);
    return found;
}

// Moves every hazard ball far from a point, so a test can place pieces near
// it (the anchors all lie within 925 of the origin).
void clearTheWorldAround(KelvaraScrambleState& state, const TwoFloats& point)
{
    for (const auto& ball : state.getBalls())
        ball->setPosition(TwoFloats(point.x + 50000.0f, point.y + 50000.0f));
}

TwoFloats rightmostAnchor(const KelvaraScrambleState& state)
{
    TwoFloats best = state.getAnchors().at(0);
    for (const TwoFloats& a : state.getAnchors())
        if (a.x > best.x)
            best = a;
    return best;
}

// The distance from a point to the nearest anchor other than one standing
// on the point itself.
float nearestOtherAnchor(const KelvaraScrambleState& state, const TwoFloats& point)
{
    float nearest = 1e9f;
    for (const TwoFloats& a : state.getAnchors())
        if (a != point)
            nearest = std::min(nearest, length(a - point));
    return nearest;
}

// Updates the "DANGER" fade takes to reach its end, from its own float steps.
int fadeUpdates()
{
    float progress = 0.0f;
    int n = 0;
    while (progress < 1.0f)
    {
        progress = progress + 0.005f * 1.0f;
        if (progress > 1.0f)
            progress = 1.0f;
        ++n;
    }
    return n;
}
}

TEST(ScrambleGame, PiecesStartStunnedOnACircleRoundTheOrigin)
{
    ScopedRandomCounter seed(fixedLayout);
    MatchDriver driver(4);
    auto state = driver.make<KelvaraScrambleState>();
    const TwoFloats starts[4] = {{0, 160}, {160, 0}, {0, -160}, {-160, 0}};
    for (int i = 0; i < 4; ++i)
    {
        const auto& p = *state->getPlayers()[i];
        EXPECT_NEAR(p.position.x, starts[i].x, 1e-3f);
        EXPECT_NEAR(p.position.y, starts[i].y, 1e-3f);
        EXPECT_EQ(p.blinkSpriteName, L"Player" + std::to_wstring(i + 1) + L"Blink");
        EXPECT_TRUE(p.stunned());
    }

    // Stunned: the stick and triggers are taken but nothing moves, and the
    // piece is lit for counts 45 to 31 and 15 to 1. (It repels, so that no
    // ball comes near.)
    driver.stick(*state, 1, 1.0f, 0.0f);
    driver.triggers(*state, 1, -1.0f, 1.0f);
    const auto& p1 = *state->getPlayers()[0];
    const TwoFloats start = p1.position;
    std::vector<int> lit;
    for (int i = 0; i < 60; ++i)
    {
        driver.step(*state);
        if (p1.stun.on)
            lit.push_back(p1.stun.counter);
        RecordingDrawer drawer;
        state->draw(borrow(drawer), 0.0f);
        EXPECT_EQ(images(drawer, L"Player1Blink").size(), p1.stun.on ? 1u : 0u);
    }
    std::vector<int> expected;
    for (int c = 45; c >= 31; --c)
        expected.push_back(c);
    for (int c = 15; c >= 1; --c)
        expected.push_back(c);
    EXPECT_EQ(lit, expected);
    EXPECT_EQ(p1.position, start);
    EXPECT_TRUE(p1.rings.empty());
    EXPECT_FALSE(p1.stunned());

    driver.step(*state);
    EXPECT_FALSE(p1.rings.empty());
    EXPECT_NE(p1.position, start);
}

TEST(ScrambleGame, TheRingsOfObjectsAlwaysHoldTheirOwedCounts)
{
    // A slot is filled one time in four at random, so without the forced
    // tail a ring would often fall short; over many worlds none does, and
    // many hold exactly the owed count.
    int innerExactlyOwed = 0;
    int anchors = 0;
    int balls = 0;
    for (int counter = 0; counter < 4000; counter += 37)
    {
        SCOPED_TRACE(counter);
        ScopedRandomCounter seed(counter);
        MatchDriver driver(2);
        auto state = driver.make<KelvaraScrambleState>();
        std::vector<TwoFloats> objects = state->getAnchors();
        for (const auto& ball : state->getBalls())
            objects.push_back(ball->position);
        anchors += static_cast<int>(state->getAnchors().size());
        balls += static_cast<int>(state->getBalls().size());
        int inner = 0;
        int outer = 0;
        for (const TwoFloats& o : objects)
        {
            float r = length(o);
            if (r >= 400.0f - 0.01f && r <= 560.0f + 0.01f)
                ++inner;
            else if (r >= 675.0f - 0.01f && r <= 925.0f + 0.01f)
                ++outer;
            else
                ADD_FAILURE() << "object at distance " << r;
        }
        ASSERT_GE(inner, 8);
        ASSERT_LE(inner, 16);
        ASSERT_GE(outer, 12);
        ASSERT_LE(outer, 32);
        innerExactlyOwed += inner == 8;
        // One "DANGER" mark under each ball.
        ASSERT_EQ(state->getDangerMarks().size(), state->getBalls().size());
        for (size_t i = 0; i < state->getBalls().size(); ++i)
        {
            const TwoFloats& c = state->getBalls()[i]->position;
            EXPECT_EQ(state->getDangerMarks()[i], TwoFloats(c.x - 128.0f, c.y + 72.0f));
        }
        EXPECT_NEAR(length(state->getStar()), 1280.0f, 0.01f);
    }
    EXPECT_GT(innerExactlyOwed, 10);
    // About half of them anchors.
    EXPECT_GT(anchors, balls * 3 / 4);
    EXPECT_GT(balls, anchors * 3 / 4);
}

TEST(ScrambleGame, ABallStunsAPieceJustUnderFortyUnitsAway)
{
    struct Case
    {
        const char* what;
        float gap;
        TwoFloats ballVelocity;
        bool stunned;
        float ballDistanceAfter; // < 0: the ball kept flying
    };
    const Case cases[] = {
        {"at 40: no hit", 40.0f, {0, 0}, false, 40.0f},
        {"just under: a resting ball is set 50 away", 39.9f, {0, 0}, true, 50.0f},
        {"a fast ball keeps flying", 30.0f, {0, 3}, true, -1.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ScopedRandomCounter seed(fixedLayout);
        MatchDriver driver(2);
        auto state = driver.make<KelvaraScrambleState>();
        waitOutTheStun(driver, *state);
        const TwoFloats far(20000.0f, 20000.0f);
        clearTheWorldAround(*state, far);
        auto& p1 = *state->getPlayers()[0];
        p1.setPosition(far, true);
        state->getPlayers()[1]->setPosition(TwoFloats(-20000.0f, 20000.0f), true);
        auto& ball = *state->getBalls()[0];
        ball.setPosition(TwoFloats(far.x + c.gap, far.y));
        ball.velocity = c.ballVelocity;
        driver.music->clear();
        size_t particles = state->getParticles().particles.size();

        driver.step(*state);
        EXPECT_EQ(p1.stunned(), c.stunned);
        EXPECT_EQ(driver.music->count("playClap"), c.stunned ? 1 : 0);
        EXPECT_EQ(state->getParticles().particles.size(), particles + (c.stunned ? 32u : 0u));
        if (c.ballDistanceAfter > 0.0f)
        {
            EXPECT_NEAR(length(ball.position - p1.position), c.ballDistanceAfter, 1e-3f);
            EXPECT_EQ(ball.position.y, far.y);
        }
        else
        {
            EXPECT_EQ(ball.velocity, 0.95f * c.ballVelocity); // unpulled, it glides on
        }
        if (!c.stunned)
            continue;

        // While stunned it is not hit again, stands still and keeps its rings
        // as they are; once the stun is over a ball on it hits at once.
        driver.triggers(*state, 1, -1.0f, 1.0f);
        driver.stick(*state, 1, 1.0f, 1.0f);
        ball.setPosition(p1.position);
        driver.music->clear();
        const TwoFloats at = p1.position;
        for (int i = 0; i < 59; ++i)
            driver.step(*state);
        EXPECT_EQ(driver.music->count("playClap"), 0);
        EXPECT_EQ(p1.position, at);
        EXPECT_TRUE(p1.rings.empty());
        EXPECT_EQ(p1.stun.counter, 1);
        driver.step(*state);
        EXPECT_EQ(driver.music->count("playClap"), 1);
        EXPECT_EQ(p1.stun.counter, 60);
        EXPECT_EQ(ball.position, at); // a ball on the very centre stays there
    }
}

TEST(ScrambleGame, TheStarGoesToTheLowerNumberAndJumpsToTheFarSide)
{
    struct Case
    {
        const char* what;
        float gap1, gap2; // each piece's distance from the star
        int taker;        // -1: nobody
    };
    const Case cases[] = {
        {"72 away: not taken", 72.01f, 100.0f, -1},
        {"player 2 just inside", 100.0f, 71.99f, 1},
        {"both inside: the lower number", 60.0f, 10.0f, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ScopedRandomCounter seed(fixedLayout);
        MatchDriver driver(2);
        auto state = driver.make<KelvaraScrambleState>();
        waitOutTheStun(driver, *state);
        const TwoFloats star = state->getStar();
        const float angle = state->getStarAngle();
        clearTheWorldAround(*state, star);
        // Both pieces on the line out from the origin, beyond the star.
        TwoFloats out = (1.0f / 1280.0f) * star;
        state->getPlayers()[0]->setPosition(star + c.gap1 * out, true);
        state->getPlayers()[1]->setPosition(star + c.gap2 * TwoFloats(out.y, -out.x), true);
        driver.music->clear();
        driver.step(*state);
        if (c.taker < 0)
        {
            EXPECT_EQ(state->getStar(), star);
            EXPECT_EQ(driver.music->count("playEventNote"), 0);
            continue;
        }
        EXPECT_EQ(state->getPlayers()[static_cast<size_t>(c.taker)]->stars, 1);
        EXPECT_EQ(state->getPlayers()[static_cast<size_t>(1 - c.taker)]->stars, 0);
        EXPECT_EQ(driver.music->count("playEventNote"), 1);
        // Half a turn on, give or take a few degrees, still 1280 out.
        float turned = state->getStarAngle() - angle;
        EXPECT_GE(turned, pi - 0.167f - 1e-4f);
        EXPECT_LE(turned, pi + 0.33f - 0.167f + 1e-4f);
        EXPECT_NEAR(length(state->getStar()), 1280.0f, 0.01f);
        EXPECT_EQ(state->getParticles().particles.size(), 32u);
        EXPECT_EQ(state->getParticles().particles[0].imageName, L"Star");
    }
}

TEST(ScrambleGame, TheFirstToThreeStarsWins)
{
    ScopedRandomCounter seed(fixedLayout);
    MatchDriver driver(3);
    auto state = driver.make<KelvaraScrambleState>();
    waitOutTheStun(driver, *state);
    auto& p2 = *state->getPlayers()[1];
    p2.addStar();
    p2.addStar();
    state->getPlayers()[2]->addStar();
    state->getPlayers()[2]->addStar();

    // Player 2 takes its third star: it wins and the others leave play.
    clearTheWorldAround(*state, state->getStar());
    p2.setPosition(state->getStar(), true);
    driver.music->clear();
    driver.step(*state);
    EXPECT_EQ(p2.stars, 3);
    EXPECT_EQ(state->getBannerText(), L"winner!");
    EXPECT_EQ(driver.data->playerScores[0], 0);
    EXPECT_EQ(driver.data->playerScores[1], 1);
    EXPECT_EQ(driver.data->playerScores[2], 0);
    EXPECT_EQ(driver.music->count("playWinNote"), 1);
    for (int pad = 0; pad < 4; ++pad)
        EXPECT_EQ(driver.music->lastPadLevel(pad), 0.0f);
    EXPECT_EQ(state->getPlayers()[0]->position, TwoFloats(-10000.0f, -10000.0f));
    EXPECT_EQ(state->getPlayers()[2]->position, TwoFloats(-10000.0f, -10000.0f));
    EXPECT_EQ(p2.attract, 0.5f);
    EXPECT_EQ(p2.repel, -1.0f);

    // Balls stand still, the camera glides to the winner, the star is gone.
    std::vector<TwoFloats> balls;
    for (const auto& b : state->getBalls())
        balls.push_back(b->position);
    const TwoFloats winnerAt = p2.position;
    for (int i = 0; i < 400; ++i)
        driver.step(*state);
    for (size_t i = 0; i < balls.size(); ++i)
        EXPECT_EQ(state->getBalls()[i]->position, balls[i]);
    EXPECT_EQ(p2.position, winnerAt);
    EXPECT_EQ(state->getPlayers()[0]->position, TwoFloats(-10000.0f, -10000.0f)); // no bounds here
    ViewFitting::View view = state->getCamera().fit(area);
    EXPECT_NEAR(view.origin.x, winnerAt.x - 640.0f, 1.0f);
    EXPECT_NEAR(view.origin.y, winnerAt.y - 360.0f, 1.0f);
    RecordingDrawer drawer;
    state->draw(borrow(drawer), 0.0f);
    EXPECT_TRUE(images(drawer, L"Star").empty());
    EXPECT_TRUE(images(drawer, L"StarSmallBlink").empty());
    EXPECT_EQ(images(drawer, L"StarTiny").size(), 3u + 2u + 0u);
    EXPECT_TRUE(drawer.drewText(L"winner!"));

    driver.press(*state, L"Action");
    EXPECT_EQ(driver.app.lastChange(), L"TitleScreen");
}

TEST(ScrambleGame, TheStarAndItsMarkerFollowTheTrueView)
{
    // Two pieces far apart across: the view is heightened, taller than one
    // drawing area. Place them so that the star lies low in the grown part
    // (drawn, no marker), or far below it (marker on the true bottom edge).
    struct Case
    {
        const char* what;
        float piecesAboveStar;
        bool star;
        bool marker;
    };
    const Case cases[] = {
        {"low in the heightened view", 1000.0f, true, false},
        {"far below it", 3000.0f, false, true},
        {"in the middle", 0.0f, true, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ScopedRandomCounter seed(fixedLayout);
        MatchDriver driver(2);
        auto state = driver.make<KelvaraScrambleState>();
        const TwoFloats star = state->getStar();
        clearTheWorldAround(*state, star);
        const float y = star.y - c.piecesAboveStar;
        state->getPlayers()[0]->setPosition(TwoFloats(star.x - 3000.0f, y), true);
        state->getPlayers()[1]->setPosition(TwoFloats(star.x + 3000.0f, y), true);
        for (int i = 0; i < 500; ++i)
            driver.step(*state);
        ViewFitting::View view = state->getCamera().fit(area);
        ASSERT_GT(view.size.y, 3000.0f); // heightened far beyond the 720 it would be at its own proportions

        RecordingDrawer drawer;
        state->draw(borrow(drawer), 0.0f);
        auto stars = images(drawer, L"Star");
        auto markers = images(drawer, L"StarSmallBlink");
        EXPECT_EQ(stars.size(), c.star ? 1u : 0u);
        EXPECT_EQ(markers.size(), c.marker ? 1u : 0u);
        if (c.star && !stars.empty())
        {
            EXPECT_EQ(stars[0].positions[0], TwoFloats(star.x - 40.0f, star.y - 40.0f));
        }
        if (c.marker && !markers.empty())
        {
            // The marker's bottom edge is the screen's bottom edge.
            const TwoFloats at = markers[0].positions[0];
            EXPECT_NEAR((at.y + 48.0f - view.origin.y) * view.scale, 720.0f, 0.01f);
            EXPECT_NEAR(at.x, star.x - 24.0f, 0.01f);
        }
    }
}

TEST(ScrambleGame, NearTheEdgeBothTheStarAndItsMarkerShow)
{
    struct Case
    {
        const char* what;
        float beyondEdge; // of the star's centre, in world units at scale 1
        bool star;
        bool marker;
    };
    const Case cases[] = {
        {"inside", -100.0f, true, false},
        {"within 40 outside", 20.0f, true, true},
        {"far outside", 400.0f, false, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ScopedRandomCounter seed(fixedLayout);
        MatchDriver driver(2);
        auto state = driver.make<KelvaraScrambleState>();
        const TwoFloats star = state->getStar();
        clearTheWorldAround(*state, star);
        // Both pieces together beside the star, on the side away from the
        // origin's objects: a view of one drawing area round them whose left
        // (or right) edge runs near the star.
        const float side = star.x >= 0.0f ? 1.0f : -1.0f;
        const TwoFloats centre(star.x + side * (640.0f + c.beyondEdge), star.y);
        state->getPlayers()[0]->setPosition(TwoFloats(centre.x, centre.y - 20.0f), true);
        state->getPlayers()[1]->setPosition(TwoFloats(centre.x, centre.y + 20.0f), true);
        for (int i = 0; i < 500; ++i)
            driver.step(*state);
        RecordingDrawer drawer;
        state->draw(borrow(drawer), 0.0f);
        EXPECT_EQ(images(drawer, L"Star").size(), c.star ? 1u : 0u);
        auto markers = images(drawer, L"StarSmallBlink");
        ASSERT_EQ(markers.size(), c.marker ? 1u : 0u);
        if (c.marker)
        {
            ViewFitting::View view = state->getCamera().fit(area);
            EXPECT_EQ(view.scale, 1.0f);
            const float edge = side > 0.0f ? view.origin.x : view.origin.x + view.size.x - 48.0f;
            EXPECT_NEAR(markers[0].positions[0].x, edge, 0.01f);
            EXPECT_NEAR(markers[0].positions[0].y, star.y - 24.0f, 0.01f);
        }
    }
}

TEST(ScrambleGame, PiecesPullAndPushEachOtherWithoutAnyAnchor)
{
    ScopedRandomCounter seed(fixedLayout);
    MatchDriver driver(2);
    auto state = driver.make<KelvaraScrambleState>();
    const TwoFloats far(30000.0f, 0.0f);
    clearTheWorldAround(*state, far);
    auto& p1 = *state->getPlayers()[0];
    auto& p2 = *state->getPlayers()[1];
    p1.setPosition(TwoFloats(far.x - 100.0f, 0.0f), true);
    p2.setPosition(TwoFloats(far.x + 100.0f, 0.0f), true);
    driver.triggers(*state, 1, -1.0f, 1.0f);
    driver.triggers(*state, 2, -1.0f, 1.0f);

    // Nothing moves while both are stunned; then they fly apart.
    waitOutTheStun(driver, *state);
    EXPECT_EQ(p1.position, TwoFloats(far.x - 100.0f, 0.0f));
    driver.step(*state);
    // Player 1 is pushed by player 2's trigger and by its own: 2 x 200 x
    // 0.006; player 2 then the same from 202.4 away.
    EXPECT_FLOAT_EQ(p1.velocity.x, -2.4f);
    EXPECT_NEAR(p2.velocity.x, 2.0f * 202.4f * 0.006f, 1e-3f);
    EXPECT_FALSE(p1.ropeShown);

    // A stunned piece still pushes the others.
    p1.setPosition(TwoFloats(far.x - 100.0f, 0.0f), true);
    p2.setPosition(TwoFloats(far.x + 100.0f, 0.0f), true);
    driver.triggers(*state, 2, -1.0f, -1.0f);
    p1.hit();
    driver.step(*state);
    EXPECT_EQ(p1.velocity, TwoFloats(0.0f, 0.0f));
    EXPECT_FLOAT_EQ(p2.velocity.x, 1.2f);
}

TEST(ScrambleGame, DangerTextsFadeOutOverAboutTwoHundredUpdatesButNotWhilePaused)
{
    ScopedRandomCounter seed(fixedLayout);
    MatchDriver driver(2);
    auto state = driver.make<KelvaraScrambleState>();
    EXPECT_EQ(state->getDangerAlpha(), 1.0f);
    for (int i = 0; i < 100; ++i)
        driver.step(*state);
    EXPECT_NEAR(state->getDangerAlpha(), 0.9f, 0.002f);
    driver.press(*state, L"Escape");
    for (int i = 0; i < 100; ++i)
        driver.step(*state);
    EXPECT_NEAR(state->getDangerAlpha(), 0.9f, 0.002f);
    driver.press(*state, L"Escape");
    for (int i = 0; i < 80; ++i)
        driver.step(*state);
    EXPECT_NEAR(state->getDangerAlpha(), 0.5f, 0.002f);

    RecordingDrawer drawer;
    state->draw(borrow(drawer), 0.0f);
    auto texts = drawer.callsTo("drawText");
    ASSERT_EQ(texts.size(), state->getDangerMarks().size());
    for (size_t i = 0; i < texts.size(); ++i)
    {
        EXPECT_EQ(texts[i].names[0], L"DANGER");
        EXPECT_EQ(texts[i].names[1], L"TimeFont");
        EXPECT_EQ(texts[i].positions[0], state->getDangerMarks()[i]);
        EXPECT_EQ(texts[i].numbers[0], 256.0f);
        EXPECT_EQ(texts[i].alphas[0], state->getDangerAlpha());
    }

    // Fully transparent once the fade's progress reaches 1 (its float steps
    // get there on update 201).
    const int end = fadeUpdates();
    for (int i = 180; i < end - 1; ++i)
        driver.step(*state);
    EXPECT_GT(state->getDangerAlpha(), 0.0f);
    EXPECT_LT(state->getDangerAlpha(), 1e-4f);
    driver.step(*state);
    EXPECT_EQ(state->getDangerAlpha(), 0.0f);
}

TEST(ScrambleGame, APieceSwingsOnTheNearestAnchorAndIsKeptOutOfIt)
{
    // Player 1 is put to the right of the world's rightmost anchor, level
    // with it, where no other anchor reaches; the balls and player 2 are far
    // away. One update each: the anchor's pull is the distance x force x
    // 0.006 along the line; an unpulled piece glides on at 0.95 of its speed;
    // the stick moves it 6 per unit; the anchor pushes it straight out to
    // 76 from its centre.
    struct Case
    {
        const char* what;
        float attract, repel; // trigger values
        TwoFloats stick;
        TwoFloats from; // from the anchor's centre
        TwoFloats velocity;
        TwoFloats at; // from the anchor's centre
        TwoFloats velocityAfter;
        bool rope;
        float level;
    };
    const Case cases[] = {
        {"attracting 150 away: pulled in", 1, -1, {0, 0}, {150, 0}, {0, 0}, {149.1f, 0}, {-0.9f, 0}, true,
         1.0f - 149.1f / 384.0f},
        {"repelling: pushed off", -1, 1, {0, 0}, {150, 0}, {0, 0}, {150.9f, 0}, {0.9f, 0}, true,
         1.0f - 150.9f / 384.0f},
        // 100 - 28.5 is 71.5 from the centre: out by 4.5.
        {"gliding in head-on", -1, -1, {0, 0}, {100, 0}, {-30, 0}, {76, 0}, {-28.5f, 0}, true, 0.0f},
        // 50 from the centre on a 3-4-5 line: out by 26 along it.
        {"set down inside, off the axis", -1, -1, {0, 0}, {30, -40}, {0, 0}, {45.6f, -60.8f}, {0, 0}, true, 0.0f},
        // Only the stick moves it, by 6, and that adds nothing to its speed.
        {"400 away: out of reach", 1, -1, {1, 0}, {400, 0}, {0, 0}, {406, 0}, {0, 0}, false, 0.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        FixedScramble match(2, true);
        MatchDriver& driver = match.driver;
        auto& state = match.state;
        const TwoFloats anchor = rightmostAnchor(*state);
        ASSERT_GT(nearestOtherAnchor(*state, anchor), 384.0f + 400.0f); // no other reaches any place used
        clearTheWorldAround(*state, anchor);
        state->getPlayers()[1]->setPosition(TwoFloats(-20000.0f, 20000.0f), true);
        auto& p1 = *state->getPlayers()[0];
        p1.setPosition(anchor + c.from, true);
        p1.velocity = c.velocity;
        driver.triggers(*state, 1, c.attract, c.repel);
        driver.stick(*state, 1, c.stick.x, c.stick.y);
        driver.step(*state);

        EXPECT_NEAR(p1.position.x, anchor.x + c.at.x, 1e-3f);
        EXPECT_NEAR(p1.position.y, anchor.y + c.at.y, 1e-3f);
        EXPECT_NEAR(p1.velocity.x, c.velocityAfter.x, 1e-5f);
        EXPECT_EQ(p1.velocity.y, c.velocityAfter.y);
        EXPECT_EQ(p1.ropeShown, c.rope);
        if (c.rope)
        {
            EXPECT_EQ(p1.ropePoints.back(), anchor);
        }
        EXPECT_NEAR(driver.music->lastPadLevel(0), c.level, 1e-5f);
    }
}

TEST(ScrambleGame, APadLevelCountsTheOtherPiecesAsWellAsTheAnchors)
{
    // Player 1 attracts and player 2, 200 to its right, repels: each one's
    // pull on the other is met by the other's push, so only an anchor moves
    // them. Player 3 attracts out of everyone's reach. One update; the pads
    // read 1 - (mean distance to the anchors and the other pieces within
    // 384) / 384, from where each piece ends up (player 2 moves after
    // player 1 has).
    struct Case
    {
        const char* what;
        bool besideAnAnchor; // else far from every anchor
        TwoFloats from[3];   // each piece's place
        TwoFloats at[3];     // and where it ends up
        float velocityX[3];
        float level[3];
    };
    const Case cases[] = {
        // 200 apart: neither moves, and each pad reads 1 - 200/384.
        {"away from every anchor",
         false,
         {{0, 0}, {200, 0}, {0, -500}},
         {{0, 0}, {200, 0}, {0, -500}},
         {0, 0, 0},
         {1.0f - 200.0f / 384.0f, 1.0f - 200.0f / 384.0f, 0.0f}},
        // Player 1, 150 from the anchor, is drawn in by 0.9; player 2, 350
        // from it, is pushed off by 2.1. Player 1 then has the anchor at
        // 149.1 and player 2 at 200.9; player 2 has the anchor at 352.1
        // and player 1 at 203.
        {"beside the rightmost anchor",
         true,
         {{150, 0}, {350, 0}, {0, -500}},
         {{149.1f, 0}, {352.1f, 0}, {0, -500}},
         {-0.9f, 2.1f, 0},
         {1.0f - (149.1f + 200.9f) / 2.0f / 384.0f, 1.0f - (352.1f + 203.0f) / 2.0f / 384.0f, 0.0f}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        FixedScramble match(3, true);
        MatchDriver& driver = match.driver;
        auto& state = match.state;
        const TwoFloats centre = c.besideAnAnchor ? rightmostAnchor(*state) : TwoFloats(20000.0f, 0.0f);
        ASSERT_GT(nearestOtherAnchor(*state, centre), 384.0f + 500.0f); // no other reaches any place used
        clearTheWorldAround(*state, centre);
        const auto& players = state->getPlayers();
        for (size_t i = 0; i < 3; ++i)
            players[i]->setPosition(centre + c.from[i], true);
        driver.triggers(*state, 1, 1.0f, -1.0f);
        driver.triggers(*state, 2, -1.0f, 1.0f);
        driver.triggers(*state, 3, 1.0f, -1.0f);
        driver.step(*state);

        for (size_t i = 0; i < 3; ++i)
        {
            SCOPED_TRACE(i + 1);
            EXPECT_NEAR(players[i]->position.x, centre.x + c.at[i].x, 1e-3f);
            EXPECT_NEAR(players[i]->position.y, centre.y + c.at[i].y, 1e-3f);
            EXPECT_NEAR(players[i]->velocity.x, c.velocityX[i], 1e-5f);
            EXPECT_EQ(players[i]->velocity.y, 0.0f);
            EXPECT_NEAR(driver.music->lastPadLevel(static_cast<int>(i)), c.level[i], 1e-5f);
        }
    }
}

TEST(ScrambleGame, AStunnedPieceStillPullsAndPushesTheBalls)
{
    // At the start every piece is stunned. Player 1 stands far from the
    // world with one ball 100 to its right; the ball's pull is (piece -
    // ball) x force x 0.006 and adds to its velocity. The piece itself
    // stays put.
    struct Case
    {
        const char* what;
        float attract, repel; // trigger values
        float ballX[2];       // after the first and the second update
        float ballVelocityX[2];
    };
    const Case cases[] = {
        {"repelling pushes it off", -1.0f, 1.0f, {2100.6f, 2101.80371f}, {0.6f, 1.20360065f}},
        {"attracting draws it in", 1.0f, -1.0f, {2099.4f, 2098.20361f}, {-0.6f, -1.19639945f}},
        {"no trigger: it stays", -1.0f, -1.0f, {2100.0f, 2100.0f}, {0.0f, 0.0f}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        FixedScramble match(2, false);
        MatchDriver& driver = match.driver;
        auto& state = match.state;
        const TwoFloats spot(2000.0f, 0.0f);
        clearTheWorldAround(*state, spot);
        auto& p1 = *state->getPlayers()[0];
        p1.setPosition(spot, true);
        auto& ball = *state->getBalls()[0];
        ball.setPosition(TwoFloats(2100.0f, 0.0f));
        driver.triggers(*state, 1, c.attract, c.repel);
        for (int i = 0; i < 2; ++i)
        {
            driver.step(*state);
            ASSERT_TRUE(p1.stunned());
            EXPECT_EQ(p1.position, spot);
            EXPECT_FLOAT_EQ(ball.position.x, c.ballX[i]) << "update " << i + 1;
            EXPECT_EQ(ball.position.y, 0.0f);
            EXPECT_FLOAT_EQ(ball.velocity.x, c.ballVelocityX[i]) << "update " << i + 1;
        }
    }
}

TEST(ScrambleGame, TheDestructorSilencesEveryPad)
{
    MatchDriver driver(3);
    {
        auto state = driver.make<KelvaraScrambleState>();
        driver.music->clear();
    }
    ASSERT_EQ(driver.music->count("setPadLevel"), 4);
    for (int pad = 0; pad < 4; ++pad)
        EXPECT_EQ(driver.music->lastPadLevel(pad), 0.0f);
}

TEST(ScrambleGame, AWholeMatchOnScriptedInputsEndsWithTheBanner)
{
    ScopedRandomCounter seed(909);
    MatchDriver driver(2);
    auto state = driver.make<KelvaraScrambleState>();
    const auto& players = state->getPlayers();
    // Player 1 heads for the star and pushes off any hazard ball that comes
    // close; player 2 circles slowly round the origin.
    auto script = [&](int update) {
        const auto& p1 = *players[0];
        TwoFloats to = (state->getStar() - p1.position).normalised();
        driver.stick(*state, 1, to.x, to.y);
        bool ballNear = false;
        for (const auto& ball : state->getBalls())
            ballNear = ballNear || length(ball->position - p1.position) < 200.0f;
        driver.triggers(*state, 1, -1.0f, ballNear ? 1.0f : -1.0f);
        float a = static_cast<float>(update) * 0.01f;
        driver.stick(*state, 2, std::cos(a) * 0.3f, -std::sin(a) * 0.3f);
    };
    int updates = driver.runUntil(*state, [&] { return !state->getBannerText().empty(); }, 20000, script);
    ASSERT_EQ(state->getBannerText(), L"winner!") << "after " << updates << " updates";
    EXPECT_EQ(players[0]->stars, 3);
    EXPECT_EQ(driver.data->playerScores[0], 1);
    EXPECT_EQ(driver.data->playerScores[1], 0);
    EXPECT_GE(driver.music->count("playEventNote"), 3);
    EXPECT_EQ(driver.music->count("playWinNote"), 1);

    RecordingDrawer drawer;
    state->draw(borrow(drawer), 0.0f);
    EXPECT_TRUE(drawer.drewText(L"winner!"));
    driver.press(*state, L"Escape");
    EXPECT_EQ(driver.app.lastChange(), L"TitleScreen");
}
