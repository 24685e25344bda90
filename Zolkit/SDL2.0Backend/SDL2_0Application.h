#pragma once
// The program on SDL: window, OpenGL context, renderer, audio device, music
// engine, key bindings, shared data and the current game state. Turns SDL
// events into calls on the current state and runs the fixed-step loop.

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Zolkit/Application.h"
#include "Zolkit/CmdLineCallback.h"
#include "Zolkit/FrameClock.h"
#include "Zolkit/GameStateMachine.h"
#include "Zolkit/TwoFloats.h"
#include "Zolkit/SDL2.0Backend/SDL2_0KeyManager.h"
#include "Zolkit/SDL2.0Backend/SDL2_0PadMapper.h"
#include "Zolkit/sound/AudioDevice.h"

class Drawer;
class GameState;
class Sounder;

class SDL2_0Application : public Application, public CmdLineCallback, public AudioDeviceCallback
{
public:
    SDL2_0Application();
    ~SDL2_0Application() override;
    SDL2_0Application(const SDL2_0Application&) = delete;
    SDL2_0Application& operator=(const SDL2_0Application&) = delete;

    int init(CmdLineParams& params) override;

    // The first steps of init: declares the application's options, lets the
    // game set itself up and handles the options (the command line merged
    // with config.txt). False when the start goes no further ("--help").
    // Opens nothing: the fuzzer drives the option handling through it.
    bool handleOptions(CmdLineParams& params);
    void audioCallback(const float* input, float* output, int frames) override;
    void run() override;
    void quit() override;
    void warpMouse(const TwoFloats& position) override;
    void grabMouse(bool grab) override;
    void changeState(std::wstring name, std::wstring argument) override;
    void registerGameStateCreator(const std::wstring& name, GameStateCreatorBase* creator, bool isStart) override;
    void setDoubleBuffering(bool on) override;
    std::uint32_t getTicks() override;
    AppSettings* getAppSettings() override;
    ResourceList* getResourceList() override;
    std::shared_ptr<GlobalData>& getGlobalData() override;
    const TwoFloats* getDrawingAreaSize() override;
    std::shared_ptr<AudioDevice>& getAudioDevice() override;
    int getNumJoysticks() override;
    void rumble(int joystickInstanceId, float strength, float seconds) override;
    void setAudioDevice(std::shared_ptr<AudioDevice> device) override;

    // The application's own command-line options.
    void onOption(const Option& option, const std::wstring& value) override;

    // Seams for in-process tests: a renderer in place of the settings' choice,
    // and the first state in place of the loading screen. Set before init.
    void setDrawerFactory(std::function<std::shared_ptr<Drawer>(const std::wstring& name)> factory);
    void setFirstStateCreator(GameStateCreatorBase* creator);

    // Read by tests.
    const std::shared_ptr<GameState>& getCurrentState() const { return states.current(); }
    bool isQuitRequested() const { return quitRequested; }
    int getScreenWidth() const { return screenWidth; }
    int getScreenHeight() const { return screenHeight; }
    bool isWindowed() const { return windowed; }
    const std::wstring& getDrawerName() const { return drawerName; }
    const std::wstring& getAudioAPI() const { return audioAPI; }

    // Why the start could not go on (no display, no window, no OpenGL
    // context, no renderer), in one line for the player; empty when it went
    // on or ended by request. The entry prints it and exits with status 1.
    const std::wstring& getStartFailure() const { return startFailure; }

private:
    void readSizeOption(const std::wstring& name, const std::wstring& value, int& size);
    // Records why the start cannot go on and asks to quit. The stored values
    // among shortForms that the start used are named with config.txt, the
    // file to edit or delete.
    void failStart(const std::wstring& reason, const CmdLineParams& params,
                   const std::vector<std::wstring>& shortForms);
    bool noDisplay() const;
    void takeDesktopSize();
    void requestPixelFormat();
    void openJoysticks();
    void closeJoysticks();
    void startAudio();
    void runFrame();
    void dispatchEvent(const SDL_Event& event);
    void dispatchKey(const SDL_KeyboardEvent& key, bool pressed);
    TwoFloats toDrawingArea(int x, int y) const;
    // Carries out a change a handler asked for, once that handler has returned.
    void afterHandler();

    // Declaration order is the reverse of destruction order.
    SDL_Window* window = nullptr;
    SDL_GLContext glContext = nullptr;
    std::unique_ptr<AppSettings> appSettings;
    std::unique_ptr<ResourceList> resourceList;
    std::shared_ptr<GlobalData> globalData;
    TwoFloats drawingAreaSize;
    std::shared_ptr<AudioDevice> audioDevice;
    std::shared_ptr<Drawer> drawer;
    std::shared_ptr<Sounder> sounder;
    SDL2_0KeyManager keyManager;
    std::vector<SDL_Joystick*> joysticks;
    std::vector<SDL_Haptic*> haptics; // by joystick instance id
    SDL2_0PadMapper padMapper;        // known pads, renumbered
    GameStateMachine states;          // the registry, then the current state
    FrameClock clock;
    bool sdlInitialised = false;
    bool quitRequested = false;
    int screenWidth = -1;
    int screenHeight = -1;
    bool windowed = false;
    bool mute = false;
    std::wstring drawerName;
    std::wstring audioAPI = L"SDL";
    bool helpRequested = false;
    bool vsync = true;
    bool doubleBuffering = true;
    std::vector<std::wstring> actions; // refilled for every event
    std::wstring startFailure;

    std::function<std::shared_ptr<Drawer>(const std::wstring&)> drawerFactory;
    GameStateCreatorBase* firstStateCreator = nullptr;
};
