// The campaign state headless: the system it builds or restores, the
// barriers and the Sun, entering a planet, pausing and quitting, the camera
// and the picture.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "src/shell/GameCatalogue.h"
#include "src/shell/solar/MetaSolarState.h"
#include "support/MatchDriver.h"
#include "support/RecordingDrawer.h"
#include "support/ScopedRandomCounter.h"
#include "support/TestGeometry.h"

using MetaSolar::Player;

namespace
{
const float orbits[7] = {448.0f, 640.0f, 896.0f, 1216.0f, 1536.0f, 1856.0f, 2176.0f};

struct SpriteSize
{
    const wchar_t* name;
    float size;
};
const SpriteSize spriteSizes[7] = {{L"Planet00", 39.5f}, {L"Planet01", 55.5f}, {L"Planet02", 77.0f},
                                   {L"Planet03", 45.5f}, {L"Planet04", 33.0f}, {L"Planet05", 51.0f},
                                   {L"Planet06", 55.0f}};

// Updates from the first fade step to the one that completes the fade, from
// the same float steps.
int fadeUpdates()
{
    float fade = 0.02f;
    int n = 0;
    while (!(fade >= 1.0f))
    {
        fade += 0.02f;
        ++n;
    }
    return n;
}

// A campaign as the selector starts it, for this many players.
class Campaign
{
public:
    explicit Campaign(int players, int barriers = 3) : driver(players)
    {
        driver.data->clearSolarRecords();
        driver.data->sunBarriers = barriers;
    }

    MetaSolarState& start()
    {
        state.reset();
        state = driver.make<MetaSolarState>();
        return *state;
    }

    Player& ship(size_t i) { return *state->getPlayers()[i]; }
    Planet& planet(size_t i) { return *state->getPlanets()[i]; }

    void put(size_t i, const TwoFloats& at, const TwoFloats& velocity = TwoFloats(0.0f, 0.0f))
    {
        ship(i).position = at;
        ship(i).velocity = velocity;
    }
    // Every other ship far outside the system, apart from one another.
    void parkAllBut(size_t keep)
    {
        for (size_t i = 0; i < state->getPlayers().size(); ++i)
            if (i != keep)
                put(i, TwoFloats(8000.0f + 1000.0f * static_cast<float>(i), 8000.0f));
    }
    void step() { driver.step(*state); }
    void press(const std::wstring& action) { driver.press(*state, action); }
    // Touches planet index p with ship 0 and takes the update that starts
    // the entry.
    void enter(size_t p)
    {
        parkAllBut(0);
        put(0, planet(p).position);
        step();
        ASSERT_GT(state->getFade(), 0.0f);
    }
    void draw(RecordingDrawer& drawer)
    {
        state->draw(std::shared_ptr<Drawer>(&drawer, [](Drawer*) {}), 0.0f);
    }

    MatchDriver driver;
    std::unique_ptr<MetaSolarState> state;
};
}

TEST(MetaSolarSetUp, PlanetsOnTheirOrbitsAndShipsOnTheirMeetingCircle)
{
    struct Case
    {
        int players;
        size_t planets;
        float meeting;
    };
    const Case cases[] = {{2, 7, 2336.0f}, {3, 6, 2016.0f}, {4, 7, 2336.0f}};
    for (const Case& c : cases)
    {
        Campaign campaign(c.players);
        for (int i = 0; i < 4; ++i)
            campaign.driver.data->playerScores[i] = i; // keys carried over
        MetaSolarState& state = campaign.start();

        ASSERT_EQ(state.getPlanets().size(), c.planets) << c.players;
        std::vector<std::wstring> games;
        std::set<std::wstring> sprites;
        for (size_t k = 0; k < c.planets; ++k)
        {
            const Planet& p = campaign.planet(k);
            EXPECT_EQ(p.orbitRadius, orbits[k]);
            EXPECT_NEAR(length(p.position), orbits[k], 1e-2f);
            games.push_back(p.gameState);
            sprites.insert(p.imageName);
            const SpriteSize* match = std::find_if(std::begin(spriteSizes), std::end(spriteSizes),
                                                   [&](const SpriteSize& s) { return p.imageName == s.name; });
            ASSERT_NE(match, std::end(spriteSizes)) << p.imageName;
            EXPECT_EQ(p.size, match->size) << p.imageName;
        }
        EXPECT_EQ(sprites.size(), c.planets); // no sprite twice
        std::vector<std::wstring> expectedGames = GameCatalogue::gameStates();
        if (c.players == 3)
            expectedGames.erase(std::find(expectedGames.begin(), expectedGames.end(), L"KelvaraBallState"));
        std::sort(games.begin(), games.end());
        std::sort(expectedGames.begin(), expectedGames.end());
        EXPECT_EQ(games, expectedGames) << c.players; // every game on exactly one planet

        // Ship i at angle i/n of a full turn round the meeting point, the
        // first straight below it.
        ASSERT_EQ(state.getPlayers().size(), static_cast<size_t>(c.players));
        const TwoFloats centre = campaign.ship(0).position - TwoFloats(0.0f, 64.0f);
        EXPECT_NEAR(length(centre), c.meeting, 1e-2f) << c.players;
        for (int i = 0; i < c.players; ++i)
        {
            const float b = static_cast<float>(i) / static_cast<float>(c.players) * 6.2831855f;
            const Player& ship = campaign.ship(static_cast<size_t>(i));
            EXPECT_NEAR(ship.position.x, centre.x + 64.0f * std::sin(b), 1e-2f);
            EXPECT_NEAR(ship.position.y, centre.y + 64.0f * std::cos(b), 1e-2f);
            EXPECT_EQ(ship.spriteName, L"Player" + std::to_wstring(i + 1));
            EXPECT_EQ(ship.getKeyCount(), i);
            EXPECT_EQ(ship.velocity, TwoFloats(0.0f, 0.0f));
        }

        // The first frame shows the Sun in the middle at scale 1.
        const ViewFitting::View view = state.getView();
        EXPECT_EQ(view.origin, TwoFloats(-640.0f, -360.0f));
        EXPECT_EQ(view.scale, 1.0f);
        EXPECT_EQ(campaign.driver.data->returnState, L"MetaSolarState");
        EXPECT_EQ(campaign.driver.data->ballGameDuration, 119.99f);
        EXPECT_EQ(state.getBarriers(), 3);
        EXPECT_EQ(state.getWinner(), -1);
        EXPECT_EQ(state.getFade(), 0.0f);
        EXPECT_FALSE(state.isPaused());
        EXPECT_EQ(state.getName(), L"MetaSolarState");
    }
}

