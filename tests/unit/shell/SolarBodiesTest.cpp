// The campaign's ships, planets and Sun on their own: the ships' forces,
// damping, rings, key chains and flights; the planets' orbits; the flares.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "src/SolarRecord.h"
#include "src/shell/solar/MetaSolarPlayer.h"
#include "src/shell/solar/Planet.h"
#include "src/shell/solar/Sun.h"
#include "support/RecordingDrawer.h"
#include "support/ScopedRandomCounter.h"
#include "support/TestGeometry.h"

using MetaSolar::Player;

namespace
{
const float twoPi = 6.2831855f;

using Ships = std::vector<std::shared_ptr<Player>>;

std::shared_ptr<Player> shipAt(float x, float y, const wchar_t* sprite = L"Player1")
{
    return std::make_shared<Player>(TwoFloats(x, y), sprite);
}

// Steps of `speed` a tween takes to finish, from the tweener's own float
// steps.
int tweenSteps(float speed)
{
    float progress = 0.0f;
    int n = 0;
    while (progress < 1.0f)
    {
        progress = progress + speed * 1.0f;
        if (progress > 1.0f)
            progress = 1.0f;
        ++n;
    }
    return n;
}
}

// A ship at the origin, others along the x axis pulling (attract fully
// held); the first ship's own trigger as given. Its velocity after one update
// is the force it felt.
TEST(SolarShip, ForceIsCappedAtEightAndReachesJustUnder384)
{
    struct Case
    {
        const char* what;
        float otherX;
        int others;
        bool ownAttract;
        float expectedVelocityX;
    };
    const float justUnder = std::nextafter(384.0f, 0.0f);
    const Case cases[] = {
        // 333.333344 x 0.006 is exactly 2 in single precision; four such
        // terms (two ships, both pulling) make a force of exactly 8.
        {"exactly 8", 333.333344f, 2, true, 8.0f},
        {"just above 8, scaled down", 333.4f, 2, true, 8.0f},
        {"below 8", 300.0f, 2, true, ((300.0f * 0.006f + 300.0f * 0.006f) + 300.0f * 0.006f) + 300.0f * 0.006f},
        {"384 away is out of range", 384.0f, 1, false, 0.0f},
        {"just under 384 pulls", justUnder, 1, false, justUnder * 1.0f * 0.006f},
    };
    for (const Case& c : cases)
    {
        Ships ships{shipAt(0.0f, 0.0f)};
        if (c.ownAttract)
            ships[0]->analogueInput(L"Attract", 1.0f);
        for (int i = 0; i < c.others; ++i)
        {
            ships.push_back(shipAt(c.otherX, 0.0f, L"Player2"));
            ships.back()->analogueInput(L"Attract", 1.0f);
        }
        ships[0]->update(ships);
        EXPECT_EQ(ships[0]->velocity.x, c.expectedVelocityX) << c.what;
        EXPECT_EQ(ships[0]->velocity.y, 0.0f) << c.what;
        EXPECT_EQ(ships[0]->position.x, c.expectedVelocityX) << c.what;
    }
    // The just-above case really did exceed 8 before the cap.
    EXPECT_GT(((333.4f * 0.006f + 333.4f * 0.006f) + 333.4f * 0.006f) + 333.4f * 0.006f, 8.0f);
}

TEST(SolarShip, GlidesToAStopOnlyWhileNothingPullsIt)
{
    struct Case
    {
        const char* what;
        std::vector<TwoFloats> pullers; // ships attracting fully
        float expectedVelocityX;
    };
    const Case cases[] = {
        {"nothing pulls: damped", {}, 10.0f * 0.95f},
        {"pulled: not damped", {{100.0f, 0.0f}}, 10.0f + 100.0f * 1.0f * 0.006f},
        // Equal pulls from both sides cancel exactly, so the ship is damped
        // although two ships pull it.
        {"pulls that cancel: damped", {{100.0f, 0.0f}, {-100.0f, 0.0f}}, 10.0f * 0.95f},
    };
    for (const Case& c : cases)
    {
        Ships ships{shipAt(0.0f, 0.0f)};
        ships[0]->velocity = TwoFloats(10.0f, 0.0f);
        for (const TwoFloats& p : c.pullers)
        {
            ships.push_back(shipAt(p.x, p.y, L"Player2"));
            ships.back()->analogueInput(L"Attract", 1.0f);
        }
        ships[0]->update(ships);
        EXPECT_EQ(ships[0]->velocity.x, c.expectedVelocityX) << c.what;
        EXPECT_EQ(ships[0]->position.x, c.expectedVelocityX) << c.what;
    }
}

