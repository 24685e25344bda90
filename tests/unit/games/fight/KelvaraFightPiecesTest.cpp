/*
 * Unit tests for the fight game's two pieces, each built alone and stepped by calling update with
 * the 1280 by 720 field. A player takes stick values through analogueInput, is clamped to the
 * field, blinks while protected and draws its lives, and a ball sums the pulls of players that
 * still have lives and damps its speed. Drawing is checked by reading back the calls a
 * RecordingDrawer recorded, picked out by call name.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "src/games/fight/KelvaraFightBall.h"
#include "src/games/fight/KelvaraFightPlayer.h"
#include "support/RecordingDrawer.h"

namespace
{
const TwoFloats area(1280.0f, 720.0f);

// Collects the first name of each drawImage call in call order, so element 0 is the piece's own
// sprite image.
std::vector<std::wstring> imagesDrawn(const KelvaraFight::Player& p)
{
    RecordingDrawer drawer;
    p.draw(drawer);
    std::vector<std::wstring> names;
    for (const DrawerCall& c : drawer.callsTo("drawImage"))
        names.push_back(c.names[0]);
    return names;
}
}

TEST(FightPlayer, HeldInsideTheWholeField)
{
    // sx and sy are stick values: full left-up and right-down clamp to opposite corners, 0.1 falls
    // in the dead zone and moves nothing, and 0.5 down moves 3, from 100 to 103.
    struct Case { float sx, sy; TwoFloats start, end; };
    const Case cases[] = {
        {-1.0f, -1.0f, {4.0f, 3.0f}, {0.0f, 0.0f}},
        {1.0f, 1.0f, {1278.0f, 717.0f}, {1280.0f, 720.0f}},
        {0.1f, 0.1f, {100.0f, 100.0f}, {100.0f, 100.0f}}, // inside the dead zone
        {0.0f, 0.5f, {100.0f, 100.0f}, {100.0f, 103.0f}},
    };
    for (const Case& c : cases)
    {
        KelvaraFight::Player p(c.start, L"Player1");
        p.analogueInput(L"Right", c.sx);
        p.analogueInput(L"Down", c.sy);
        p.update(area);
        EXPECT_EQ(p.position, c.end) << c.sx << " " << c.sy;
    }
}

TEST(FightPlayer, BlinksWhileProtectedAndShowsItsLives)
{
    KelvaraFight::Player p(TwoFloats(128.0f, 128.0f), L"Player3");
    // From the start: protected and blinking in four runs of 15 frames, then
    // unlit and open to hits.
    std::vector<int> lit;
    // 120 protected updates; only the lit ones are recorded, expected as 60 values running from
    // 105 down to 1.
    for (int frame = 120; frame > 0; --frame)
    {
        ASSERT_TRUE(p.isProtected());
        p.update(area);
        if (p.blinkOn())
            lit.push_back(p.protectFrames());
        std::vector<std::wstring> names = imagesDrawn(p);
        // The sprite plus one image per life, so three lives give four images.
        ASSERT_EQ(names.size(), 4u);
        EXPECT_EQ(names[0], p.blinkOn() ? L"Player3Blink" : L"Player3");
    }
    EXPECT_FALSE(p.isProtected());
    EXPECT_FALSE(p.blinkOn());
    ASSERT_EQ(lit.size(), 60u);
    EXPECT_EQ(lit.front(), 105);
    EXPECT_EQ(lit.back(), 1);

    p.hit();
    EXPECT_EQ(p.lives, 2);
    EXPECT_TRUE(p.isProtected());
    RecordingDrawer drawer;
    p.draw(drawer);
    auto images = drawer.callsTo("drawImage");
    ASSERT_EQ(images.size(), 3u);
    // Life icons sit 36 below the piece, the first 28 left of it and each next one 20 further
    // right.
    EXPECT_EQ(images[1].positions[0], TwoFloats(128.0f - 28.0f, 128.0f + 36.0f));
    EXPECT_EQ(images[2].positions[0], TwoFloats(128.0f - 8.0f, 128.0f + 36.0f));

    p.setWinner();
    EXPECT_EQ(imagesDrawn(p), (std::vector<std::wstring>{L"Player3"}));
}

TEST(FightBall, PiecesWithoutLivesPullWithNothing)
{
    auto alive = std::make_shared<KelvaraFight::Player>(TwoFloats(400.0f, 360.0f), L"Player1");
    auto out = std::make_shared<KelvaraFight::Player>(TwoFloats(880.0f, 360.0f), L"Player2");
    alive->analogueInput(L"Attract", 1.0f);
    out->analogueInput(L"Attract", 1.0f);
    out->lives = 0;

    KelvaraFight::Ball ball(TwoFloats(640.0f, 360.0f));
    // The ball is 240 right of the living piece, so its pull is 240 times attract 1.0 times 0.006,
    // giving -1.44 in x.
    ball.update({alive, out}, area);
    // Only the living piece pulls: 240 x 0.006 towards it.
    EXPECT_EQ(ball.force, TwoFloats(-240.0f * 1.0f * 0.006f, 0.0f));

    out->lives = 1;
    KelvaraFight::Ball balanced(TwoFloats(640.0f, 360.0f));
    balanced.velocity = TwoFloats(1.0f, 0.0f);
    balanced.update({alive, out}, area);
    // Both living pieces are 240 away on opposite sides, so the pulls cancel and the velocity only
    // loses 5%.
    EXPECT_EQ(balanced.force, TwoFloats(0.0f, 0.0f));
    EXPECT_EQ(balanced.velocity, TwoFloats(0.95f, 0.0f)); // damped: the pulls cancel
}

TEST(FightBall, HeldInsideTheFieldKeepingItsSpeed)
{
    std::vector<std::shared_ptr<KelvaraFight::Player>> nobody;
    KelvaraFight::Ball ball(TwoFloats(1279.0f, 2.0f));
    ball.velocity = TwoFloats(10.0f, -10.0f);
    ball.update(nobody, area);
    // The step would carry the ball to 1289, -8; it is clamped to the corner 1280, 0 while the
    // velocity keeps its sign and is only damped.
    EXPECT_EQ(ball.position, TwoFloats(1280.0f, 0.0f));
    EXPECT_EQ(ball.velocity, TwoFloats(10.0f * 0.95f, -10.0f * 0.95f));
    EXPECT_EQ(ball.trailPoints.back(), ball.position);
}
