#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "Zolkit/Random.h"
#include "src/games/race/KelvaraRaceState.h"
#include "support/MatchDriver.h"
#include "support/RecordingDrawer.h"
#include "support/ScopedRandomCounter.h"
#include "support/TestGeometry.h"

namespace
{
const TwoFloats area(1280.0f, 720.0f);
// The updates of "3", "2" and "1"; the race runs from the next one.
const int countdownUpdates = 179;
// The world of every test that plays among the anchors, so that a fault
// shows the same way in every run. Its second anchor lies well out of reach
// of the places beside the first one (always at x 256) that the tests use.
const int fixedLayout = 2024;

void runCountdown(MatchDriver& driver, KelvaraRaceState& state)
{
    for (int i = 0; i < countdownUpdates; ++i)
        driver.step(state);
}

// A race on the fixed world, past its count-down: the next update moves.
struct FixedRace
{
    explicit FixedRace(int players) : seed(fixedLayout), driver(players), state(driver.make<KelvaraRaceState>())
    {
        runCountdown(driver, *state);
    }
    ScopedRandomCounter seed; // first, so that the world is built from it
    MatchDriver driver;
    std::unique_ptr<KelvaraRaceState> state;
};

size_t indexOf(const std::vector<DrawerCall>& calls, const std::string& slot, const std::wstring& name = L"")
{
    for (size_t i = 0; i < calls.size(); ++i)
        if (calls[i].slot == slot && (name.empty() || (!calls[i].names.empty() && calls[i].names[0] == name)))
            return i;
    return calls.size();
}
}

TEST(RaceGame, StartsOnTheLeftWithACountdownThatHoldsEveryPiece)
{
    ScopedRandomCounter seed(fixedLayout);
    MatchDriver driver(4);
    auto state = driver.make<KelvaraRaceState>();
    const TwoFloats starts[4] = {{-128, -168}, {-128, -56}, {-128, 56}, {-128, 168}};
    ASSERT_EQ(state->getPlayers().size(), 4u);
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(state->getPlayers()[i]->position, starts[i]);
        EXPECT_EQ(state->getPlayers()[i]->spriteName, L"Player" + std::to_wstring(i + 1));
    }

    // Input is taken during the count-down but moves nothing.
    driver.stick(*state, 1, 1.0f, 0.0f);
    driver.triggers(*state, 2, 1.0f, -1.0f);
    RecordingDrawer drawer;
    std::vector<std::wstring> shown;
    for (int i = 0; i < countdownUpdates; ++i)
    {
        if (i % 60 == 0)
        {
            drawer.clearCalls();
            state->draw(borrow(drawer), 0.0f);
            auto texts = drawer.callsTo("drawTextDirect");
            ASSERT_EQ(texts.size(), 1u);
            shown.push_back(texts[0].names[0]);
            EXPECT_EQ(texts[0].alphas[0], 1.0f); // each count starts opaque
        }
        driver.step(*state);
    }
    EXPECT_EQ(shown, (std::vector<std::wstring>{L"3", L"2", L"1"}));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(state->getPlayers()[i]->position, starts[i]);
    EXPECT_TRUE(state->getPlayers()[1]->rings.empty());
    EXPECT_EQ(driver.music->count("setPadLevel"), 0);

    // "Escape" pauses the count-down itself.
    driver.press(*state, L"Escape");
    for (int i = 0; i < 50; ++i)
        driver.step(*state);
    EXPECT_EQ(state->getCountdown(), 1);
    EXPECT_EQ(state->getPlayers()[0]->position, starts[0]);
    driver.press(*state, L"Escape");

    driver.step(*state); // "go!"
    EXPECT_EQ(state->getCountdown(), 0);
    EXPECT_EQ(state->getPlayers()[0]->position, TwoFloats(-125.0f, -168.0f));
    EXPECT_EQ(state->getPlayers()[1]->rings.size(), 1u);
    EXPECT_EQ(driver.music->count("setPadLevel"), 4);

    drawer.clearCalls();
    state->draw(borrow(drawer), 0.0f);
    EXPECT_TRUE(drawer.drewText(L"go!"));
    for (int i = 0; i < 60; ++i)
        driver.step(*state);
    EXPECT_EQ(state->getCountdown(), -1);
    drawer.clearCalls();
    state->draw(borrow(drawer), 0.0f);
    EXPECT_EQ(drawer.count("drawTextDirect"), 0);
}