TEST(MetaSolarSetUp, ThePlayerCountIsKeptWithinTwoToFour)
{
    const int asked[] = {0, 1, 5, 9};
    const size_t ships[] = {2, 2, 4, 4};
    for (int i = 0; i < 4; ++i)
    {
        Campaign campaign(asked[i]);
        MetaSolarState& state = campaign.start();
        EXPECT_EQ(state.getPlayers().size(), ships[i]) << asked[i];
        EXPECT_EQ(state.getPlanets().size(), 7u);
    }
}

TEST(MetaSolarSetUp, SavedPlanetsComeBackExactlyWithTheShipsRoundTheReturnPoint)
{
    Campaign campaign(3);
    KelvaraGlobalData& data = *campaign.driver.data;
    const wchar_t* games[6] = {L"KelvaraSwarmState", L"KelvaraFightState", L"KelvaraCollectState",
                               L"KelvaraRaceState", L"KelvaraScrambleState", L"KelvaraSumoState"};
    for (int k = 0; k < 6; ++k)
    {
        const float a = 0.7f * static_cast<float>(k) - 1.9f; // negative angles too
        data.addSolarRecord(TwoFloats(orbits[k] * std::sin(a), orbits[k] * std::cos(a)), spriteSizes[k].size,
                            spriteSizes[k].name, games[k], 0.0006f + 0.0001f * static_cast<float>(k));
    }
    data.solarReturnPosition = TwoFloats(1234.5f, -987.25f);
    MetaSolarState& state = campaign.start();

    ASSERT_EQ(state.getPlanets().size(), 6u);
    for (size_t k = 0; k < 6; ++k)
    {
        const SolarRecord& r = data.solarRecords[k];
        const Planet& p = campaign.planet(k);
        EXPECT_EQ(p.position, r.position) << k;
        EXPECT_EQ(p.angle, std::atan2(r.position.x, r.position.y)) << k;
        EXPECT_EQ(p.angularSpeed, r.angularSpeed) << k;
        EXPECT_EQ(p.orbitRadius, orbits[k]) << k; // the k-th record on the k-th orbit
        EXPECT_EQ(p.size, r.size);
        EXPECT_EQ(p.imageName, r.imageName);
        EXPECT_EQ(p.gameState, r.gameState);
    }
    for (size_t i = 0; i < 3; ++i)
    {
        const float b = static_cast<float>(i) / 3.0f * 6.2831855f;
        const Player& ship = campaign.ship(i);
        EXPECT_NEAR(ship.position.x, 1234.5f + 160.0f * std::sin(b), 1e-3f);
        EXPECT_NEAR(ship.position.y, -987.25f + 160.0f * std::cos(b), 1e-3f);
    }
    EXPECT_EQ(campaign.ship(0).position, TwoFloats(1234.5f, -987.25f + 160.0f));
}

