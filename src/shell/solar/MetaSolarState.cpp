/*
 * Runs the campaign map: a sun with closing barriers at the origin, planets on widening orbits
 * that each lead to a game, and one ship per player. The constructor builds or restores the
 * planets and places the ships. update steps the ships and camera, then either runs the entry fade
 * or advances the world and tests barriers, sun and planets in that order. Touching a planet flies
 * every ship there, and when the fade completes the planets are saved to the shared data and the
 * state changes. Reaching the sun ends the campaign with one winner. The shared data carries keys,
 * barriers and saved planets between visits.
 */
#include "src/shell/solar/MetaSolarState.h"

#include <algorithm>
#include <cmath>

#include "Zolkit/Application.h"
#include "Zolkit/Random.h"
#include "Zolkit/drawing/Drawer.h"
#include "src/KelvaraGlobalData.h"
#include "src/ScreenSupport.h"
#include "src/SolarRecord.h"
#include "src/games/common/KelvaraGameState.h"
#include "src/shell/GameCatalogue.h"
#include "Zolkit/sound/Sounder.h"
#include "src/synth/GameMusic.h"

GameStateCreator<MetaSolarState> metaSolarStateCreator;

namespace
{
const float white[3] = {1.0f, 1.0f, 1.0f};
const float black[3] = {0.0f, 0.0f, 0.0f};
const float twoPi = 2.0f * 3.14159265f;
// This is passed as the alignment argument of the text calls.
const int centred = 1;

// Where each ship is made (it sets the direction in which its first keys
// point), and its sprite.
const TwoFloats shipStarts[4] = {{-128.0f, -168.0f}, {-128.0f, -56.0f}, {-128.0f, 56.0f}, {-128.0f, 168.0f}};
const wchar_t* const shipSprites[4] = {L"Player1", L"Player2", L"Player3", L"Player4"};

struct PlanetSprite
{
    const wchar_t* name;
    float size;
};
// The second value is passed to the planet as its size.
const PlanetSprite planetSprites[] = {{L"Planet00", 39.5f}, {L"Planet01", 55.5f}, {L"Planet02", 77.0f},
                                      {L"Planet03", 45.5f}, {L"Planet04", 33.0f}, {L"Planet05", 51.0f},
                                      {L"Planet06", 55.0f}};

// The barrier rings, outermost first: drawn while more than `above` barriers
// are closed.
struct BarrierRing
{
    const wchar_t* sprite;
    float corner;
    int above;
};
// Barrier rings are drawn with their corner at (corner, corner) around the origin. For example,
// with 2 barriers closed, SunRing1 and SunRing0 are drawn.
const BarrierRing barrierRings[3] = {{L"SunRing2", -302.0f, 2}, {L"SunRing1", -236.0f, 1}, {L"SunRing0", -168.0f, 0}};

float distance(const TwoFloats& a, const TwoFloats& b)
{
    const TwoFloats d = a - b;
    return std::sqrt(d.x * d.x + d.y * d.y);
}

float lengthOf(const TwoFloats& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y);
}
}

MetaSolarState::MetaSolarState(Application* application, const std::shared_ptr<Sounder>& sounderIn)
    : GameState(application, sounderIn), camera(TwoFloats(1280.0f, 720.0f)), sounder(sounderIn),
      music(std::dynamic_pointer_cast<GameMusic>(sounderIn))
{
    globalData = ScreenSupport::sharedData(app, L"MetaSolarState");
    barriers = globalData->sunBarriers;
    // There are start places and sprites for four ships.
    playerCount = std::max(2, std::min(4, globalData->numPlayers));

    for (int i = 0; i < playerCount; ++i)
    {
        auto ship = std::make_shared<MetaSolar::Player>(shipStarts[i], shipSprites[i]);
        players.push_back(ship);
        // Each ship starts with as many keys as its player's score in the shared data.
        ship->setKeyCount(globalData->playerScores[i]);
    }

    buildPlanets();

    // The camera is refitted to the real drawing area, replacing the 1280 × 720 default used in
    // the initialiser.
    camera = ViewFitting(areaSize());
    globalData->returnState = L"MetaSolarState";
    // A ball match started from a planet lasts two minutes.
    globalData->ballGameDuration = 119.99f;
}

MetaSolarState::~MetaSolarState()
{
    // All four pads are silenced, whether or not their ship was in play.
    for (int pad = 0; pad < 4; ++pad)
        setPadLevel(pad, 0.0f);
    particles.clear();
}