TEST(SolarShip, RepellingPushesOthersAwayAndIsPushedBack)
{
    Ships ships{shipAt(0.0f, 0.0f), shipAt(200.0f, 0.0f, L"Player2")};
    ships[0]->analogueInput(L"Repel", 1.0f);
    for (const auto& s : ships)
        s->update(ships);
    // The repeller's own term drives it away from the other; the other is
    // pushed away by the repeller's pull.
    EXPECT_LT(ships[0]->velocity.x, 0.0f);
    EXPECT_GT(ships[1]->velocity.x, 0.0f);

    // Both triggers fully held: no pull of its own, no rings, the other
    // ship untouched.
    Ships idle{shipAt(0.0f, 0.0f), shipAt(200.0f, 0.0f, L"Player2")};
    idle[0]->analogueInput(L"Attract", 1.0f);
    idle[0]->analogueInput(L"Repel", 1.0f);
    for (int i = 0; i < 40; ++i)
        for (const auto& s : idle)
            s->update(idle);
    EXPECT_TRUE(idle[0]->rings.empty());
    EXPECT_EQ(idle[1]->position, TwoFloats(200.0f, 0.0f));
}

TEST(SolarShip, RingsWhileATriggerIsHeld)
{
    Ships ships{shipAt(0.0f, 0.0f)};
    Player& ship = *ships[0];
    ship.analogueInput(L"Attract", 1.0f);
    ship.update(ships);
    ASSERT_EQ(ship.rings.size(), 1u); // at once after the trigger rose
    EXPECT_EQ(ship.rings[0]->tweener.to, 0.05f); // attracting: it closes in
    for (int i = 0; i < 29; ++i)
        ship.update(ships);
    EXPECT_EQ(ship.rings.size(), 1u);
    ship.update(ships);
    EXPECT_EQ(ship.rings.size(), 2u); // every 30 updates

    Ships other{shipAt(0.0f, 0.0f)};
    Player& repeller = *other[0];
    repeller.analogueInput(L"Repel", 1.0f);
    repeller.update(other);
    ASSERT_EQ(repeller.rings.size(), 1u);
    EXPECT_EQ(repeller.rings[0]->tweener.to, 1.0f); // repelling: it widens
    // A ring ages in the update that sends it; it finishes on its last step
    // and is removed by the next update.
    repeller.analogueInput(L"Repel", -1.0f);
    for (int i = 1; i < tweenSteps(0.01f); ++i)
        repeller.update(other);
    EXPECT_EQ(repeller.rings.size(), 1u);
    repeller.update(other);
    EXPECT_TRUE(repeller.rings.empty());
}