// Records of another system (one per planet of a campaign for another
// number of players, or cut short) are not read: the system is built afresh,
// meeting point included.
TEST(MetaSolarSetUp, SavedPlanetsOfAnotherCountAreNotUsed)
{
    struct Case
    {
        int players;
        int records;
    };
    const Case cases[] = {{2, 3}, {2, 6}, {3, 7}, {4, 8}};
    for (const Case& c : cases)
    {
        Campaign campaign(c.players);
        KelvaraGlobalData& data = *campaign.driver.data;
        for (int k = 0; k < c.records; ++k)
            data.addSolarRecord(TwoFloats(10.0f, 20.0f), 500.0f, L"Planet00", L"NotAGame", 0.5f);
        data.solarReturnPosition = TwoFloats(10.0f, 20.0f);
        MetaSolarState& state = campaign.start();

        const size_t planets = c.players == 3 ? 6 : 7;
        ASSERT_EQ(state.getPlanets().size(), planets);
        for (size_t k = 0; k < planets; ++k)
        {
            const Planet& p = campaign.planet(k);
            EXPECT_NEAR(length(p.position), orbits[k], 1e-2f) << c.records;
            EXPECT_NE(p.gameState, L"NotAGame");
            EXPECT_LT(p.angularSpeed, 0.0016f);
        }
        const TwoFloats centre = campaign.ship(0).position - TwoFloats(0.0f, 64.0f);
        EXPECT_NEAR(length(centre), c.players == 3 ? 2016.0f : 2336.0f, 1e-2f) << c.records;
        EXPECT_NEAR(distance(campaign.ship(1).position, centre), 64.0f, 1e-3f);
        // Nothing was written back.
        EXPECT_EQ(data.solarRecords.size(), static_cast<size_t>(c.records));
    }
}

// A ship without a key inside the outermost closed barrier is put back on
// it, at its radius + 32 from the Sun, and keeps its velocity to slide
// round; from the Sun's exact centre it is put straight below.
TEST(MetaSolarBarriers, AKeylessShipIsHeldOutsideTheBarrierInForce)
{
    struct Case
    {
        int barriers;
        float held; // radius + 32
        TwoFloats start;
        TwoFloats velocity;
    };
    const Case cases[] = {
        {3, 332.0f, {0.0f, 250.0f}, {3.0f, -2.0f}},
        {2, 267.0f, {-100.0f, 150.0f}, {3.0f, -2.0f}},
        {1, 198.0f, {0.0f, -150.0f}, {-1.0f, 2.5f}},
        {3, 332.0f, {0.0f, 0.0f}, {0.0f, 0.0f}},
        {1, 198.0f, {0.0f, 0.0f}, {0.0f, 0.0f}},
    };
    for (const Case& c : cases)
    {
        Campaign campaign(2, c.barriers);
        MetaSolarState& state = campaign.start();
        campaign.parkAllBut(0);
        campaign.put(0, c.start, c.velocity);
        campaign.step();

        // Nothing pulls it, so it glides: its velocity is damped, then it
        // moves.
        const Player& ship = campaign.ship(0);
        const TwoFloats velocity = 0.95f * c.velocity;
        const TwoFloats moved = c.start + velocity;
        if (moved == TwoFloats(0.0f, 0.0f))
        {
            EXPECT_EQ(ship.position, TwoFloats(0.0f, c.held)) << c.barriers;
        }
        else
        {
            EXPECT_NEAR(length(ship.position), c.held, 1e-3f) << c.barriers;
            // On the line from the Sun through where it moved to.
            EXPECT_NEAR(ship.position.x * moved.y - ship.position.y * moved.x, 0.0f, 1e-2f);
            EXPECT_GT(ship.position.x * moved.x + ship.position.y * moved.y, 0.0f);
        }
        EXPECT_EQ(ship.velocity, velocity); // kept through the push
        EXPECT_EQ(state.getBarriers(), c.barriers);
        EXPECT_EQ(campaign.driver.data->sunBarriers, c.barriers);
        EXPECT_EQ(state.getWinner(), -1);
        EXPECT_EQ(campaign.driver.music->count("playEventNote"), 0);

        // It slides round the barrier, never inside it.
        const TwoFloats first = ship.position;
        for (int i = 0; i < 60; ++i)
        {
            campaign.step();
            ASSERT_GE(length(ship.position), c.held - 1e-3f);
        }
        if (c.velocity != TwoFloats(0.0f, 0.0f))
        {
            EXPECT_GT(distance(ship.position, first), 10.0f);
        }
        EXPECT_EQ(state.getBarriers(), c.barriers);
    }
}