void MetaSolarState::buildPlanets()
{
    std::vector<PlanetSprite> sprites(std::begin(planetSprites), std::end(planetSprites));
    std::vector<std::wstring> games = GameCatalogue::gameStates();
    // With three players, the ball game gets no planet.
    if (playerCount == 3)
        games.erase(std::remove(games.begin(), games.end(), std::wstring(L"KelvaraBallState")), games.end());

    // Saved planets are used only when there is one for every orbit;
    // anything else is not this campaign's system, which is then built
    // afresh, meeting point included.
    const std::vector<SolarRecord>& records = globalData->solarRecords;
    const bool restoring = !records.empty() && records.size() == games.size();

    // Orbits widen by 192, then 256, then 320 from there on, so the planets sit at firstOrbit + 0,
    // 192, 448, 768, 1088 and so on.
    float orbit = firstOrbit;
    float step = 192.0f;
    size_t k = 0;
    while (!games.empty())
    {
        // Both draws are made in every pass, restoring or not.
        const size_t s = static_cast<size_t>(Random::instance().nextInt(static_cast<int>(sprites.size())));
        const size_t g = static_cast<size_t>(Random::instance().nextInt(static_cast<int>(games.size())));
        std::shared_ptr<Planet> planet;
        if (!restoring)
        {
            // Both the chosen sprite and the chosen game are erased below, so neither is used
            // twice.
            planet = std::make_shared<Planet>(orbit, sprites[s].size, sprites[s].name, games[g]);
        }
        else
        {
            // Records are read in orbit order, which is the order enterPlanet wrote them in.
            const SolarRecord& record = records[k];
            planet = std::make_shared<Planet>(orbit, record.size, record.imageName, record.gameState);
            planet->restore(record);
            planet->setAngularSpeed(record.angularSpeed);
        }
        planets.push_back(planet);
        sprites.erase(sprites.begin() + static_cast<long>(s));
        games.erase(games.begin() + static_cast<long>(g));

        orbit += step;
        if (step < 320.0f)
            step += 64.0f;
        ++k;
    }

    // The ships meet half a step beyond the outermost orbit, or round the
    // first ship's place when a planet's game returns.
    const float meeting = orbit - step / 2.0f;
    const float a = Random::instance().nextFloat() * twoPi;
    // With four planets, orbit ends at firstOrbit + 1088 and step at 320, so the meeting circle
    // lies at firstOrbit + 928.
    TwoFloats centre(meeting * std::sin(a), meeting * std::cos(a));
    float radius = startCircle;
    if (restoring)
    {
        centre = globalData->solarReturnPosition;
        radius = returnCircle;
    }
    placeShips(centre, radius);
}

void MetaSolarState::placeShips(const TwoFloats& centre, float radius)
{
    const size_t n = players.size();
    for (size_t i = 0; i < n; ++i)
    {
        // Ships are spread evenly round the circle: four ships sit a quarter turn apart, with ship
        // 0 at centre + (0, radius).
        const float b = static_cast<float>(i) / static_cast<float>(n) * twoPi;
        players[i]->setPosition(centre + radius * TwoFloats(std::sin(b), std::cos(b)), true);
    }
}

TwoFloats MetaSolarState::pushOutOfBarrier(const MetaSolar::Player& ship, float shipRadius, const TwoFloats& centre,
                                           float barrierRadius)
{
    // The ship is moved along the line from centre until it is exactly shipRadius + barrierRadius
    // away. For example, (100, 0) with a sum of 332 becomes (332, 0).
    const float d = distance(ship.position, centre);
    // A ship on the exact centre has no direction, so it is put straight along +y.
    if (d == 0.0f)
        return TwoFloats(centre.x, centre.y + (shipRadius + barrierRadius));
    const TwoFloats n = (centre - ship.position).normalised();
    return ship.position - ((shipRadius + barrierRadius) - d) * n;
}

float MetaSolarState::barrierRadius(int barriersLeft)
{
    // The radius shrinks with each opened barrier, and none left gives 0.
    if (barriersLeft >= 3)
        return 300.0f;
    if (barriersLeft == 2)
        return 235.0f;
    if (barriersLeft == 1)
        return 166.0f;
    return 0.0f;
}

void MetaSolarState::update()
{
    if (paused)
        return;

    // Before a win every ship steps. After it, only the winner moves, since the others have been
    // parked.
    if (winner < 0)
    {
        // Each ship's level is taken right after its own step, so it sees the
        // later ships where they stood before theirs.
        for (size_t i = 0; i < players.size(); ++i)
        {
            players[i]->update(players);
            updatePadLevel(i);
        }
    }
    else
    {
        players[static_cast<size_t>(winner)]->update(players);
    }

    followWithCamera();

    // A non-zero fade is the entry phase. entryAsked makes enterPlanet run once, after which each
    // update returns here.
    if (fade > 0.0f)
    {
        // The ships fly in; the planets, the Sun and the particles stand still.
        if (!entryAsked)
        {
            fade += fadeStep;
            if (fade >= 1.0f)
                enterPlanet();
        }
        return;
    }

    for (const auto& planet : planets)
        planet->update();
    sun.update();
    particles.update();
    // After a win the planets, Sun and particles still move, but no more tests run.
    if (winner >= 0)
        return;

    // Planets are tested only when the sun did not end the match in this update.
    if (!testBarriersAndSun())
        testPlanets();
}