TEST(SolarShip, KeysTrailInAChainAndLeaveFromItsEnd)
{
    ScopedRandomCounter counter(4242);
    Ships ships{shipAt(100.0f, 100.0f)};
    Player& ship = *ships[0];
    ship.setKeyCount(3);
    ASSERT_EQ(ship.getKeyCount(), 3);
    for (const TwoFloats& key : ship.keys)
        EXPECT_EQ(key, ship.position); // added on top of the ship

    // The first update throws each key 64 from its anchor.
    ship.update(ships);
    EXPECT_NEAR(distance(ship.keys[0], ship.position), 64.0f, 1e-3f);
    EXPECT_NEAR(distance(ship.keys[1], ship.keys[0]), 64.0f, 1e-3f);
    EXPECT_NEAR(distance(ship.keys[2], ship.keys[1]), 64.0f, 1e-3f);

    // Flying right, the chain straightens out behind the ship (laid out
    // from where the ship stood before its last move of 4).
    ship.analogueInput(L"Right", 1.0f);
    for (int i = 0; i < 200; ++i)
        ship.update(ships);
    EXPECT_NEAR(ship.keys[0].x, ship.position.x - 4.0f - 64.0f, 0.5f);
    EXPECT_NEAR(ship.keys[2].x, ship.position.x - 4.0f - 192.0f, 0.5f);
    EXPECT_NEAR(ship.keys[2].y, ship.position.y, 0.5f);

    // A spent key goes from the end; a new one starts on the last.
    const TwoFloats first = ship.keys[0];
    ship.setKeyCount(1);
    ASSERT_EQ(ship.getKeyCount(), 1);
    EXPECT_EQ(ship.keys[0], first);
    ship.setKeyCount(2);
    EXPECT_EQ(ship.keys[1], first);
    ship.setKeyCount(-1);
    EXPECT_EQ(ship.getKeyCount(), 0);
}

TEST(SolarShip, SetPositionWithResetStopsTheShipButKeepsItsTriggersAndRings)
{
    Ships ships{shipAt(0.0f, 0.0f)};
    Player& ship = *ships[0];
    ship.analogueInput(L"Attract", 1.0f);
    ship.analogueInput(L"Up", -1.0f);
    ship.velocity = TwoFloats(3.0f, 4.0f);
    ship.update(ships);
    ship.setKeyCount(1);
    ship.update(ships); // the key thrown out from the ship
    const int countdown = ship.ringCountdown;

    ship.setPosition(TwoFloats(1000.0f, 0.0f), true);
    EXPECT_EQ(ship.position, TwoFloats(1000.0f, 0.0f));
    EXPECT_EQ(ship.velocity, TwoFloats(0.0f, 0.0f));
    EXPECT_EQ(ship.force, TwoFloats(0.0f, 0.0f));
    EXPECT_EQ(ship.stickX, 0.0f);
    EXPECT_EQ(ship.stickY, 0.0f);
    EXPECT_EQ(ship.attract, 1.0f);
    EXPECT_EQ(ship.rings.size(), 1u);
    EXPECT_EQ(ship.ringCountdown, countdown);
    // The key laid out 64 from the new place, towards where it was.
    EXPECT_NEAR(distance(ship.keys[0], ship.position), 64.0f, 1e-3f);
    EXPECT_LT(ship.keys[0].x, 1000.0f);

    // Without reset only the place changes.
    ship.velocity = TwoFloats(1.0f, 2.0f);
    ship.setPosition(TwoFloats(0.0f, 0.0f), false);
    EXPECT_EQ(ship.velocity, TwoFloats(1.0f, 2.0f));

    // A key lying on the ship stays there until the next update.
    Player fresh(TwoFloats(5.0f, 5.0f), L"Player1");
    fresh.setKeyCount(2);
    fresh.setPosition(TwoFloats(5.0f, 5.0f), true);
    EXPECT_EQ(fresh.keys[0], TwoFloats(5.0f, 5.0f));
    EXPECT_EQ(fresh.keys[1], TwoFloats(5.0f, 5.0f));
}

TEST(SolarShip, AFlightIgnoresSticksAndForcesUntilItArrives)
{
    Ships ships{shipAt(0.0f, 0.0f), shipAt(50.0f, 0.0f, L"Player2")};
    Player& ship = *ships[0];
    ships[1]->analogueInput(L"Attract", 1.0f); // would pull the ship
    ship.analogueInput(L"Repel", 1.0f);
    ship.update(ships);
    ASSERT_EQ(ship.rings.size(), 1u);
    const float ringSize = ship.rings[0]->size;

    const TwoFloats start = ship.position;
    const TwoFloats target(1000.0f, -500.0f);
    ship.flyTo(target);
    EXPECT_TRUE(ship.isFlying());
    int updates = 0;
    while (ship.isFlying() && updates < 100)
    {
        ship.analogueInput(L"Down", 1.0f); // stored, not used during the flight
        ship.update(ships);
        ++updates;
        // On the straight line from start to target.
        const float t = (ship.position.x - start.x) / (target.x - start.x);
        EXPECT_NEAR(ship.position.y, start.y + t * (target.y - start.y), 1e-2f);
    }
    EXPECT_EQ(updates, tweenSteps(0.02f));
    EXPECT_NEAR(ship.position.x, target.x, 1e-3f);
    EXPECT_NEAR(ship.position.y, target.y, 1e-3f);
    EXPECT_EQ(ship.rings.size(), 1u);
    EXPECT_EQ(ship.rings[0]->size, ringSize); // the rings waited too
    EXPECT_EQ(ship.stickY, 1.0f);

    // Arrived, the stick steers again.
    const TwoFloats arrived = ship.position;
    ship.update(ships);
    EXPECT_EQ(ship.position.y, arrived.y + (ship.velocity.y + 4.0f));
}

