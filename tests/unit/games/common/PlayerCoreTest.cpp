/*
 * Tests the player parts the games share. PlayerBase maps named analogue controls to stick and
 * trigger values, turns the triggers into a force and sends rings on a countdown. It also ages the
 * rings through their tweens and draws rings and life icons. PlayerBlink runs a fixed lit and
 * unlit sequence, and the ball game's Player adds energy, stick movement clamped to the arena and
 * its own sprites. Expected counts for float loops are rebuilt with the same float steps as the
 * code, so exact comparisons match to the update.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "src/games/ball/KelvaraBallPlayer.h"
#include "src/games/common/PlayerBase.h"
#include "src/games/common/PlayerBlink.h"
#include "src/games/common/PlayerRing.h"
#include "support/RecordingDrawer.h"

namespace
{
// The 1280 by 720 drawing area passed to each update.
const TwoFloats area(1280.0f, 720.0f);

// Ageing calls a ring survives, from the tweener's own float steps.
int ringAgeings()
{
    float progress = 0.0f;
    int n = 0;
    while (progress < 1.0f)
    {
        progress = progress + 0.01f * 1.0f;
        if (progress > 1.0f)
            progress = 1.0f;
        ++n;
    }
    return n;
}
}

TEST(PlayerRing, GrowingAndShrinkingRings)
{
    // A true ring starts at 0.05 and grows; a false one starts at 1.0 and shrinks.
    PlayerRing grow(true);
    PlayerRing shrink(false);
    EXPECT_EQ(grow.size, 0.05f);
    EXPECT_EQ(shrink.size, 1.0f);
    grow.tweener.update(1.0f);
    shrink.tweener.update(1.0f);
    EXPECT_GT(grow.size, 0.05f);
    EXPECT_LT(shrink.size, 1.0f);
}

TEST(PlayerCore, TriggersAndSticksFromAnalogueValues)
{
    PlayerBase p(TwoFloats(100.0f, 100.0f), L"Player1");
    struct Case { const wchar_t* control; float value; float stickX, stickY, attract, repel; };
    // Rows run in order on one player, so each row's expectations carry the earlier values. A
    // trigger value v in [-1, 1] becomes attract (v + 1) / 2 or repel -(v + 1) / 2: Repel at 0
    // gives -0.5, and Attract at -1 gives 0. Stick values are taken as given, and control names
    // match only with exact case.
    const Case cases[] = {
        {L"Up", -1.0f, 0.0f, -1.0f, 0.0f, 0.0f},
        {L"Left", 0.5f, 0.5f, -1.0f, 0.0f, 0.0f},
        {L"Attract", 1.0f, 0.5f, -1.0f, 1.0f, 0.0f},
        {L"Repel", 0.0f, 0.5f, -1.0f, 1.0f, -0.5f},
        {L"Attract", -1.0f, 0.5f, -1.0f, 0.0f, -0.5f},
        {L"attract", 1.0f, 0.5f, -1.0f, 0.0f, -0.5f}, // not a control: ignored
    };
    for (const Case& c : cases)
    {
        p.analogueInput(c.control, c.value);
        EXPECT_EQ(p.stickX, c.stickX) << c.control;
        EXPECT_EQ(p.stickY, c.stickY) << c.control;
        EXPECT_EQ(p.attract, c.attract) << c.control;
        EXPECT_EQ(p.repel, c.repel) << c.control;
    }
}

TEST(PlayerCore, HeldTriggerSendsARingAtOnceThenEveryThirtyUpdates)
{
    // Holding Attract from update 1 sends a ring on that update and then every 30 updates, giving
    // 1, 31 and 61 within 70.
    KelvaraBall::Player p(TwoFloats(640.0f, 360.0f), L"Player1", L"LeftTeamIcon");
    p.analogueInput(L"Attract", 1.0f);
    std::vector<int> sentAt;
    size_t sent = 0;
    for (int update = 1; update <= 70; ++update)
    {
        size_t before = p.rings.size();
        p.update(area);
        if (p.rings.size() > before)
        {
            sentAt.push_back(update);
            ++sent;
        }
    }
    EXPECT_EQ(sentAt, (std::vector<int>{1, 31, 61}));
    ASSERT_FALSE(p.rings.empty());
    EXPECT_LT(p.rings.back()->size, 1.0f); // attracting: a closing ring

    PlayerBase pusher(TwoFloats(0.0f, 0.0f), L"Player2");
    pusher.analogueInput(L"Repel", 1.0f);
    // updateForce followed by countDownRing is enough to send the first ring without a full
    // update.
    pusher.updateForce();
    pusher.countDownRing();
    ASSERT_EQ(pusher.rings.size(), 1u);
    EXPECT_EQ(pusher.rings[0]->size, 0.05f); // repelling: a widening ring
}

TEST(PlayerCore, RingIsRemovedTheUpdateAfterItsTweenFinishes)
{
    PlayerBase p(TwoFloats(0.0f, 0.0f), L"Player1");
    p.rings.push_back(std::make_shared<PlayerRing>(true));
    int ageings = ringAgeings();
    // After exactly the counted ageings the ring has finished at size 1 but is still kept; one
    // more call removes it.
    for (int i = 0; i < ageings; ++i)
        p.ageRings();
    ASSERT_EQ(p.rings.size(), 1u);
    EXPECT_EQ(p.rings[0]->size, 1.0f);
    p.ageRings();
    EXPECT_TRUE(p.rings.empty());
}

TEST(PlayerCore, RingsDrawnCentredAndFadingAsTheyWiden)
{
    PlayerBase p(TwoFloats(400.0f, 300.0f), L"Player1");
    p.rings.push_back(std::make_shared<PlayerRing>(true));
    p.rings.push_back(std::make_shared<PlayerRing>(false));
    p.rings[1]->size = 0.5f;
    RecordingDrawer drawer;
    p.drawRings(drawer);
    auto calls = drawer.callsTo("drawImage");
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].names[0], L"Ring");
    // Each ring is shifted by 280 × size each way, so it stays centred on the piece as it scales.
    EXPECT_EQ(calls[0].positions[0], TwoFloats(400.0f - 280.0f * 0.05f, 300.0f - 280.0f * 0.05f));
    EXPECT_EQ(calls[0].positions[1], TwoFloats(0.05f, 0.05f));
    // With b = 1 - size, alpha is 0.5 b / (b + (1 - b) / 3). Size 0.05 gives about 0.491 and size
    // 0.5 gives 0.375, falling to 0 at full size.
    float b = 1.0f - 0.05f;
    EXPECT_EQ(calls[0].alphas[0], 0.5f * b / (b + (1.0f - b) / 3.0f));
    EXPECT_EQ(calls[1].alphas[0], 0.5f * 0.5f / (0.5f + 0.5f / 3.0f));
}

TEST(PlayerCore, LifeIconsUnderThePiece)
{
    PlayerBase p(TwoFloats(100.0f, 100.0f), L"Player1");
    // A count of zero draws nothing and five is capped at three icons. From a piece at (100, 100)
    // they go at x 72, 92 and 112, 20 apart, all at y 136.
    for (int count : {0, 2, 5})
    {
        RecordingDrawer drawer;
        p.drawLifeIcons(drawer, count);
        auto calls = drawer.callsTo("drawImage");
        ASSERT_EQ(calls.size(), static_cast<size_t>(std::min(count, 3)));
        if (count >= 2)
        {
            EXPECT_EQ(calls[0].names[0], L"Life");
            EXPECT_EQ(calls[0].positions[0], TwoFloats(72.0f, 136.0f));
            EXPECT_EQ(calls[1].positions[0], TwoFloats(92.0f, 136.0f));
        }
        if (count >= 3)
        {
            EXPECT_EQ(calls[2].positions[0], TwoFloats(112.0f, 136.0f));
        }
    }
}

TEST(PlayerCore, BlinkShowsFourLitRunsAndEndsUnlit)
{
    PlayerBlink blink;
    blink.start();
    std::vector<int> litFrames;
    // The counter counts down from 105. Runs of 15 lit frames (105 to 91, then from 75) are split
    // by unlit gaps, giving 60 lit frames in all. The last lit frame is 1, and the blink stops
    // unlit.
    while (blink.running())
    {
        blink.update();
        if (blink.on)
            litFrames.push_back(blink.counter);
    }
    ASSERT_EQ(litFrames.size(), 60u);
    EXPECT_EQ(litFrames.front(), 105);
    EXPECT_EQ(litFrames[14], 91);
    EXPECT_EQ(litFrames[15], 75);
    EXPECT_EQ(litFrames.back(), 1);
    EXPECT_FALSE(blink.on);
}

TEST(BallPlayer, EnergyDrainsWhilePullingAndRefillsOnlyAtRest)
{
    // Expected counts from the same float steps.
    int drain = 0;
    for (float e = 1.0f; e > 0.0f; ++drain)
    {
        e -= 0.01f;
        if (e < 0.0f)
            e = 0.0f;
    }
    int refill = 0;
    for (float e = 0.0f; e < 1.0f; ++refill)
    {
        e += 0.005f;
        if (e > 1.0f)
            e = 1.0f;
    }

    KelvaraBall::Player p(TwoFloats(208.0f, 168.0f), L"Player1", L"LeftTeamIcon");
    p.analogueInput(L"Repel", 1.0f);
    for (int i = 0; i < drain - 1; ++i)
        p.update(area);
    EXPECT_GT(p.energy, 0.0f);
    // Force stays full while any energy is left and drops to zero on the update in which energy
    // reaches 0.
    EXPECT_EQ(p.effectiveForce(), -1.0f);
    p.update(area);
    EXPECT_EQ(p.energy, 0.0f);
    EXPECT_EQ(p.effectiveForce(), 0.0f);

    // Still holding: no refill and no more rings.
    size_t rings = p.rings.size();
    // At zero energy the ring countdown stops, and no ring is sent while the trigger is held.
    int countdown = p.ringCountdown;
    for (int i = 0; i < 50; ++i)
        p.update(area);
    EXPECT_EQ(p.energy, 0.0f);
    EXPECT_EQ(p.ringCountdown, countdown);
    EXPECT_LE(p.rings.size(), rings);

    // A trigger value of -1 sets repel to 0, which counts as rest and lets energy refill.
    p.analogueInput(L"Repel", -1.0f);
    for (int i = 0; i < refill - 1; ++i)
        p.update(area);
    EXPECT_LT(p.energy, 1.0f);
    p.update(area);
    EXPECT_EQ(p.energy, 1.0f);

    // A new position refills at once.
    p.energy = 0.25f;
    p.setPosition(TwoFloats(300.0f, 300.0f));
    EXPECT_EQ(p.energy, 1.0f);
}

TEST(BallPlayer, StickMovesOutsideTheDeadZoneAndTheArenaHoldsThePiece)
{
    struct Case { TwoFloats start; float sx, sy; TwoFloats expected; };
    // A stick length inside the dead zone does nothing, and half a stick moves 3 units. x is held
    // at 112 on the left outside the goal band (y 168) and at 52 inside it (y 360), and at 1228 on
    // the right at y 360. y is held at 72 at the top and at h / 2 + 64 = 424 in the pocket. From
    // 115, a full step left would reach 109 but is held at 112.
    const Case cases[] = {
        {{640.0f, 360.0f}, 0.1f, 0.1f, {640.0f, 360.0f}},           // length 0.141: dead zone
        {{640.0f, 360.0f}, 0.5f, 0.0f, {643.0f, 360.0f}},
        {{115.0f, 168.0f}, -1.0f, 0.0f, {112.0f, 168.0f}},          // outside the goal band
        {{55.0f, 360.0f}, -1.0f, 0.0f, {52.0f, 360.0f}},            // inside the band
        {{55.0f, 420.0f}, -1.0f, 1.0f, {52.0f, 424.0f}},            // in the pocket: y to h/2 + 64
        {{55.0f, 424.0f}, 0.0f, 1.0f, {55.0f, 424.0f}},
        {{640.0f, 70.0f}, 0.0f, -1.0f, {640.0f, 72.0f}},
        {{1225.0f, 360.0f}, 1.0f, 0.0f, {1228.0f, 360.0f}},
    };
    for (const Case& c : cases)
    {
        KelvaraBall::Player p(c.start, L"Player2", L"RightTeamIcon");
        p.stickX = c.sx;
        p.stickY = c.sy;
        p.update(area);
        EXPECT_EQ(p.position, c.expected) << c.start.x << "," << c.start.y;
    }
}

TEST(BallPlayer, DrawsSpriteTeamIconAndEnergyBar)
{
    KelvaraBall::Player p(TwoFloats(200.0f, 100.0f), L"Player3", L"LeftTeamIcon");
    p.energy = 0.5f;
    RecordingDrawer drawer;
    p.draw(drawer);
    auto images = drawer.callsTo("drawImage");
    ASSERT_EQ(images.size(), 2u);
    EXPECT_EQ(images[0].names[0], L"Player3");
    // The sprite is drawn 32 up and left of the piece and the team icon at (-16, -14) from it. The
    // energy bar sits 32 left and 40 below, 32 by 12 at half energy, and no bar is drawn at zero
    // energy.
    EXPECT_EQ(images[0].positions[0], TwoFloats(168.0f, 68.0f));
    EXPECT_EQ(images[1].names[0], L"LeftTeamIcon");
    EXPECT_EQ(images[1].positions[0], TwoFloats(184.0f, 86.0f));
    auto bars = drawer.callsTo("fillRect");
    ASSERT_EQ(bars.size(), 1u);
    EXPECT_EQ(bars[0].positions[0], TwoFloats(168.0f, 140.0f));
    EXPECT_EQ(bars[0].positions[1], TwoFloats(32.0f, 12.0f));

    p.energy = 0.0f;
    drawer.clearCalls();
    p.draw(drawer);
    EXPECT_EQ(drawer.count("fillRect"), 0);
}