TEST(RaceGame, AnchorsInTwoLanesAlongTheCourse)
{
    for (int counter : {0, 1, 77, 4242, 123456, 99999999})
    {
        SCOPED_TRACE(counter);
        std::vector<TwoFloats> anchors;
        {
            ScopedRandomCounter seed(counter);
            MatchDriver driver(2);
            auto state = driver.make<KelvaraRaceState>();
            anchors = state->getAnchors();
        }
        ASSERT_GE(anchors.size(), 17u);
        ASSERT_LE(anchors.size(), 51u);
        EXPECT_EQ(anchors.front().x, 256.0f);
        for (size_t i = 0; i < anchors.size(); ++i)
        {
            const TwoFloats& a = anchors[i];
            EXPECT_LT(a.x, 9904.0f);
            bool upper = a.y >= -232.0f && a.y <= -64.0f;
            bool lower = a.y >= 64.0f && a.y <= 232.0f;
            EXPECT_TRUE(upper || lower) << a.y;
            if (i > 0)
            {
                float spacing = a.x - anchors[i - 1].x;
                EXPECT_GE(spacing, 192.0f - 0.01f);
                EXPECT_LE(spacing, 576.0f + 0.01f);
            }
        }

        // The draws come per anchor as lane, height, spacing.
        ScopedRandomCounter seed(counter);
        Random& random = Random::instance();
        float x = 256.0f;
        for (const TwoFloats& a : anchors)
        {
            float lane = random.nextFloat();
            float height = random.nextFloat() * 168.0f + (lane < 0.5f ? -232.0f : 64.0f);
            EXPECT_EQ(a, TwoFloats(x, height));
            x += random.nextFloat() * 384.0f + 192.0f;
        }
        EXPECT_GE(x, 9904.0f);
    }
}

