#pragma once
// The solar-system campaign. The players' ships fly among seven planets (six
// with three players) circling the Sun; a ship touching a planet takes every
// ship there while the screen fades to white, and the planet's game starts.
// Each game's winner earns a key; keys open the three barriers round the Sun,
// outermost first, and a ship without one is held outside the outermost
// closed barrier. The first ship to reach the Sun wins.
//
// The state is destroyed whenever a planet's game starts and made again when
// that game returns; where the planets stood, where the ships were, the
// barriers and the keys live in the shared game data meanwhile.

#include <memory>
#include <string>
#include <vector>

#include "Zolkit/GameState.h"
#include "Zolkit/GameStateCreator.h"
#include "Zolkit/TwoFloats.h"
#include "Zolkit/drawing/TextLayout.h"
#include "src/PlayerControls.h"
#include "src/games/common/ParticleBurst.h"
#include "src/games/common/ViewFitting.h"
#include "src/shell/solar/MetaSolarPlayer.h"
#include "src/shell/solar/Planet.h"
#include "src/shell/solar/Sun.h"

class GameMusic;
class KelvaraGlobalData;

class MetaSolarState : public GameState
{
public:
    static constexpr float firstOrbit = 448.0f;
    // A ship closer than this to the Sun's centre has reached it.
    static constexpr float sunReach = 108.0f;
    // The ships' circle at the start and on return from a planet.
    static constexpr float startCircle = 64.0f;
    static constexpr float returnCircle = 160.0f;
    static constexpr float fadeStep = 0.02f;

    MetaSolarState(Application* app, const std::shared_ptr<Sounder>& sounder);
    ~MetaSolarState() override;

    void update() override;
    void draw(const std::shared_ptr<Drawer>& drawer, float alpha) override;
    // Player actions go to the ships in every phase; "Escape" pauses and
    // resumes; any other action leaves for the title screen once paused or
    // won, and does nothing otherwise.
    void actionPressed(const std::wstring& action, const std::wstring& inputName, int modifierIndex) override;
    void actionReleased(const std::wstring& action, const std::wstring& inputName, int modifierIndex) override;
    void analogueInput(const std::wstring& action, float value, int joystickId, int axis) override;
    std::wstring getName() override { return L"MetaSolarState"; }

    // The point on the line from centre through the ship at shipRadius +
    // barrierRadius from centre. A ship exactly at the centre has no such
    // line; it is put below the centre (angle 0), so it cannot stay inside.
    static TwoFloats pushOutOfBarrier(const MetaSolar::Player& ship, float shipRadius, const TwoFloats& centre,
                                      float barrierRadius);
    // The barrier in force with this many closed: its radius; 0 when all
    // are open.
    static float barrierRadius(int barriersLeft);

    // For tests and tools: read-only views of the campaign.
    const std::vector<std::shared_ptr<MetaSolar::Player>>& getPlayers() const { return players; }
    const std::vector<std::shared_ptr<Planet>>& getPlanets() const { return planets; }
    const Sun& getSun() const { return sun; }
    const ParticleBurst& getParticles() const { return particles; }
    int getBarriers() const { return barriers; }
    float getFade() const { return fade; }
    const std::wstring& getTarget() const { return target; }
    int getWinner() const { return winner; }
    bool isPaused() const { return paused; }
    const ViewFitting& getCamera() const { return camera; }
    // The part of the world the next draw shows.
    ViewFitting::View getView() const { return camera.fit(areaSize()); }

private:
    void buildPlanets();
    void placeShips(const TwoFloats& centre, float radius);
    // Ship i's pad level from its pull and the ships near it.
    void updatePadLevel(size_t i);
    void followWithCamera();
    // Saves the planets and asks for the entered planet's game.
    void enterPlanet();
    // Barriers and the Sun; returns whether somebody has won.
    bool testBarriersAndSun();
    void testPlanets();
    void winSun(const std::vector<int>& candidates);
    bool parsePlayerAction(const std::wstring& action, int& player, std::wstring& control) const;
    TwoFloats areaSize() const;

    void setPadLevel(int pad, float level);
    void playEventNote();
    void playWinNote();

    std::vector<std::shared_ptr<MetaSolar::Player>> players;
    std::vector<std::shared_ptr<Planet>> planets;
    Sun sun;
    int barriers = 3;
    ViewFitting camera;
    ParticleBurst particles;
    float fade = 0.0f;
    std::wstring target;
    // The entered planet's game is asked for once: a name the application
    // does not know is logged there and changes nothing, and asking again on
    // every update would rewrite the records and repeat that line.
    bool entryAsked = false;
    TextLayout winnerTextLayout;
    int winner = -1;
    bool paused = false;
    PlayerControls controls[4];
    int playerCount = 2;
    std::shared_ptr<KelvaraGlobalData> globalData;
    std::shared_ptr<Sounder> sounder;
    std::shared_ptr<GameMusic> music; // the sounder's game calls, when it has them
};

extern GameStateCreator<MetaSolarState> metaSolarStateCreator;