TEST(MetaSolarBarriers, PushOutFromTheCentreGoesStraightDown)
{
    Player ship(TwoFloats(0.0f, 0.0f), L"Player1");
    EXPECT_EQ(MetaSolarState::pushOutOfBarrier(ship, 32.0f, TwoFloats(0.0f, 0.0f), 300.0f), TwoFloats(0.0f, 332.0f));
    Player off(TwoFloats(50.0f, 50.0f), L"Player1");
    EXPECT_EQ(MetaSolarState::pushOutOfBarrier(off, 32.0f, TwoFloats(50.0f, 50.0f), 100.0f), TwoFloats(50.0f, 182.0f));
    Player side(TwoFloats(-10.0f, 0.0f), L"Player1");
    EXPECT_EQ(MetaSolarState::pushOutOfBarrier(side, 32.0f, TwoFloats(0.0f, 0.0f), 166.0f), TwoFloats(-198.0f, 0.0f));
}

TEST(MetaSolarBarriers, ABarrierSpendsTheKeyOfTheShipThatReachesIt)
{
    Campaign campaign(2);
    KelvaraGlobalData& data = *campaign.driver.data;
    data.playerScores[0] = 1;
    data.playerScores[1] = 3;
    MetaSolarState& state = campaign.start();
    campaign.parkAllBut(0);
    campaign.put(0, TwoFloats(0.0f, 300.0f)); // inside 332, outside 267
    campaign.step();

    EXPECT_EQ(state.getBarriers(), 2);
    EXPECT_EQ(data.sunBarriers, 2);
    EXPECT_EQ(data.playerScores[0], 0);
    EXPECT_EQ(data.playerScores[1], 3); // the other ship carries more, but did not reach it
    EXPECT_EQ(campaign.ship(0).getKeyCount(), 0);
    EXPECT_EQ(campaign.ship(1).getKeyCount(), 3);
    EXPECT_EQ(campaign.driver.music->count("playEventNote"), 1);
    EXPECT_EQ(campaign.ship(0).position, TwoFloats(0.0f, 300.0f)); // it went through

    // Now keyless, it is held by the next barrier.
    campaign.put(0, TwoFloats(0.0f, 250.0f));
    campaign.step();
    EXPECT_NEAR(length(campaign.ship(0).position), 267.0f, 1e-3f);
    EXPECT_EQ(state.getBarriers(), 2);

    // Spending takes the key from the end of the chain.
    Campaign chain(2);
    chain.driver.data->playerScores[0] = 2;
    chain.start();
    chain.parkAllBut(0);
    chain.put(0, TwoFloats(0.0f, 300.0f));
    chain.step();
    ASSERT_EQ(chain.ship(0).getKeyCount(), 1);
    EXPECT_NEAR(distance(chain.ship(0).keys[0], chain.ship(0).position), 64.0f, 1e-3f);
}

TEST(MetaSolarBarriers, ShipsOpenOneBarrierEachPerUpdateInListOrder)
{
    // Two ships with a key each inside 332 and 267: the first opens the
    // outermost, the second meets the next one in the same update.
    Campaign pair(2);
    pair.driver.data->playerScores[0] = 1;
    pair.driver.data->playerScores[1] = 1;
    MetaSolarState& state = pair.start();
    pair.put(0, TwoFloats(0.0f, 250.0f));
    pair.put(1, TwoFloats(0.0f, -250.0f));
    pair.step();
    EXPECT_EQ(state.getBarriers(), 1);
    EXPECT_EQ(pair.driver.data->playerScores[0], 0);
    EXPECT_EQ(pair.driver.data->playerScores[1], 0);
    EXPECT_EQ(pair.driver.music->count("playEventNote"), 2);

    // One ship with three keys deep inside opens one barrier per update.
    Campaign deep(2);
    deep.driver.data->playerScores[0] = 3;
    MetaSolarState& s = deep.start();
    deep.parkAllBut(0);
    deep.put(0, TwoFloats(150.0f, 0.0f));
    for (int left = 2; left >= 0; --left)
    {
        deep.step();
        EXPECT_EQ(s.getBarriers(), left);
        EXPECT_EQ(deep.driver.data->playerScores[0], left);
        EXPECT_EQ(deep.ship(0).getKeyCount(), left);
    }
    deep.step();
    EXPECT_EQ(s.getBarriers(), 0);
    EXPECT_EQ(s.getWinner(), -1); // 150 is still outside the Sun
}

