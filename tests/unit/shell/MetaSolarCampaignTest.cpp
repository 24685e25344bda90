// A whole campaign played headless to its winner on scripted sticks, from
// the selector through the instructions screen. The planets' games are stood
// in for by states under their names that give a key to a chosen ship and
// hand back to the return state at their first update; the fake application
// carries out the changes between handlers as the application does.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "src/shell/GameCatalogue.h"
#include "src/shell/GameSelector.h"
#include "src/shell/Instructions.h"
#include "src/shell/TitleScreen.h"
#include "src/shell/solar/MetaSolarState.h"
#include "support/MatchDriver.h"
#include "support/RecordingDrawer.h"
#include "support/RecordingGameState.h"
#include "support/ScopedRandomCounter.h"
#include "support/TestGeometry.h"

namespace
{
TwoFloats unit(const TwoFloats& v)
{
    return v.normalised();
}

// A stick direction towards goal (or none), turning away from any planet
// but aim that the ship comes near, and sliding round it.
TwoFloats steer(const MetaSolar::Player& ship, const TwoFloats* goal, const MetaSolarState& state,
                const Planet* aim = nullptr)
{
    TwoFloats dir(0.0f, 0.0f);
    if (goal)
        dir = unit(*goal - ship.position);
    for (const auto& planet : state.getPlanets())
    {
        if (planet.get() == aim)
            continue;
        const float reach = planet->size + 32.0f;
        const float danger = reach + 140.0f;
        const TwoFloats off = ship.position - planet->position;
        const float d = length(off);
        if (d >= danger)
            continue;
        const TwoFloats away = unit(off);
        const float weight = 0.5f + 3.0f * (danger - d) / 140.0f;
        dir = dir + weight * away + (0.6f * weight) * TwoFloats(-away.y, away.x);
    }
    return unit(dir);
}

// What a stand-in game found in the shared data when it ran.
struct GameSeen
{
    std::wstring name;
    std::wstring returnState;
    float ballGameDuration;
    std::vector<SolarRecord> records;
};

class CampaignPlayThrough : public ::testing::Test
{
protected:
    void SetUp() override
    {
        KelvaraGlobalData* shared = driver.data.get();
        for (const std::wstring& game : GameCatalogue::gameStates())
        {
            auto creator = std::make_unique<RecordingStateCreator>(game);
            creator->hook = [this, shared, game](RecordingGameState& s, const std::string& handler) {
                if (handler != "update" || s.count("update") != 1)
                    return;
                seen.push_back({game, shared->returnState, shared->ballGameDuration, shared->solarRecords});
                // Keys go to ship 1, ship 2, ship 1, whatever game was played.
                const int winners[3] = {0, 1, 0};
                ++shared->playerScores[seen.size() <= 3 ? winners[seen.size() - 1] : 0];
                s.changeState(shared->returnState, L"");
            };
            driver.app.registerGameStateCreator(game, creator.get(), false);
            standIns.push_back(std::move(creator));
        }
        driver.app.registerGameStateCreator(L"TitleScreen", &titleScreenCreator, true);
        driver.app.registerGameStateCreator(L"MetaSolarState", &metaSolarStateCreator, false);
        driver.app.registerGameStateCreator(L"Instructions", &instructionsCreator, false);
        driver.app.registerGameStateCreator(L"GameSelector", &gameSelectorCreator, false);
    }

    std::wstring name() const { return driver.current() ? driver.current()->getName() : L""; }
    MetaSolarState* campaign() const { return dynamic_cast<MetaSolarState*>(driver.current()); }
    void press(const std::wstring& action)
    {
        driver.press(*driver.current(), action);
        driver.follow();
    }
    // Returns whether a new state was made.
    bool step()
    {
        driver.step(*driver.current());
        return driver.follow();
    }

    MatchDriver driver{2};
    std::vector<std::unique_ptr<RecordingStateCreator>> standIns;
    std::vector<GameSeen> seen;
};
}