TEST(SolarShip, DrawsRingsTheShipAndItsKeys)
{
    Ships ships{shipAt(100.0f, 200.0f, L"Player3")};
    Player& ship = *ships[0];
    ship.analogueInput(L"Repel", 1.0f);
    ship.setKeyCount(1);
    ship.update(ships);
    RecordingDrawer drawer;
    ship.drawRings(drawer);
    ship.draw(drawer);
    auto images = drawer.callsTo("drawImage");
    ASSERT_EQ(images.size(), 3u);
    const float size = ship.rings[0]->size;
    const float b = 1.0f - size;
    EXPECT_EQ(images[0].names[0], L"Ring");
    EXPECT_EQ(images[0].positions[0], TwoFloats(ship.position.x - 280.0f * size, ship.position.y - 280.0f * size));
    EXPECT_EQ(images[0].positions[1], TwoFloats(size, size));
    EXPECT_FLOAT_EQ(images[0].alphas[0], 0.5f * b / (b + (1.0f - b) * 0.33333337f));
    EXPECT_EQ(images[1].names[0], L"Player3");
    EXPECT_EQ(images[1].positions[0], TwoFloats(ship.position.x - 32.0f, ship.position.y - 32.0f));
    EXPECT_EQ(images[2].names[0], L"Key");
    EXPECT_EQ(images[2].positions[0], TwoFloats(ship.keys[0].x - 16.0f, ship.keys[0].y - 16.0f));
}

TEST(SolarPlanet, CirclesOnItsOrbitAndDrawsAClosedLine)
{
    ScopedRandomCounter counter(77);
    Planet planet(640.0f, 55.5f, L"Planet01", L"KelvaraRaceState");
    EXPECT_GE(planet.angle, 0.0f);
    EXPECT_LE(planet.angle, twoPi);
    EXPECT_GE(planet.angularSpeed, 0.0005f);
    EXPECT_LE(planet.angularSpeed, 0.0015f);
    EXPECT_NEAR(std::sqrt(planet.position.x * planet.position.x + planet.position.y * planet.position.y), 640.0f, 1e-2f);

    ASSERT_EQ(planet.orbitPoints.size(), 130u);
    EXPECT_NEAR(planet.orbitPoints[0].y, 640.0f, 1e-3f); // angle 0 points down
    EXPECT_NEAR(planet.orbitPoints[32].x, 640.0f, 1e-3f);
    EXPECT_EQ(planet.orbitPoints[128], planet.orbitPoints[0]);
    const TwoFloats p0 = planet.orbitPoints[0];
    const TwoFloats p1 = planet.orbitPoints[1];
    EXPECT_EQ(planet.orbitPoints[129], p0 + 0.01f * (p1 - p0));
    EXPECT_EQ(planet.orbitWidths, std::vector<float>(130, 8.0f));
    EXPECT_EQ(planet.orbitAlphas, std::vector<float>(130, 0.5f));

    // Past a full turn it carries on from just above 0.
    planet.angle = 6.283f;
    planet.setAngularSpeed(0.001f);
    planet.update();
    EXPECT_FLOAT_EQ(planet.angle, 6.283f + 0.001f - twoPi);
    EXPECT_GT(planet.angle, 0.0f);
    EXPECT_FLOAT_EQ(planet.position.x, 640.0f * std::sin(planet.angle));
    EXPECT_FLOAT_EQ(planet.position.y, 640.0f * std::cos(planet.angle));

    RecordingDrawer drawer;
    planet.drawOrbit(drawer);
    planet.draw(drawer);
    ASSERT_EQ(drawer.calls.size(), 2u);
    EXPECT_EQ(drawer.calls[0].slot, "drawConnectedLines");
    EXPECT_EQ(drawer.calls[0].names[0], L"TrailLine");
    EXPECT_EQ(drawer.calls[0].positions.size(), 130u);
    EXPECT_EQ(drawer.calls[1].names[0], L"Planet01");
    EXPECT_EQ(drawer.calls[1].positions[0], TwoFloats(planet.position.x - 110.0f, planet.position.y - 110.0f));
}