TEST(MetaSolarSun, TheNearestShipWinsAndTheEarlierOneAtEqualDistance)
{
    struct Case
    {
        int players;
        std::vector<TwoFloats> at;
        int winner;
    };
    const Case cases[] = {
        {2, {{50.0f, 0.0f}, {-50.0f, 0.0f}}, 0},
        {2, {{0.0f, 80.0f}, {0.0f, -40.0f}}, 1},
        {3, {{0.0f, 600.0f}, {0.0f, 70.0f}, {70.0f, 0.0f}}, 1},
        {4, {{0.0f, 107.0f}, {5000.0f, 0.0f}, {6000.0f, 0.0f}, {7000.0f, 0.0f}}, 0},
    };
    for (const Case& c : cases)
    {
        Campaign campaign(c.players, 0);
        MetaSolarState& state = campaign.start();
        for (size_t i = 0; i < c.at.size(); ++i)
            campaign.put(i, c.at[i]);
        campaign.step();
        ASSERT_EQ(state.getWinner(), c.winner) << c.at[0].x;

        const RecordingGameMusic& music = *campaign.driver.music;
        EXPECT_EQ(music.count("playWinNote"), 1);
        for (int pad = 0; pad < 4; ++pad)
            EXPECT_EQ(music.lastPadLevel(pad), 0.0f);
        // A burst at the Sun and one of each other ship's sprite where it
        // was; those ships leave the picture.
        const auto& particles = state.getParticles().particles;
        ASSERT_EQ(particles.size(), 32u * static_cast<size_t>(c.players));
        EXPECT_EQ(particles.front().imageName, L"SunBack");
        EXPECT_EQ(particles.front().x, 0.0f);
        for (int i = 0; i < c.players; ++i)
            if (i != c.winner)
            {
                EXPECT_EQ(campaign.ship(static_cast<size_t>(i)).position, TwoFloats(-10000.0f, -10000.0f));
            }
        EXPECT_EQ(campaign.ship(static_cast<size_t>(c.winner)).position, c.at[static_cast<size_t>(c.winner)]);
    }
}

TEST(MetaSolarSun, AfterTheWinTheWinnerFliesOnUnderTheTrophyUntilAnyButtonQuits)
{
    Campaign campaign(2, 0);
    MetaSolarState& state = campaign.start();
    campaign.put(0, TwoFloats(300.0f, 300.0f));
    campaign.put(1, TwoFloats(0.0f, 50.0f));
    campaign.step();
    ASSERT_EQ(state.getWinner(), 1);
    campaign.driver.music->clear();

    // Player actions still reach the ships; only the winner moves.
    campaign.driver.stick(state, 2, 1.0f, 0.0f);
    campaign.driver.stick(state, 1, 1.0f, 0.0f);
    for (int i = 0; i < 300; ++i)
        campaign.step();
    campaign.driver.stick(state, 2, 0.0f, 0.0f);
    for (int i = 0; i < 200; ++i)
        campaign.step();
    EXPECT_EQ(campaign.ship(1).position, TwoFloats(1200.0f, 50.0f));
    EXPECT_EQ(campaign.ship(0).position, TwoFloats(-10000.0f, -10000.0f));
    EXPECT_EQ(campaign.driver.music->count("setPadLevel"), 0);
    // The camera follows the winner alone.
    const ViewFitting::View view = state.getView();
    EXPECT_TRUE(view.contains(campaign.ship(1).position));
    EXPECT_NEAR(view.origin.x + view.size.x / 2.0f, 1200.0f, 5.0f);
    EXPECT_EQ(view.scale, 1.0f);

    RecordingDrawer drawer;
    campaign.draw(drawer);
    EXPECT_TRUE(drawer.drewText(L"winner!"));
    bool trophyOnWinner = false;
    bool trophyOnSun = false;
    for (const DrawerCall& c : drawer.callsTo("drawImage"))
        if (c.names[0] == L"Trophy")
        {
            trophyOnWinner |= c.positions[0] == TwoFloats(1200.0f - 39.0f, 50.0f - 121.0f);
            trophyOnSun |= c.positions[0] == TwoFloats(-39.0f, -41.0f);
        }
    EXPECT_TRUE(trophyOnWinner);
    EXPECT_FALSE(trophyOnSun);

    // "Escape" pauses and resumes also now; any other action quits.
    campaign.press(L"Escape");
    EXPECT_TRUE(state.isPaused());
    campaign.press(L"Escape");
    EXPECT_FALSE(state.isPaused());
    EXPECT_TRUE(campaign.driver.app.changes.empty());
    campaign.press(L"P1Attract");
    EXPECT_TRUE(campaign.driver.app.changes.empty());
    campaign.press(L"Action");
    ASSERT_EQ(campaign.driver.app.changes.size(), 1u);
    EXPECT_EQ(campaign.driver.app.changes[0].first, L"TitleScreen");
    EXPECT_EQ(campaign.driver.app.changes[0].second, L"");
}

