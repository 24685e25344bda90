// A whole campaign played headless to its winner on scripted sticks. The
// planets' games are stood in for by states under their names that give a
// key to a chosen ship and hand back to the return state at once; the test
// follows the asked changes as the application would, destroying the
// current state and making the next one.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Zolkit/GameState.h"
#include "src/shell/GameCatalogue.h"
#include "src/shell/solar/MetaSolarState.h"
#include "support/MatchDriver.h"
#include "support/RecordingDrawer.h"
#include "support/ScopedRandomCounter.h"

namespace
{
float lengthOf(const TwoFloats& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y);
}

TwoFloats unit(const TwoFloats& v)
{
    return v.normalised();
}

// What a stand-in game found in the shared data when it ran.
struct GameSeen
{
    std::wstring returnState;
    float ballGameDuration;
};

// A planet's game as far as the campaign can tell: its winner earns a key,
// and it returns to the shared return state.
class StandInGame : public GameState
{
public:
    StandInGame(Application* app, const std::shared_ptr<Sounder>& sounder, const std::wstring& stateName,
                KelvaraGlobalData& shared, int winner, std::vector<GameSeen>& seenLog)
        : GameState(app, sounder), name(stateName), data(shared), winnerIndex(winner), seen(seenLog)
    {
    }

    void update() override
    {
        if (handedBack)
            return;
        handedBack = true;
        seen.push_back({data.returnState, data.ballGameDuration});
        ++data.playerScores[winnerIndex];
        changeState(data.returnState, L"");
    }
    void draw(const std::shared_ptr<Drawer>&, float) override {}
    std::wstring getName() override { return name; }

private:
    std::wstring name;
    KelvaraGlobalData& data;
    int winnerIndex;
    std::vector<GameSeen>& seen;
    bool handedBack = false;
};

bool isPlanetGame(const std::wstring& name)
{
    const std::vector<std::wstring> games = GameCatalogue::gameStates();
    return std::find(games.begin(), games.end(), name) != games.end();
}

// A stick direction towards goal (or none), turning away from any planet
// the ship comes near and sliding round it.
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
        const float d = lengthOf(off);
        if (d >= danger)
            continue;
        const TwoFloats away = unit(off);
        const float weight = 0.5f + 3.0f * (danger - d) / 140.0f;
        dir = dir + weight * away + (0.6f * weight) * TwoFloats(-away.y, away.x);
    }
    return unit(dir);
}
}