TEST(RaceGame, TheFinishNeedsMoreThanTenThousandAndTheLowerNumberWinsATie)
{
    struct Case
    {
        const char* what;
        std::vector<float> xs;
        int winner; // -1: nobody yet
    };
    const Case cases[] = {
        {"exactly on the line", {10000.0f, 9000.0f}, -1},
        {"just past it", {9000.0f, 10000.5f}, 1},
        {"both past: the lower number", {10001.0f, 10002.0f}, 0},
        {"players 2 and 3 past", {9000.0f, 10001.0f, 10500.0f}, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ScopedRandomCounter seed(fixedLayout);
        MatchDriver driver(static_cast<int>(c.xs.size()));
        auto state = driver.make<KelvaraRaceState>();
        runCountdown(driver, *state);
        for (size_t i = 0; i < c.xs.size(); ++i)
            state->getPlayers()[i]->setPosition(TwoFloats(c.xs[i], 10.0f * static_cast<float>(i)), true);
        driver.music->clear();
        driver.step(*state);
        if (c.winner < 0)
        {
            EXPECT_EQ(state->getBannerText(), L"");
            EXPECT_EQ(driver.music->count("playWinNote"), 0);
            continue;
        }
        EXPECT_EQ(state->getBannerText(), L"winner!");
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(driver.data->playerScores[i], i == c.winner ? 1 : 0) << i;
        EXPECT_EQ(driver.music->count("playWinNote"), 1);
        for (int pad = 0; pad < 4; ++pad)
            EXPECT_EQ(driver.music->lastPadLevel(pad), 0.0f);
        // The others burst and leave play.
        EXPECT_EQ(state->getParticles().particles.size(), 32u * (c.xs.size() - 1));
        for (size_t i = 0; i < c.xs.size(); ++i)
        {
            if (static_cast<int>(i) != c.winner)
            {
                EXPECT_EQ(state->getPlayers()[i]->position, TwoFloats(-10000.0f, -10000.0f));
            }
        }
    }
}

TEST(RaceGame, AfterTheWinTheCameraGlidesToTheWinnerWhoPushesRings)
{
    ScopedRandomCounter seed(fixedLayout);
    MatchDriver driver(2);
    auto state = driver.make<KelvaraRaceState>();
    runCountdown(driver, *state);
    auto& winner = *state->getPlayers()[1];
    auto& loser = *state->getPlayers()[0];
    driver.triggers(*state, 2, 1.0f, -1.0f);
    driver.stick(*state, 2, 1.0f, 1.0f);
    winner.setPosition(TwoFloats(10001.0f, 100.0f), false);
    winner.velocity = TwoFloats(30.0f, 0.0f);
    driver.triggers(*state, 1, 1.0f, -1.0f);
    driver.step(*state);
    ASSERT_EQ(state->getBannerText(), L"winner!");
    TwoFloats stop = winner.position;

    // Stopped, stick centred, pushing: attract 0.5, repel -1.
    EXPECT_EQ(winner.velocity, TwoFloats(0.0f, 0.0f));
    EXPECT_EQ(winner.stickX, 0.0f);
    EXPECT_EQ(winner.stickY, 0.0f);
    EXPECT_EQ(winner.attract, 0.5f);
    EXPECT_EQ(winner.repel, -1.0f);

    // Player actions no longer reach the pieces.
    driver.press(*state, L"P2Attract");
    driver.stick(*state, 2, -1.0f, 0.0f);
    EXPECT_EQ(winner.attract, 0.5f);
    EXPECT_EQ(winner.stickX, 0.0f);

    driver.music->clear();
    size_t ringsSent = 0;
    for (int i = 0; i < 600; ++i)
    {
        size_t before = winner.rings.size();
        driver.step(*state);
        ringsSent += winner.rings.size() > before;
    }
    EXPECT_EQ(winner.position, stop);
    EXPECT_GE(ringsSent, 19u);
    for (const auto& ring : winner.rings)
        EXPECT_EQ(ring->tweener.to, 1.0f); // growing
    EXPECT_FALSE(winner.ropeShown);
    EXPECT_EQ(loser.position.x, -10000.0f);
    EXPECT_EQ(loser.position.y, -296.0f); // the frozen steps still keep it on the course
    EXPECT_EQ(driver.music->count("setPadLevel"), 0);

    // The view is one drawing area round the winner.
    ViewFitting::View view = state->getCamera().fit(area);
    EXPECT_NEAR(view.scale, 1.0f, 1e-3f);
    EXPECT_NEAR(view.origin.x, stop.x - 640.0f, 0.5f);
    EXPECT_NEAR(view.origin.y, stop.y - 360.0f, 0.5f);

    // Any other action leaves.
    driver.press(*state, L"Escape");
    EXPECT_EQ(driver.app.lastChange(), L"TitleScreen");
}

TEST(RaceGame, ThePackIsShownAtScaleOneUntilItSpreadsOut)
{
    ScopedRandomCounter seed(fixedLayout);
    MatchDriver driver(2);
    auto state = driver.make<KelvaraRaceState>();
    runCountdown(driver, *state);
    // Nobody moves: two pieces 112 apart settle in one drawing area.
    for (int i = 0; i < 400; ++i)
        driver.step(*state);
    ViewFitting::View view = state->getCamera().fit(area);
    EXPECT_EQ(view.scale, 1.0f);
    EXPECT_EQ(view.size, area);
    EXPECT_NEAR(view.origin.x, -128.0f - 640.0f, 0.01f);
    EXPECT_NEAR(view.origin.y, -112.0f - 360.0f, 0.01f);

    RecordingDrawer drawer;
    state->draw(borrow(drawer), 0.0f);
    auto scales = drawer.callsTo("scale");
    ASSERT_EQ(scales.size(), 2u);
    EXPECT_EQ(scales[0].positions[0], TwoFloats(1.0f, 1.0f));

    // Player 2 races off; the view widens to hold both, keeping the area's
    // proportions.
    auto& leader = *state->getPlayers()[1];
    driver.stick(*state, 2, 1.0f, 0.0f);
    for (int i = 0; i < 600; ++i)
        driver.step(*state);
    ASSERT_GT(leader.position.x - state->getPlayers()[0]->position.x, 1280.0f);
    view = state->getCamera().fit(area);
    EXPECT_LT(view.scale, 1.0f);
    EXPECT_NEAR(view.size.y / view.size.x, 0.5625f, 1e-5f);
    for (const auto& p : state->getPlayers())
        EXPECT_TRUE(view.contains(p->position)) << p->position.x;
}

TEST(RaceGame, DrawsTheCourseThroughTheCameraAndTheTextsOnTheScreen)
{
    ScopedRandomCounter seed(fixedLayout);
    MatchDriver driver(2);
    auto state = driver.make<KelvaraRaceState>();
    runCountdown(driver, *state);
    // Player 1 next to the first anchor, attracting: its rope shows.
    const TwoFloats first = state->getAnchors()[0];
    state->getPlayers()[0]->setPosition(TwoFloats(first.x - 200.0f, first.y), true);
    driver.triggers(*state, 1, 1.0f, -1.0f);
    driver.step(*state);
    driver.press(*state, L"Escape");

    RecordingDrawer drawer;
    state->draw(borrow(drawer), 0.0f);
    const auto& calls = drawer.calls;
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls[0].slot, "fillRect");
    EXPECT_EQ(calls[0].positions[1], area);
    EXPECT_EQ(calls[1].slot, "scale");
    EXPECT_EQ(calls[2].slot, "translate");
    // The two black bands outside y -296 to 296.
    EXPECT_EQ(calls[3].positions[0], TwoFloats(-10000.0f, -10000.0f));
    EXPECT_EQ(calls[3].positions[1], TwoFloats(30000.0f, 9704.0f));
    EXPECT_EQ(calls[4].positions[0], TwoFloats(-10000.0f, 296.0f));
    auto lines = drawer.callsTo("drawImage");
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0].names[0], L"StartFinishLine");
    EXPECT_EQ(lines[0].positions[0], TwoFloats(-36.0f, -296.0f));
    EXPECT_EQ(lines[1].positions[0], TwoFloats(10000.0f, -296.0f));

    size_t rope = indexOf(calls, "drawConnectedLines", L"AnchorLine");
    size_t ring = indexOf(calls, "drawImage", L"Ring");
    size_t anchor = indexOf(calls, "drawImage", L"Anchor");
    size_t sprite = indexOf(calls, "drawImage", L"Player1");
    ASSERT_LT(sprite, calls.size());
    EXPECT_LT(rope, ring);
    EXPECT_LT(ring, anchor);
    EXPECT_LT(anchor, sprite);
    EXPECT_EQ(calls[anchor].positions[0], TwoFloats(first.x - 48.0f, first.y - 48.0f));
    // Two lines, player 1's ring, every anchor, two pieces.
    EXPECT_EQ(drawer.count("drawImage"), 2 + 1 + static_cast<int>(state->getAnchors().size()) + 2);

    // The view is undone before the screen texts ("go!" and "paused").
    auto translates = drawer.callsTo("translate");
    ASSERT_EQ(translates.size(), 2u);
    size_t go = indexOf(calls, "drawTextDirect", L"go!");
    size_t pausedText = indexOf(calls, "drawTextDirect", L"paused");
    ASSERT_LT(go, calls.size());
    ASSERT_LT(pausedText, calls.size());
    EXPECT_EQ(calls[go - 1].slot, "scale");
    EXPECT_EQ(calls[go].positions[0], TwoFloats(0.0f, 360.0f + 64.0f));
}