TEST(MetaSolarEntry, TouchingAPlanetFliesEveryShipThereAndSavesOnlyWhenTheFadeCompletes)
{
    Campaign campaign(3);
    KelvaraGlobalData& data = *campaign.driver.data;
    MetaSolarState& state = campaign.start();
    campaign.enter(2);

    const Planet& planet = campaign.planet(2);
    const TwoFloats where = planet.position;
    EXPECT_EQ(state.getFade(), 0.02f);
    EXPECT_EQ(state.getTarget(), planet.gameState);
    EXPECT_EQ(campaign.driver.music->count("playEventNote"), 1);
    for (const auto& ship : state.getPlayers())
    {
        EXPECT_TRUE(ship->isFlying());
        EXPECT_EQ(ship->flight.to, where);
    }

    std::vector<TwoFloats> planetsAtEntry;
    for (const auto& p : state.getPlanets())
        planetsAtEntry.push_back(p->position);
    const int needed = fadeUpdates();
    for (int i = 1; i < needed; ++i)
    {
        campaign.step();
        ASSERT_TRUE(data.solarRecords.empty()) << i;
        ASSERT_TRUE(campaign.driver.app.changes.empty()) << i;
    }
    EXPECT_EQ(campaign.planet(0).position, planetsAtEntry[0]); // the planets stood still
    campaign.step();

    ASSERT_EQ(campaign.driver.app.changes.size(), 1u);
    EXPECT_EQ(campaign.driver.app.changes[0].first, planet.gameState);
    EXPECT_EQ(campaign.driver.app.changes[0].second, L"");
    ASSERT_EQ(data.solarRecords.size(), 6u);
    for (size_t k = 0; k < 6; ++k)
    {
        const SolarRecord& r = data.solarRecords[k];
        const Planet& p = campaign.planet(k);
        EXPECT_EQ(r.position, planetsAtEntry[k]);
        EXPECT_EQ(r.size, p.size);
        EXPECT_EQ(r.imageName, p.imageName);
        EXPECT_EQ(r.gameState, p.gameState);
        EXPECT_EQ(r.angularSpeed, p.angularSpeed);
    }
    EXPECT_EQ(data.solarReturnPosition, campaign.ship(0).position);

    // A game the application does not know leaves this state running: the
    // records are not written again and the change is not asked again.
    data.solarRecords.clear();
    for (int i = 0; i < 30; ++i)
        campaign.step();
    EXPECT_EQ(campaign.driver.app.changes.size(), 1u);
    EXPECT_TRUE(data.solarRecords.empty());

    // The white screen over everything, at most opaque.
    RecordingDrawer drawer;
    campaign.draw(drawer);
    const DrawerCall& last = drawer.calls.back();
    EXPECT_EQ(last.slot, "fillRect");
    EXPECT_EQ(last.alphas[0], 1.0f);
}

TEST(MetaSolarEntry, EscapeDuringTheFadeStopsItAndAnyOtherButtonQuitsWithoutSaving)
{
    Campaign campaign(2);
    KelvaraGlobalData& data = *campaign.driver.data;
    MetaSolarState& state = campaign.start();
    campaign.enter(0);
    for (int i = 0; i < 10; ++i)
        campaign.step();
    campaign.press(L"Action"); // not paused: nothing
    EXPECT_TRUE(campaign.driver.app.changes.empty());
    const float fade = state.getFade();
    const TwoFloats flying = campaign.ship(0).position;

    campaign.press(L"Escape");
    ASSERT_TRUE(state.isPaused());
    for (int i = 0; i < 200; ++i)
        campaign.step();
    EXPECT_EQ(state.getFade(), fade);
    EXPECT_EQ(campaign.ship(0).position, flying);
    EXPECT_TRUE(data.solarRecords.empty());
    EXPECT_TRUE(campaign.driver.app.changes.empty());

    RecordingDrawer drawer;
    campaign.draw(drawer);
    EXPECT_TRUE(drawer.drewText(L"paused"));
    EXPECT_TRUE(drawer.drewText(L"- pause button again to resume -\n- any other to quit -"));
    EXPECT_EQ(drawer.calls.back().alphas[0], fade);

    campaign.press(L"Action");
    ASSERT_EQ(campaign.driver.app.changes.size(), 1u);
    EXPECT_EQ(campaign.driver.app.changes[0].first, L"TitleScreen");
    EXPECT_TRUE(data.solarRecords.empty());
}

// The first ship may be far from the planet another ship touched; it is
// still flown all the way in before the fade ends, so the ships come back
// round the planet's place, beyond its reach, and are not sent in again.
TEST(MetaSolarEntry, ShipsComingBackLandOutsideThePlanetTheyLeft)
{
    ScopedRandomCounter counter(31337);
    Campaign campaign(2);
    KelvaraGlobalData& data = *campaign.driver.data;
    MetaSolarState& state = campaign.start();
    // The largest planet; the first ship 5000 beyond it, outside every orbit.
    size_t big = 0;
    for (size_t k = 0; k < state.getPlanets().size(); ++k)
        if (campaign.planet(k).size > campaign.planet(big).size)
            big = k;
    const Planet& planet = campaign.planet(big);
    const TwoFloats out = (1.0f / length(planet.position)) * planet.position;
    campaign.put(0, planet.position + 5000.0f * out);
    campaign.put(1, planet.position);
    campaign.step();
    ASSERT_EQ(state.getTarget(), planet.gameState);
    const TwoFloats where = campaign.planet(big).position;
    const float reach = campaign.planet(big).size + 32.0f;
    while (campaign.driver.app.changes.empty())
        campaign.step();

    EXPECT_LT(distance(data.solarReturnPosition, where), 0.01f);

    MetaSolarState& back = campaign.start();
    for (size_t i = 0; i < 2; ++i)
        EXPECT_GT(distance(campaign.ship(i).position, campaign.planet(big).position), reach + 40.0f) << i;
    campaign.step();
    EXPECT_EQ(back.getFade(), 0.0f);
    EXPECT_EQ(campaign.driver.app.changes.size(), 1u);
}

