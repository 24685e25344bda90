/*
 * Provides the application's setup hooks. setUpApp fixes the 1280 x 720 drawing area, registers
 * the game-state creators, installs the default key bindings and sets the loading-screen colours.
 * The three create functions then supply the drawer, the sounder and the shared data object.
 * Registration is skipped when application is null and key bindings when keyManager is null, but
 * the area and colours are set either way.
 */
#include "Zolkit/AppSettings.h"

#include "Zolkit/Application.h"
#include "Zolkit/GlobalData.h"
#include "Zolkit/KeyManager.h"
#include "Zolkit/Option.h"
#include "Zolkit/drawing/Drawer.h"
#include "Zolkit/drawing/DrawingAreaMode.h"
#include "Zolkit/drawing/GLESDrawer.h"
#include "Zolkit/drawing/GLImmediateDrawer.h"
#include "Zolkit/sound/Sounder.h"
#include "src/DrawerChoice.h"
#include "src/shell/GameSelector.h"
#include "src/shell/Instructions.h"
#include "src/shell/MetaSeriesState.h"
#include "src/KelvaraGlobalData.h"
#include "src/shell/TitleScreen.h"
#include "src/shell/solar/MetaSolarState.h"
#include "src/games/ball/KelvaraBallState.h"
#include "src/games/collect/KelvaraCollectState.h"
#include "src/games/fight/KelvaraFightState.h"
#include "src/games/race/KelvaraRaceState.h"
#include "src/games/scramble/KelvaraScrambleState.h"
#include "src/games/sumo/KelvaraSumoState.h"
#include "src/games/swarm/KelvaraSwarmState.h"
#include "src/synth/OssmereSounder.h"

namespace {

// Player n is bound to joystick n - 1 only; the keyboard reaches no player
// action by default.
void addPlayerBindings(KeyManager* keys, int player)
{
    // p is the action prefix and joy the zero-based stick name, so player 3 gets P3Up bound to
    // Joy2Up, P3Attract to Joy2LeftTrigger and so on.
    const std::wstring p = L"P" + std::to_wstring(player);
    const std::wstring joy = L"Joy" + std::to_wstring(player - 1);
    keys->addBinding(p + L"Up", joy + L"Up", true);
    keys->addBinding(p + L"Left", joy + L"Left", true);
    keys->addBinding(p + L"Right", joy + L"Right", true);
    keys->addBinding(p + L"Down", joy + L"Down", true);
    keys->addBinding(p + L"Attract", joy + L"LeftTrigger", true);
    keys->addBinding(p + L"Repel", joy + L"RightTrigger", true);
}

} // namespace

// Either pointer may be null; only the part that needs it is skipped.
void AppSettings::setUpApp(CmdLineParams& params, Application* application, KeyManager* keyManager)
{
    (void)params; // the options are handled after this

    drawingAreaWidth = 1280;
    drawingAreaHeight = 720;
    drawingAreaMode = AdaptHeight;

    // The game states, in this order (each state's own file adds its line
    // here when it lands): KelvaraScrambleState, KelvaraCollectState,
    // KelvaraSwarmState, KelvaraFightState, KelvaraSumoState,
    // KelvaraBallState, KelvaraRaceState, MetaSeriesState, TitleScreen (the
    // start state), MetaSolarState, Instructions, GameSelector.
    if (application) {
        application->registerGameStateCreator(L"KelvaraScrambleState", &kelvaraScrambleStateCreator, false);
        application->registerGameStateCreator(L"KelvaraCollectState", &kelvaraCollectStateCreator, false);
        application->registerGameStateCreator(L"KelvaraSwarmState", &kelvaraSwarmStateCreator, false);
        application->registerGameStateCreator(L"KelvaraFightState", &kelvaraFightStateCreator, false);
        application->registerGameStateCreator(L"KelvaraSumoState", &kelvaraSumoStateCreator, false);
        application->registerGameStateCreator(L"KelvaraBallState", &kelvaraBallStateCreator, false);
        application->registerGameStateCreator(L"KelvaraRaceState", &kelvaraRaceStateCreator, false);
        application->registerGameStateCreator(L"MetaSeriesState", &metaSeriesStateCreator, false);
        // Only this registration passes true; every other state is registered with false.
        application->registerGameStateCreator(L"TitleScreen", &titleScreenCreator, true);
        application->registerGameStateCreator(L"MetaSolarState", &metaSolarStateCreator, false);
        application->registerGameStateCreator(L"Instructions", &instructionsCreator, false);
        application->registerGameStateCreator(L"GameSelector", &gameSelectorCreator, false);
    }

    if (keyManager) {
        // Players 1 to 4 take joysticks 0 to 3, the same four sticks that the Action and Escape
        // loops below reach.
        for (int player = 1; player <= 4; ++player)
            addPlayerBindings(keyManager, player);
        keyManager->addBinding(L"TakeScreenshot", L"F2", true);
        keyManager->addBinding(L"Reset", L"F5", true);
        keyManager->addBinding(L"Escape", L"Escape", true);
        // Action and Escape are bound to several inputs each. Action gets Space, Return and button
        // 10 of every stick. Escape gets the Escape key and buttons 4 and 5 of every stick. Any
        // one of them triggers the action.
        keyManager->addBinding(L"Action", L"Space", true);
        keyManager->addBinding(L"Action", L"Return", true);
        for (int joy = 0; joy < 4; ++joy)
            keyManager->addBinding(L"Action", L"Joy" + std::to_wstring(joy) + L"Button10", true);
        for (int joy = 0; joy < 4; ++joy)
            keyManager->addBinding(L"Escape", L"Joy" + std::to_wstring(joy) + L"Button5", true);
        for (int joy = 0; joy < 4; ++joy)
            keyManager->addBinding(L"Escape", L"Joy" + std::to_wstring(joy) + L"Button4", true);
    }

    // White background, black cells, a fade to white: the title screen is
    // drawn on white.
    const float white[3] = {1.0f, 1.0f, 1.0f};
    const float black[3] = {0.0f, 0.0f, 0.0f};
    // The arguments follow the order in the comment above: background, cells, the next colour,
    // then the fade colour.
    setLoadingColours(white, black, black, white);
}

// The support check is passed as a function, so chooseDrawer runs it only when name does not
// already force the immediate drawer. Both that name and missing shader support end in a
// GLImmediateDrawer.
std::shared_ptr<Drawer> AppSettings::createDrawer(const std::wstring& name)
{
    if (chooseDrawer(name, &GLESDrawer::isSupported) == DrawerKind::Shader)
        return std::make_shared<GLESDrawer>();
    return std::make_shared<GLImmediateDrawer>();
}

// Each call builds a new OssmereSounder, the same engine that MusicBenchmark renders.
std::shared_ptr<Sounder> AppSettings::createSounder()
{
    return std::make_shared<OssmereSounder>();
}

// The object made here is the one ScreenSupport::sharedData later casts back to KelvaraGlobalData.
std::shared_ptr<GlobalData> AppSettings::createGlobalData()
{
    return std::make_shared<KelvaraGlobalData>();
}