void MetaSolarState::updatePadLevel(size_t i)
{
    // A ship's pad swells as it pulls or pushes near the other ships.
    std::vector<TwoFloats> others;
    for (size_t j = 0; j < players.size(); ++j)
        if (j != i)
            others.push_back(players[j]->position);
    const MetaSolar::Player& ship = *players[i];
    setPadLevel(static_cast<int>(i), KelvaraGameState::padLevel(ship.position, ship.pull(), others));
}

void MetaSolarState::followWithCamera()
{
    std::vector<TwoFloats> pieces;
    if (winner >= 0)
        pieces.push_back(players[static_cast<size_t>(winner)]->position);
    else
        for (const auto& ship : players)
            pieces.push_back(ship->position);
    camera.follow(pieces);
}

void MetaSolarState::enterPlanet()
{
    entryAsked = true;
    // The old records are cleared first so the saved list holds exactly the current planets, in
    // orbit order.
    globalData->clearSolarRecords();
    for (const auto& planet : planets)
        globalData->addSolarRecord(planet->position, planet->size, planet->imageName, planet->gameState,
                                   planet->angularSpeed);
    // This becomes the centre of the return circle in buildPlanets.
    globalData->solarReturnPosition = players.front()->position;
    changeState(target, L"");
}

bool MetaSolarState::testBarriersAndSun()
{
    std::vector<int> candidates;
    const TwoFloats origin(0.0f, 0.0f);
    for (size_t i = 0; i < players.size(); ++i)
    {
        MetaSolar::Player& ship = *players[i];
        // This is a reference, so spent keys are written straight into the shared scores.
        int& keys = globalData->playerScores[i];
        if (barriers > 0)
        {
            const float r = barrierRadius(barriers);
            // With three barriers, contact begins below 300 + 32 = 332 from the origin.
            if (distance(ship.position, origin) < r + MetaSolar::Player::radius)
            {
                if (keys < 1)
                {
                    // Held on the barrier, keeping its velocity: it slides round.
                    ship.setPosition(pushOutOfBarrier(ship, MetaSolar::Player::radius, origin, r), false);
                }
                else
                {
                    // One key opens one barrier. Later ships in this same loop already test
                    // against the smaller radius.
                    --barriers;
                    keys = std::max(0, keys - 1);
                    globalData->sunBarriers = barriers;
                    ship.setKeyCount(keys);
                    playEventNote();
                }
            }
        }
        // The sun is tested after any barrier push, so a held ship's corrected position counts.
        if (distance(ship.position, origin) < sunReach)
            candidates.push_back(static_cast<int>(i));
    }

    // A lone ship cannot win.
    if (candidates.empty() || players.size() < 2)
        return false;
    winSun(candidates);
    return true;
}

void MetaSolarState::testPlanets()
{
    // Ships and planets are scanned in order, and the first touching pair alone picks the target.
    for (const auto& ship : players)
    {
        for (const auto& planet : planets)
        {
            if (!(distance(planet->position, ship->position) < planet->size + MetaSolar::Player::radius))
                continue;
            // Every ship flies to the planet, not only the one that touched it.
            for (const auto& flyer : players)
                flyer->flyTo(planet->position);
            // Setting the fade above zero switches update into the entry phase.
            fade = fadeStep;
            target = planet->gameState;
            playEventNote();
            return;
        }
    }
}

void MetaSolarState::winSun(const std::vector<int>& candidates)
{
    // The nearest wins; at equal distance the one earlier in the list.
    float best = 10000.0f;
    // best starts at 10000, so if no candidate is nearer than that, the first candidate wins.
    int nearest = candidates.front();
    for (int c : candidates)
    {
        const float d = lengthOf(players[static_cast<size_t>(c)]->position);
        if (d < best)
        {
            best = d;
            nearest = c;
        }
    }

    particles.emit(TwoFloats(0.0f, 0.0f), L"SunBack");
    winner = nearest;
    // Each loser bursts into particles of its own sprite and is stopped where update no longer
    // steps it.
    for (size_t i = players.size(); i-- > 0;)
    {
        if (static_cast<int>(i) == winner)
            continue;
        MetaSolar::Player& ship = *players[i];
        particles.emit(ship.position, ship.spriteName);
        // Out of the picture.
        ship.setPosition(TwoFloats(-10000.0f, -10000.0f), true);
    }
    playWinNote();
    for (int pad = 0; pad < 4; ++pad)
        setPadLevel(pad, 0.0f);
}