TEST(MetaSolarCampaign, PlayedOnScriptedSticksToItsWinner)
{
    ScopedRandomCounter counter(20240);
    MatchDriver driver(2);
    KelvaraGlobalData& data = *driver.data;
    // As the selector starts a campaign.
    data.clearSolarRecords();
    data.playerScores[0] = data.playerScores[1] = 0;
    data.sunBarriers = 3;

    // Keys go to ship 1, ship 2, ship 1, whatever game was played.
    const int keyFor[3] = {0, 1, 0};
    int gamesPlayed = 0;
    std::vector<std::wstring> made{L"MetaSolarState"};
    std::set<std::wstring> played;
    std::vector<GameSeen> gamesSeen;
    std::vector<SolarRecord> savedWhenLeft;
    std::unique_ptr<GameState> current = driver.make<MetaSolarState>();
    size_t changesTaken = 0;
    bool ended = false;
    bool heldAtLastBarrier = false;
    int returnsChecked = 0;

    auto follow = [&]() {
        while (changesTaken < driver.app.changes.size() && !ended)
        {
            const std::wstring name = driver.app.changes[changesTaken++].first;
            current.reset();
            made.push_back(name);
            if (name == L"MetaSolarState")
            {
                current = driver.make<MetaSolarState>();
                // Back exactly as saved, the ships round the first ship's
                // saved place.
                auto* campaign = static_cast<MetaSolarState*>(current.get());
                ASSERT_EQ(campaign->getPlanets().size(), savedWhenLeft.size());
                for (size_t k = 0; k < savedWhenLeft.size(); ++k)
                {
                    EXPECT_EQ(campaign->getPlanets()[k]->position, savedWhenLeft[k].position);
                    EXPECT_EQ(campaign->getPlanets()[k]->gameState, savedWhenLeft[k].gameState);
                }
                EXPECT_EQ(campaign->getPlayers()[0]->position,
                          data.solarReturnPosition + TwoFloats(0.0f, 160.0f));
                ++returnsChecked;
            }
            else if (isPlanetGame(name))
            {
                savedWhenLeft = data.solarRecords;
                played.insert(name);
                current.reset(new StandInGame(&driver.app, driver.music, name, data,
                                              gamesPlayed < 3 ? keyFor[gamesPlayed] : 0, gamesSeen));
                ++gamesPlayed;
            }
            else
            {
                ended = true;
            }
        }
    };

    int updates = 0;
    MetaSolarState* won = nullptr;
    for (; updates < 60000 && !ended && !won; ++updates)
    {
        if (auto* campaign = dynamic_cast<MetaSolarState*>(current.get()))
        {
            const auto& ships = campaign->getPlayers();
            const TwoFloats sun(0.0f, 0.0f);
            TwoFloats stick0(0.0f, 0.0f);
            TwoFloats stick1 = steer(*ships[1], nullptr, *campaign);
            if (gamesPlayed < 3)
            {
                // Ship 1 heads for the nearest planet it has not played,
                // away from the barriers (from the inner two the ships could
                // come back inside the outermost barrier and open it).
                const Planet* aim = nullptr;
                for (const auto& p : campaign->getPlanets())
                    if (!played.count(p->gameState) && p->orbitRadius > 800.0f &&
                        (!aim || lengthOf(p->position - ships[0]->position) <
                                     lengthOf(aim->position - ships[0]->position)))
                        aim = p.get();
                ASSERT_NE(aim, nullptr);
                stick0 = steer(*ships[0], &aim->position, *campaign, aim);
            }
            else
            {
                // Ship 1 (two keys) goes for the Sun; ship 2 (one key) joins
                // once ship 1 is held by the last barrier, and stops once it
                // has opened it.
                stick0 = steer(*ships[0], &sun, *campaign);
                if (campaign->getBarriers() == 1 && data.playerScores[0] == 0 &&
                    std::fabs(lengthOf(ships[0]->position) - 198.0f) < 1e-3f)
                    heldAtLastBarrier = true;
                if (campaign->getBarriers() == 1 && heldAtLastBarrier)
                    stick1 = steer(*ships[1], &sun, *campaign);
            }
            driver.stick(*campaign, 1, stick0.x, stick0.y);
            driver.stick(*campaign, 2, stick1.x, stick1.y);
        }
        driver.step(*current);
        follow();
        if (auto* campaign = dynamic_cast<MetaSolarState*>(current.get()))
            if (campaign->getWinner() >= 0)
                won = campaign;
    }
    ASSERT_NE(won, nullptr) << "no winner after " << updates << " updates, " << gamesPlayed << " games";

    // Three games, each followed by the campaign again.
    ASSERT_EQ(made.size(), 7u);
    for (size_t i = 1; i < made.size(); i += 2)
        EXPECT_TRUE(isPlanetGame(made[i])) << i;
    for (size_t i = 2; i < made.size(); i += 2)
        EXPECT_EQ(made[i], L"MetaSolarState") << i;
    EXPECT_EQ(played.size(), 3u);
    EXPECT_EQ(returnsChecked, 3);
    ASSERT_EQ(gamesSeen.size(), 3u);
    for (const GameSeen& seen : gamesSeen)
    {
        EXPECT_EQ(seen.returnState, L"MetaSolarState");
        EXPECT_EQ(seen.ballGameDuration, 119.99f);
    }

    // Ship 1 opened the two outer barriers and was held by the last; ship 2
    // opened it; ship 1 reached the Sun.
    EXPECT_TRUE(heldAtLastBarrier);
    EXPECT_EQ(won->getWinner(), 0);
    EXPECT_EQ(won->getBarriers(), 0);
    EXPECT_EQ(data.sunBarriers, 0);
    EXPECT_EQ(data.playerScores[0], 0);
    EXPECT_EQ(data.playerScores[1], 0);
    EXPECT_LT(lengthOf(won->getPlayers()[0]->position), 108.0f);
    EXPECT_EQ(won->getPlayers()[1]->position, TwoFloats(-10000.0f, -10000.0f));

    RecordingDrawer drawer;
    won->draw(std::shared_ptr<Drawer>(&drawer, [](Drawer*) {}), 0.0f);
    EXPECT_TRUE(drawer.drewText(L"winner!"));

    // Any button leaves for the title screen.
    driver.press(*won, L"Action");
    follow();
    EXPECT_TRUE(ended);
    EXPECT_EQ(made.back(), L"TitleScreen");
}