TEST(MetaSolarInput, PlayerActionsReachTheirShipsInEveryPhase)
{
    Campaign campaign(3);
    MetaSolarState& state = campaign.start();

    // A fourth controller in a three-player campaign changes nothing.
    campaign.press(L"P4Attract");
    state.analogueInput(L"P4Right", 1.0f, 3, 0);
    campaign.press(L"PxUp");
    campaign.press(L"P0Up");
    for (const auto& ship : state.getPlayers())
    {
        EXPECT_EQ(ship->attract, 0.0f);
        EXPECT_EQ(ship->stickX, 0.0f);
        EXPECT_EQ(ship->stickY, 0.0f);
    }

    // Paused: the stick value is taken at once, the ship moves on resume.
    campaign.press(L"Escape");
    campaign.press(L"P2Up");
    EXPECT_EQ(campaign.ship(1).stickY, -1.0f);
    const TwoFloats before = campaign.ship(1).position;
    campaign.step();
    EXPECT_EQ(campaign.ship(1).position, before);
    campaign.press(L"Escape");
    campaign.step();
    EXPECT_EQ(campaign.ship(1).position.y, before.y - 4.0f);

    // Keys: a press sends +1 to the trigger, its release -1.
    campaign.press(L"P3Attract");
    EXPECT_EQ(campaign.ship(2).attract, 1.0f);
    campaign.driver.release(state, L"P3Attract");
    EXPECT_EQ(campaign.ship(2).attract, 0.0f);
    campaign.driver.release(state, L"P2Up");
    EXPECT_EQ(campaign.ship(1).stickY, 0.0f);

    // While playing, only "Escape" of the other actions does anything.
    campaign.press(L"Action");
    campaign.press(L"");
    campaign.press(L"Reset");
    EXPECT_TRUE(campaign.driver.app.changes.empty());
    EXPECT_FALSE(state.isPaused());
}

TEST(MetaSolarPads, AShipsPadSwellsAsItPullsNearTheOthers)
{
    Campaign campaign(3);
    MetaSolarState& state = campaign.start();
    campaign.put(0, TwoFloats(5000.0f, 5000.0f));
    campaign.put(1, TwoFloats(5100.0f, 5000.0f));
    campaign.put(2, TwoFloats(5000.0f, 5300.0f));
    campaign.driver.triggers(state, 1, 1.0f, -1.0f);
    campaign.step();
    const RecordingGameMusic& music = *campaign.driver.music;
    // Ship 1 pulls: the others drift in, but its level is taken right after
    // its own step, from where they still stood.
    const Player& a = campaign.ship(0);
    const float d1 = distance(a.position, TwoFloats(5100.0f, 5000.0f));
    const float d2 = distance(a.position, TwoFloats(5000.0f, 5300.0f));
    EXPECT_FLOAT_EQ(music.lastPadLevel(0), 1.0f - (d1 + d2) / 2.0f / 384.0f);
    EXPECT_EQ(music.lastPadLevel(1), 0.0f); // no pull of its own
    EXPECT_EQ(music.lastPadLevel(2), 0.0f);

    // Nobody within 384: 0.
    campaign.put(1, TwoFloats(9000.0f, 9000.0f));
    campaign.put(2, TwoFloats(-9000.0f, 9000.0f));
    campaign.step();
    EXPECT_EQ(music.lastPadLevel(0), 0.0f);

    // The state's end silences every pad.
    campaign.driver.music->clear();
    campaign.state.reset();
    for (int pad = 0; pad < 4; ++pad)
        EXPECT_EQ(music.lastPadLevel(pad), 0.0f);
}