bool MetaSolarState::parsePlayerAction(const std::wstring& action, int& player, std::wstring& control) const
{
    // The player number comes back counting from 1, and callers index with n - 1.
    return PlayerControls::parsePlayerAction(action, playerCount, player, control);
}

void MetaSolarState::actionPressed(const std::wstring& action, const std::wstring&, int)
{
    if (PlayerControls::isPlayerAction(action))
    {
        int n = 0;
        std::wstring control;
        if (parsePlayerAction(action, n, control))
            analogueInput(action, controls[n - 1].press(control), 0, 0);
        return;
    }
    if (action == L"Escape")
    {
        paused = !paused;
        return;
    }
    // While paused or after a win, any other action leaves for the title screen. Otherwise it is
    // ignored.
    if (paused || winner >= 0)
        changeState(L"TitleScreen", L"");
}

void MetaSolarState::actionReleased(const std::wstring& action, const std::wstring&, int)
{
    int n = 0;
    std::wstring control;
    if (parsePlayerAction(action, n, control))
        analogueInput(action, controls[n - 1].release(control), 0, 0);
}

void MetaSolarState::analogueInput(const std::wstring& action, float value, int, int)
{
    // Stick values are taken in every phase, paused and won included.
    int n = 0;
    std::wstring control;
    if (parsePlayerAction(action, n, control))
        players[static_cast<size_t>(n - 1)]->analogueInput(control, value);
}

void MetaSolarState::draw(const std::shared_ptr<Drawer>& drawerPtr, float)
{
    if (!drawerPtr)
        return;
    Drawer& drawer = *drawerPtr;
    const TwoFloats size = areaSize();
    const TwoFloats one(1.0f, 1.0f);

    drawer.fillRect(TwoFloats(0.0f, 0.0f), size, white, 1.0f);

    // The world is drawn between apply and undo, and the texts after that in screen coordinates.
    const ViewFitting::View view = camera.fit(size);
    ViewFitting::apply(drawer, view);

    // Rings go under everything else, and the ships go over the planets and barriers.
    for (const auto& ship : players)
        ship->drawRings(drawer);
    for (const auto& planet : planets)
        planet->drawOrbit(drawer);
    sun.draw(drawer, winner < 0);
    for (const auto& planet : planets)
        planet->draw(drawer);
    for (const BarrierRing& ring : barrierRings)
        if (barriers > ring.above)
            drawer.drawImage(ring.sprite, TwoFloats(ring.corner, ring.corner), one, white, 1.0f);
    for (const auto& ship : players)
        ship->draw(drawer);

    if (winner >= 0)
    {
        // The trophy rides above the winner.
        const TwoFloats at = players[static_cast<size_t>(winner)]->position;
        drawer.drawImage(L"Trophy", TwoFloats(at.x - 39.0f, at.y - 121.0f), one, white, 1.0f);
    }
    particles.draw(drawer, TwoFloats(0.0f, 0.0f));

    ViewFitting::undo(drawer, view);

    if (winner >= 0)
        drawer.drawText(L"winner!", L"WinnerFont", winnerTextLayout, TwoFloats(0.0f, size.y * 0.5f + 128.0f), size.x,
                        centred, 1.0f, black, 1.0f);
    if (paused)
    {
        drawer.drawTextDirect(L"paused", L"CountFont", TwoFloats(0.0f, size.y * 0.5f), size.x, centred, 1.0f, black,
                              1.0f);
        drawer.drawTextDirect(L"- pause button again to resume -\n- any other to quit -", L"TitleFont",
                              TwoFloats(0.0f, size.y * 0.5f + 160.0f), size.x, centred, 1.0f, black, 1.0f);
    }
    // The screen whitens as the ships fly in.
    if (fade > 0.0f)
        drawer.fillRect(TwoFloats(0.0f, 0.0f), size, white, std::min(fade, 1.0f));
}

TwoFloats MetaSolarState::areaSize() const
{
    // Without an application or with an empty area, the size falls back to 1280 × 720.
    const TwoFloats* size = app ? app->getDrawingAreaSize() : nullptr;
    if (size && size->x > 0.0f && size->y > 0.0f)
        return *size;
    return TwoFloats(1280.0f, 720.0f);
}

void MetaSolarState::setPadLevel(int pad, float level)
{
    if (music)
        music->setPadLevel(pad, level);
}

void MetaSolarState::playEventNote()
{
    // The random position is drawn even without music, so the random sequence does not depend on
    // the sounder.
    const float position = Random::instance().nextFloat();
    if (music)
        music->playEventNote(position);
}

void MetaSolarState::playWinNote()
{
    const float position = Random::instance().nextFloat();
    if (music)
        music->playWinNote(position);
}