TEST(SolarPlanet, RestoredWhereItsRecordSaysWithTheAngleOfThatPlace)
{
    Planet planet(896.0f, 77.0f, L"Planet02", L"KelvaraSumoState");
    const SolarRecord record(TwoFloats(-600.0f, -665.5f), 77.0f, L"Planet02", L"KelvaraSumoState", 0.0012f);
    planet.restore(record);
    planet.setAngularSpeed(record.angularSpeed);
    EXPECT_EQ(planet.position, record.position);
    EXPECT_EQ(planet.angle, std::atan2(-600.0f, -665.5f));
    EXPECT_EQ(planet.angularSpeed, 0.0012f);
    // It turns on from there.
    planet.update();
    EXPECT_FLOAT_EQ(planet.position.x, 896.0f * std::sin(std::atan2(-600.0f, -665.5f) + 0.0012f));
}

TEST(SolarSun, FlaresTurnBothWaysAndWrap)
{
    ScopedRandomCounter counter(9);
    Sun sun;
    ASSERT_EQ(sun.flares.size(), 24u);
    for (size_t k = 0; k < sun.flares.size(); ++k)
    {
        const Sun::Flare& f = sun.flares[k];
        EXPECT_EQ(f.angle, static_cast<float>(k) * 3.14159265f / 6.0f) << k;
        EXPECT_EQ(f.direction, k % 2 == 0 ? -1.0f : 1.0f) << k;
        EXPECT_GE(f.scale, 0.9f);
        EXPECT_LE(f.scale, 1.0f);
        EXPECT_GE(f.speed, 0.001f);
        EXPECT_LE(f.speed, 0.006f);
    }
    const float speed0 = sun.flares[0].speed;
    const float start13 = sun.flares[13].angle;
    EXPECT_GT(start13, twoPi);
    sun.update();
    // Flare 0 turns backwards from 0 to just below a full turn; flare 13
    // comes back into range.
    EXPECT_FLOAT_EQ(sun.flares[0].angle, -speed0 + twoPi);
    EXPECT_FLOAT_EQ(sun.flares[13].angle, start13 + sun.flares[13].speed - twoPi);

    RecordingDrawer drawer;
    sun.draw(drawer, true);
    auto images = drawer.callsTo("drawImage");
    ASSERT_EQ(images.size(), 26u);
    const Sun::Flare& f = sun.flares[5];
    EXPECT_EQ(images[5].names[0], L"SunBack");
    EXPECT_EQ(images[5].positions[0], TwoFloats(52.0f * std::sin(f.angle) - 32.5f * f.scale,
                                                52.0f * std::cos(f.angle) - 32.5f * f.scale));
    EXPECT_EQ(images[5].positions[1], TwoFloats(f.scale, f.scale));
    EXPECT_EQ(images[24].names[0], L"SunMain");
    EXPECT_EQ(images[24].positions[0], TwoFloats(-77.5f, -77.5f));
    EXPECT_EQ(images[25].names[0], L"Trophy");
    EXPECT_EQ(images[25].positions[0], TwoFloats(-39.0f, -41.0f));

    RecordingDrawer won;
    sun.draw(won, false);
    EXPECT_EQ(won.count("drawImage"), 25);
}