TEST(MetaSolarDraw, TheWorldThroughTheCameraAndTheTextsOnTheScreen)
{
    struct Case
    {
        int barriers;
        std::vector<std::wstring> rings;
    };
    const Case cases[] = {{3, {L"SunRing2", L"SunRing1", L"SunRing0"}}, {2, {L"SunRing1", L"SunRing0"}},
                          {1, {L"SunRing0"}}, {0, {}}};
    for (const Case& c : cases)
    {
        Campaign campaign(2, c.barriers);
        campaign.driver.data->playerScores[1] = 1;
        MetaSolarState& state = campaign.start();
        RecordingDrawer drawer;
        campaign.draw(drawer);

        ASSERT_GE(drawer.calls.size(), 3u);
        EXPECT_EQ(drawer.calls[0].slot, "fillRect");
        EXPECT_EQ(drawer.calls[0].positions[1], TwoFloats(1280.0f, 720.0f));
        EXPECT_EQ(drawer.calls[0].alphas[0], 1.0f);
        // Scale, then translate; undone in the reverse order at the end.
        EXPECT_EQ(drawer.calls[1].slot, "scale");
        EXPECT_EQ(drawer.calls[1].positions[0], TwoFloats(1.0f, 1.0f));
        EXPECT_EQ(drawer.calls[2].slot, "translate");
        EXPECT_EQ(drawer.calls[2].positions[0], TwoFloats(640.0f, 360.0f));
        ASSERT_EQ(drawer.calls.back().slot, "scale");
        EXPECT_EQ(drawer.calls[drawer.calls.size() - 2].slot, "translate");
        EXPECT_EQ(drawer.calls[drawer.calls.size() - 2].positions[0], TwoFloats(-640.0f, -360.0f));

        std::vector<std::wstring> order;
        for (const DrawerCall& call : drawer.calls)
            if (call.slot == "drawImage" || call.slot == "drawConnectedLines")
                order.push_back(call.slot == "drawImage" ? call.names[0] : L"orbit");
        std::vector<std::wstring> expected(7, L"orbit");
        for (int k = 0; k < 24; ++k)
            expected.push_back(L"SunBack");
        expected.push_back(L"SunMain");
        expected.push_back(L"Trophy");
        for (size_t k = 0; k < 7; ++k)
            expected.push_back(campaign.planet(k).imageName);
        expected.insert(expected.end(), c.rings.begin(), c.rings.end());
        expected.push_back(L"Player1");
        expected.push_back(L"Player2");
        expected.push_back(L"Key");
        EXPECT_EQ(order, expected) << c.barriers;

        for (const DrawerCall& call : drawer.callsTo("drawImage"))
        {
            const std::wstring& name = call.names[0];
            if (name == L"SunRing2")
            {
                EXPECT_EQ(call.positions[0], TwoFloats(-302.0f, -302.0f));
            }
            if (name == L"SunRing1")
            {
                EXPECT_EQ(call.positions[0], TwoFloats(-236.0f, -236.0f));
            }
            if (name == L"SunRing0")
            {
                EXPECT_EQ(call.positions[0], TwoFloats(-168.0f, -168.0f));
            }
            if (name == campaign.planet(3).imageName)
            {
                EXPECT_EQ(call.positions[0], campaign.planet(3).position - TwoFloats(110.0f, 110.0f));
            }
            if (name == L"Player2")
            {
                EXPECT_EQ(call.positions[0], campaign.ship(1).position - TwoFloats(32.0f, 32.0f));
            }
        }
        EXPECT_TRUE(drawer.texts().empty());
        (void)state;
    }
}

TEST(MetaSolarCamera, TheViewEasesOutFromTheSunToTakeInEveryShip)
{
    Campaign campaign(4);
    MetaSolarState& state = campaign.start();
    campaign.step();
    const ViewFitting& camera = state.getCamera();
    // One update: each corner 0.05 of the way to the box round the ships,
    // widened by 128.
    TwoFloats low = campaign.ship(0).position;
    TwoFloats high = low;
    for (const auto& s : state.getPlayers())
    {
        low = TwoFloats(std::min(low.x, s->position.x), std::min(low.y, s->position.y));
        high = TwoFloats(std::max(high.x, s->position.x), std::max(high.y, s->position.y));
    }
    EXPECT_FLOAT_EQ(camera.topLeft.x, -640.0f + (low.x - 128.0f + 640.0f) * 0.05f);
    EXPECT_FLOAT_EQ(camera.bottomRight.y, 360.0f + (high.y + 128.0f - 360.0f) * 0.05f);

    // Two ships flying apart: the view zooms out to keep both, and keeps the
    // drawing area's shape.
    campaign.put(2, TwoFloats(9000.0f, 9000.0f));
    campaign.put(3, TwoFloats(9000.0f, 9000.0f));
    campaign.put(0, TwoFloats(5000.0f, 0.0f));
    campaign.put(1, TwoFloats(7000.0f, 0.0f));
    for (int i = 0; i < 400; ++i)
        campaign.step();
    const ViewFitting::View view = state.getView();
    for (const auto& s : state.getPlayers())
        EXPECT_TRUE(view.contains(s->position));
    EXPECT_LT(view.scale, 1.0f);
    EXPECT_FLOAT_EQ(view.size.y / view.size.x, 720.0f / 1280.0f);
    RecordingDrawer drawer;
    campaign.draw(drawer);
    EXPECT_EQ(drawer.calls[1].positions[0], TwoFloats(view.scale, view.scale));
    EXPECT_EQ(drawer.calls[2].positions[0], TwoFloats(-view.origin.x, -view.origin.y));
}