TEST(RaceGame, BesideAnAnchorAPieceIsPulledPushedAndKeptOutAndItsPadFollows)
{
    // Player 1 is put beside the first anchor, level with it or on a 3-4-5
    // line, where no other anchor reaches. Its trigger pulls it by the
    // distance x force x 0.006 along the line; unpulled, it glides on at
    // 0.95 of its speed per update; the anchor pushes it straight out to 76
    // from its centre, keeping its speed. Its pad reads 1 - (distance from
    // where it ends up) / 384 while it pulls. Player 2 holds no trigger: its
    // pad stays 0.
    struct Case
    {
        const char* what;
        float attract, repel; // trigger values
        TwoFloats from;       // from the anchor's centre
        TwoFloats velocity;
        int updates;
        TwoFloats at; // from the anchor's centre
        float velocityAfter;
        bool rope;
        float level;
    };
    const Case cases[] = {
        {"attracting: pulled in", 1, -1, {-100, 0}, {0, 0}, 1, {-99.4f, 0}, 0.6f, true, 1.0f - 99.4f / 384.0f},
        {"a half-pulled attract pulls half as hard", 0, -1, {-100, 0}, {0, 0}, 1, {-99.7f, 0}, 0.3f, true,
         1.0f - 99.7f / 384.0f},
        {"repelling: pushed off", -1, 1, {-100, 0}, {0, 0}, 1, {-100.6f, 0}, -0.6f, true, 1.0f - 100.6f / 384.0f},
        {"both triggers full: no force, silent", 1, 1, {-100, 0}, {0, 0}, 1, {-100, 0}, 0, true, 0.0f},
        {"384 away: out of reach, silent", 1, -1, {-384, 0}, {0, 0}, 1, {-384, 0}, 0, false, 0.0f},
        // 156 + 28.5 = 184.5 is 71.5 from the centre: out by 4.5 to x 180.
        {"gliding in head-on", -1, -1, {-100, 0}, {30, 0}, 1, {-76, 0}, 28.5f, true, 0.0f},
        // Each update it runs in by its speed and is put back at 76; the
        // speed is only damped: 30 x 0.95^4.
        {"pressed against it", -1, -1, {-100, 0}, {30, 0}, 4, {-76, 0}, 24.4351864f, true, 0.0f},
        // 50 from the centre: out by 26 along the line.
        {"set down inside, off the axis", -1, -1, {-30, -40}, {0, 0}, 1, {-45.6f, -60.8f}, 0, true, 0.0f},
        {"exactly 76 away: left alone", -1, -1, {-76, 0}, {0, 0}, 1, {-76, 0}, 0, true, 0.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        FixedRace race(2);
        MatchDriver& driver = race.driver;
        auto& state = race.state;
        const TwoFloats anchor = state->getAnchors()[0];
        ASSERT_EQ(anchor.x, 256.0f);
        const TwoFloats start = anchor + c.from;
        ASSERT_GT(length(state->getAnchors()[1] - start), 384.0f + 20.0f); // out of reach of every place used
        auto& p1 = *state->getPlayers()[0];
        p1.setPosition(start, true);
        p1.velocity = c.velocity;
        driver.triggers(*state, 1, c.attract, c.repel);
        for (int i = 0; i < c.updates; ++i)
            driver.step(*state);

        EXPECT_NEAR(p1.position.x, anchor.x + c.at.x, 1e-4f);
        EXPECT_NEAR(p1.position.y, anchor.y + c.at.y, 1e-4f);
        EXPECT_NEAR(p1.velocity.x, c.velocityAfter, 1e-5f);
        EXPECT_EQ(p1.velocity.y, 0.0f);
        EXPECT_EQ(p1.ropeShown, c.rope);
        EXPECT_FLOAT_EQ(driver.music->lastPadLevel(0), c.level);
        EXPECT_EQ(driver.music->lastPadLevel(1), 0.0f);
    }
}

TEST(RaceGame, ARacersPadSwellsAsItIsDrawnInToAnAnchor)
{
    // Held on through the next updates, the pull draws the racer closer and
    // its pad swells with every one of them.
    FixedRace race(2);
    MatchDriver& driver = race.driver;
    auto& state = race.state;
    const TwoFloats anchor = state->getAnchors()[0];
    state->getPlayers()[0]->setPosition(TwoFloats(anchor.x - 300.0f, anchor.y), true);
    driver.triggers(*state, 1, 1.0f, -1.0f);
    float level = 0.0f;
    for (int i = 0; i < 10; ++i)
    {
        driver.step(*state);
        EXPECT_GT(driver.music->lastPadLevel(0), level) << "update " << i;
        level = driver.music->lastPadLevel(0);
    }
    EXPECT_GT(level, 1.0f - 300.0f / 384.0f);
}
TEST(RaceGame, TheDestructorSilencesEveryPad)
{
    MatchDriver driver(2);
    {
        auto state = driver.make<KelvaraRaceState>();
        driver.music->clear();
    }
    ASSERT_EQ(driver.music->count("setPadLevel"), 4);
    for (int pad = 0; pad < 4; ++pad)
        EXPECT_EQ(driver.music->lastPadLevel(pad), 0.0f);
}

TEST(RaceGame, AWholeRaceOnScriptedInputsEndsWithTheBanner)
{
    ScopedRandomCounter seed(2024);
    MatchDriver driver(3);
    auto state = driver.make<KelvaraRaceState>();
    const auto& players = state->getPlayers();
    // Every piece pushes right with its stick; players 1 and 2 also swing on
    // the anchors: pull towards one ahead, push off one behind. Player 3
    // only walks.
    auto script = [&](int) {
        for (int n = 1; n <= 3; ++n)
        {
            const auto& p = *players[static_cast<size_t>(n - 1)];
            driver.stick(*state, n, 1.0f, -p.position.y / 296.0f);
            if (n == 3)
                continue;
            int a = RopePlayer::nearestAnchor(state->getAnchors(), p.position);
            bool ahead = a >= 0 && state->getAnchors()[static_cast<size_t>(a)].x > p.position.x + 40.0f;
            bool behind = a >= 0 && state->getAnchors()[static_cast<size_t>(a)].x < p.position.x;
            driver.triggers(*state, n, ahead ? 1.0f : -1.0f, behind ? 1.0f : -1.0f);
        }
    };
    int updates = driver.runUntil(*state, [&] { return !state->getBannerText().empty(); }, 6000, script);
    ASSERT_EQ(state->getBannerText(), L"winner!") << "after " << updates << " updates";
    int winner = driver.data->playerScores[0] == 1 ? 0 : (driver.data->playerScores[1] == 1 ? 1 : 2);
    EXPECT_NE(winner, 2) << "the walker should not win";
    EXPECT_EQ(driver.data->playerScores[0] + driver.data->playerScores[1] + driver.data->playerScores[2], 1);
    EXPECT_GT(players[static_cast<size_t>(winner)]->position.x, 10000.0f);
    EXPECT_EQ(driver.music->count("playWinNote"), 1);

    RecordingDrawer drawer;
    state->draw(borrow(drawer), 0.0f);
    EXPECT_TRUE(drawer.drewText(L"winner!"));
    driver.press(*state, L"Action");
    EXPECT_EQ(driver.app.lastChange(), L"TitleScreen");
}