TEST_F(CampaignPlayThrough, FromTheSelectorToTheWinnerOnScriptedSticks)
{
    ScopedRandomCounter counter(20240);
    KelvaraGlobalData& data = *driver.data;
    // Left from an earlier campaign: the selector starts afresh.
    data.playerScores[0] = 4;
    data.sunBarriers = 1;
    data.addSolarRecord(TwoFloats(1.0f, 2.0f), 40.0f, L"Planet00", L"KelvaraFightState", 0.001f);

    driver.app.changeState(L"GameSelector", L"");
    driver.follow();
    ASSERT_EQ(name(), L"GameSelector");
    press(L"P1Right"); // the campaign entry
    press(L"Action");
    ASSERT_EQ(name(), L"Instructions");
    EXPECT_EQ(data.nextGame, L"MetaSolarState");
    EXPECT_TRUE(data.solarRecords.empty());
    EXPECT_EQ(data.playerScores[0], 0);
    EXPECT_EQ(data.sunBarriers, 3);
    for (int i = 0; i < Instructions::inputDelayUpdates; ++i)
        step();
    press(L"P1Attract");
    press(L"P2Repel");
    step();
    ASSERT_EQ(name(), L"MetaSolarState");
    driver.release(*driver.current(), L"P1Attract");
    driver.release(*driver.current(), L"P2Repel");

    std::vector<std::wstring> made{L"MetaSolarState"};
    std::set<std::wstring> played;
    bool heldAtLastBarrier = false;
    int updates = 0;
    for (; updates < 60000 && !(campaign() && campaign()->getWinner() >= 0); ++updates)
    {
        if (MetaSolarState* state = campaign())
        {
            const auto& ships = state->getPlayers();
            const TwoFloats sun(0.0f, 0.0f);
            TwoFloats stick0(0.0f, 0.0f);
            TwoFloats stick1 = steer(*ships[1], nullptr, *state);
            if (seen.size() < 3)
            {
                // Ship 1 heads for the nearest planet it has not played,
                // away from the barriers (from the inner two the ships could
                // come back inside the outermost barrier and open it).
                const Planet* aim = nullptr;
                for (const auto& p : state->getPlanets())
                    if (!played.count(p->gameState) && p->orbitRadius > 800.0f &&
                        (!aim || length(p->position - ships[0]->position) <
                                     length(aim->position - ships[0]->position)))
                        aim = p.get();
                ASSERT_NE(aim, nullptr);
                stick0 = steer(*ships[0], &aim->position, *state, aim);
            }
            else
            {
                // Ship 1 (two keys) goes for the Sun; ship 2 (one key) joins
                // once ship 1 is held by the last barrier, and stops once it
                // has opened it.
                stick0 = steer(*ships[0], &sun, *state);
                if (state->getBarriers() == 1 && data.playerScores[0] == 0 &&
                    std::fabs(length(ships[0]->position) - 198.0f) < 1e-3f)
                    heldAtLastBarrier = true;
                if (state->getBarriers() == 1 && heldAtLastBarrier)
                    stick1 = steer(*ships[1], &sun, *state);
            }
            driver.stick(*state, 1, stick0.x, stick0.y);
            driver.stick(*state, 2, stick1.x, stick1.y);
        }
        if (!step())
            continue;
        made.push_back(name());
        if (name() != L"MetaSolarState")
        {
            played.insert(name());
            continue;
        }
        // Back exactly as saved, the ships round the first ship's saved
        // place.
        ASSERT_FALSE(seen.empty());
        const std::vector<SolarRecord>& saved = seen.back().records;
        ASSERT_EQ(campaign()->getPlanets().size(), saved.size());
        for (size_t k = 0; k < saved.size(); ++k)
        {
            EXPECT_EQ(campaign()->getPlanets()[k]->position, saved[k].position);
            EXPECT_EQ(campaign()->getPlanets()[k]->gameState, saved[k].gameState);
        }
        EXPECT_EQ(campaign()->getPlayers()[0]->position, data.solarReturnPosition + TwoFloats(0.0f, 160.0f));
    }
    MetaSolarState* won = campaign();
    ASSERT_TRUE(won && won->getWinner() >= 0) << "no winner after " << updates << " updates, " << seen.size()
                                              << " games";

    // Three games, each followed by the campaign again.
    ASSERT_EQ(made.size(), 7u);
    for (size_t i = 1; i < made.size(); i += 2)
        EXPECT_EQ(made[i], seen[i / 2].name) << i;
    for (size_t i = 2; i < made.size(); i += 2)
        EXPECT_EQ(made[i], L"MetaSolarState") << i;
    EXPECT_EQ(played.size(), 3u);
    ASSERT_EQ(seen.size(), 3u);
    for (const GameSeen& game : seen)
    {
        EXPECT_EQ(game.returnState, L"MetaSolarState");
        EXPECT_EQ(game.ballGameDuration, 119.99f);
        EXPECT_EQ(game.records.size(), 7u);
    }

    // Ship 1 opened the two outer barriers and was held by the last; ship 2
    // opened it; ship 1 reached the Sun.
    EXPECT_TRUE(heldAtLastBarrier);
    EXPECT_EQ(won->getWinner(), 0);
    EXPECT_EQ(won->getBarriers(), 0);
    EXPECT_EQ(data.sunBarriers, 0);
    EXPECT_EQ(data.playerScores[0], 0);
    EXPECT_EQ(data.playerScores[1], 0);
    EXPECT_LT(length(won->getPlayers()[0]->position), 108.0f);
    EXPECT_EQ(won->getPlayers()[1]->position, TwoFloats(-10000.0f, -10000.0f));

    RecordingDrawer drawer;
    won->draw(std::shared_ptr<Drawer>(&drawer, [](Drawer*) {}), 0.0f);
    EXPECT_TRUE(drawer.drewText(L"winner!"));

    // Any button leaves for the title screen.
    press(L"Action");
    EXPECT_EQ(name(), L"TitleScreen");
}
