/*
 * Runs the game on SDL 2: options set its fields, init brings up SDL, the window, the OpenGL
 * context, the renderer, joysticks and audio, and run then loops over frames until a quit is
 * requested. Each frame polls events through the pad mapper, hands them to the current state, runs
 * fixed update steps from the clock and draws with the leftover fraction. After every handler call
 * afterHandler carries out any state change that handler asked for, so input that follows reaches
 * the new state. A failed start is recorded once in startFailure, with a hint naming the
 * config.txt values it used, and then quit is requested.
 */
#include "Zolkit/SDL2.0Backend/SDL2_0Application.h"

#include <cstring>
#include <sstream>

#include "Zolkit/ApplicationOptions.h"
#include "Zolkit/CmdLineParams.h"
#include "Zolkit/GameState.h"
#include "Zolkit/GameStateCreatorBase.h"
#include "Zolkit/GlobalData.h"
#include "Zolkit/LoadingScreen.h"
#include "Zolkit/Option.h"
#include "Zolkit/ResourceList.h"
#include "Zolkit/SDL2.0Backend/SDL2_0AudioDevice.h"
#include "Zolkit/drawing/Drawer.h"
#include "Zolkit/helper/DebugLog.h"
#include "Zolkit/helper/UTF8File.h"
#include "Zolkit/sound/PortAudioDevice.h"
#include "Zolkit/sound/Sounder.h"
#include "Zolkit/AppSettings.h"

namespace
{
// Read right after the failing SDL call, since SDL keeps only its last error text.
std::wstring sdlError()
{
    std::wstring text;
    UTF8File::charToWstring(SDL_GetError(), text);
    return text;
}

// Window size used when the desktop's size cannot be read.
const int fallbackWidth = 1280;
const int fallbackHeight = 720;
}

// Making the ResourceList here runs the game's declareResources before any option is read.
SDL2_0Application::SDL2_0Application()
    : appSettings(new AppSettings()), resourceList(new ResourceList())
{
}

// Teardown reverses init: the audio device stops first so its thread no longer reaches the
// sounder, then joysticks, context and window go before SDL_Quit.
SDL2_0Application::~SDL2_0Application()
{
    if (audioDevice)
        audioDevice->stop();
    closeJoysticks();
    if (glContext)
        SDL_GL_DeleteContext(glContext);
    glContext = nullptr;
    if (window)
        SDL_DestroyWindow(window);
    window = nullptr;
    if (sdlInitialised)
        SDL_Quit();
    // The members go now, in reverse order: the current state (its destructor
    // may still reach the sounder), the registry, the key manager (which may
    // save keyconfig.txt), the sounder, the renderer, the audio device, the
    // shared data, the resource list and the settings.
}

// ---------------------------------------------------------------- options

void SDL2_0Application::readSizeOption(const std::wstring& name, const std::wstring& value, int& size)
{
    // A leading integer is enough: "800x" reads as 800, while "x800" leaves the size unchanged.
    std::wistringstream in(value);
    int parsed = 0;
    if (!(in >> parsed))
        return; // not a number: the size stays as it was
    // -1 means "take the desktop's size" (see takeDesktopSize); for example "0" and "-5" both
    // become -1.
    if (parsed <= 0 && parsed != -1)
    {
        // A zero or negative size would reach the drawing-area fitting as a
        // division by zero or a negative window.
        ZLOG(L"SDL2.0Application: Ignoring " << name << L" " << parsed
                                              << L"; using the screen's size instead.");
        parsed = -1;
    }
    size = parsed;
}

// Matches on Option::name, not on its command-line forms; window and mute ignore the value they
// are given.
void SDL2_0Application::onOption(const Option& option, const std::wstring& value)
{
    const std::wstring& name = option.name;
    if (name == L"width")
        readSizeOption(name, value, screenWidth);
    else if (name == L"height")
        readSizeOption(name, value, screenHeight);
    else if (name == L"window")
        windowed = true;
    else if (name == L"mute")
        mute = true;
    else if (name == L"drawer")
        drawerName = value;
    else if (name == L"audioAPI")
        audioAPI = value;
    else if (name == L"debug")
        DebugLog::instance().setEnabled(true);
    else if (name == L"help")
    {
        // helpRequested makes handleOptions return false, so init returns before SDL is started.
        helpRequested = true;
        quit();
    }
}

// ---------------------------------------------------------------- init

void SDL2_0Application::takeDesktopSize()
{
    // The desktop's size needs SDL's video part, so it is read after SDL_Init.
    if (screenWidth == -1 || screenHeight == -1)
    {
        SDL_DisplayMode mode;
        int width = fallbackWidth;
        int height = fallbackHeight;
        // A non-positive mode is treated as unreadable, and the 1280 by 720 fallback is used.
        if (SDL_GetDesktopDisplayMode(0, &mode) == 0 && mode.w > 0 && mode.h > 0)
        {
            width = mode.w;
            height = mode.h;
        }
        else
        {
            ZLOG(L"SDL2.0Application: Could not read the desktop size: " << sdlError());
        }
        // Only the missing side is replaced: "--width 800" alone gives 800 by the desktop's
        // height.
        if (screenWidth == -1)
            screenWidth = width;
        if (screenHeight == -1)
            screenHeight = height;
    }
    ZLOG(L"SDL2.0Application: Screen width = " << screenWidth << L"; Screen height = " << screenHeight);
}

// Sets the GL attributes before init creates the window and context. Each refused attribute is
// only logged.
void SDL2_0Application::requestPixelFormat()
{
    SDL_DisplayMode mode;
    // Preset so that a failed SDL_GetDesktopDisplayMode leaves a 32-bit format and takes the 8-bit
    // branch.
    mode.format = SDL_PIXELFORMAT_RGB888;
    SDL_GetDesktopDisplayMode(0, &mode);
    // A format value at or above SDL_PIXELFORMAT_RGB24 gets 8 bits per channel plus alpha;
    // anything lower gets 5 bits per colour and no alpha size.
    if (static_cast<Uint32>(mode.format) >= static_cast<Uint32>(SDL_PIXELFORMAT_RGB24))
    {
        ZLOG(L"SDL2.0Application: Display is 32bit.");
        if (SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8) != 0)
            ZLOG(L"SDL2.0Application: Could not set red pixel size to 8.");
        if (SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8) != 0)
            ZLOG(L"SDL2.0Application: Could not set green pixel size to 8.");
        if (SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8) != 0)
            ZLOG(L"SDL2.0Application: Could not set blue pixel size to 8.");
        if (SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8) != 0)
            ZLOG(L"SDL2.0Application: Could not set alpha pixel size to 8.");
    }
    else
    {
        ZLOG(L"SDL2.0Application: Display is 16bit.");
        if (SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 5) != 0)
            ZLOG(L"SDL2.0Application: Could not set red pixel size to 5.");
        if (SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 5) != 0)
            ZLOG(L"SDL2.0Application: Could not set green pixel size to 5.");
        if (SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 5) != 0)
            ZLOG(L"SDL2.0Application: Could not set blue pixel size to 5.");
    }
    if (SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16) != 0)
        ZLOG(L"SDL2.0Application: Could not set depth size to 16.");
    // doubleBuffering comes from setDoubleBuffering, which therefore has to be called before init.
    if (SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, doubleBuffering ? 1 : 0) != 0)
        ZLOG(L"SDL2.0Application: Could not set double buffering.");
}

// Opens each joystick SDL lists, then tries a haptic for each one opened. The haptics vector is
// indexed by joystick instance id, not by the order of opening.
void SDL2_0Application::openJoysticks()
{
    SDL_JoystickEventState(SDL_ENABLE);
    const int count = SDL_NumJoysticks();
    for (int i = 0; i < count; ++i)
    {
        SDL_Joystick* joystick = SDL_JoystickOpen(i);
        if (!joystick)
            continue; // gets no slot and no rumble
        // One empty haptic slot per opened joystick, so the count of opened joysticks bounds the
        // instance ids that can rumble.
        joysticks.push_back(joystick);
        haptics.push_back(nullptr);
    }
    for (SDL_Joystick* joystick : joysticks)
    {
        SDL_Haptic* haptic = SDL_HapticOpenFromJoystick(joystick);
        if (!haptic)
        {
            ZLOG(L"SDL2.0Application: Error opening haptics: " << sdlError());
            continue;
        }
        const SDL_JoystickID id = SDL_JoystickInstanceID(joystick);
        // An id outside the slots, or one already taken, keeps no haptic: with two joysticks open,
        // the slots are 0 and 1, so an instance id of 2 gets no rumble.
        if (id < 0 || static_cast<size_t>(id) >= haptics.size() || haptics[static_cast<size_t>(id)])
        {
            SDL_HapticClose(haptic); // no slot for this instance id
            continue;
        }
        SDL_HapticRumbleInit(haptic);
        haptics[static_cast<size_t>(id)] = haptic;
    }
    padMapper.openAll(); // pads SDL knows arrive in the default bindings' layout
    ZLOG(L"SDL2.0Application: Initialised " << joysticks.size() << L" joysticks.");
}

// Closes the pad mapper, then the haptics opened from the joysticks, then the joysticks
// themselves. Haptic slots are nulled but kept, so a later rumble call finds nullptr and does
// nothing.
void SDL2_0Application::closeJoysticks()
{
    padMapper.closeAll();
    for (SDL_Haptic*& haptic : haptics)
        if (haptic)
        {
            SDL_HapticClose(haptic);
            haptic = nullptr;
        }
    for (SDL_Joystick* joystick : joysticks)
        SDL_JoystickClose(joystick);
    joysticks.clear();
}

void SDL2_0Application::startAudio()
{
    // Only the exact value "SDL" picks SDL's device; any other value, empty included, picks
    // PortAudio, which still receives the name through setAPI.
    bool sdlAudio = audioAPI == L"SDL";
    if (sdlAudio)
    {
        audioDevice = std::make_shared<SDL2_0AudioDevice>();
        ZLOG(L"SDL2.0Application: Using SDL2.0AudioDevice for sound");
    }
    else
    {
        audioDevice = std::make_shared<PortAudioDevice>();
        ZLOG(L"SDL2.0Application: Using PortAudioDevice for sound");
    }
    audioDevice->setAPI(audioAPI);
    // The application itself is the callback, so the device's thread calls audioCallback.
    audioDevice->setCallback(this);

    sounder = appSettings->createSounder();
    if (!sounder)
    {
        // Nothing would fill the device's blocks, so it is not started.
        ZLOG(L"SDL2.0Application: No Sounder; running without sound.");
        return;
    }
    // The format is copied before start, so it is in place before the first audioCallback renders.
    sounder->numInputChannels = audioDevice->getNumInputChannels();
    sounder->numOutputChannels = audioDevice->getNumOutputChannels();
    sounder->sampleRate = audioDevice->getSampleRate();
    ZLOG(L"SDL2.0Application: Sounder initialised.");

    // A failed start is only logged; the sounder is kept, so the states still get it.
    if (audioDevice->start())
        ZLOG(L"SDL2.0Application: Audio device started.");
    else
        ZLOG(L"SDL2.0Application: Could not start audio device.");
    if (sdlAudio)
    {
        // The SDL device knows the format it was granted only after start.
        sounder->numInputChannels = audioDevice->getNumInputChannels();
        sounder->numOutputChannels = audioDevice->getNumOutputChannels();
        sounder->sampleRate = audioDevice->getSampleRate();
    }
    ZLOG(L"SDL2.0Application: Audio device num channels: " << audioDevice->getNumInputChannels() << L"(in) "
                                                           << audioDevice->getNumOutputChannels() << L"(out)");
    ZLOG(L"SDL2.0Application: Audio device samplerate: " << audioDevice->getSampleRate());
}

// Every option is declared, the ones from this class and then the settings' own along with the key
// manager's, before handleParams reads the arguments. Returns false when help was asked for.
bool SDL2_0Application::handleOptions(CmdLineParams& params)
{
    ApplicationOptions::declare(params, this);

    appSettings->setUpApp(params, this, &keyManager);
    ZLOG(L"SDL2.0Application: Initialised AppSettings.");

    params.handleParams();
    return !helpRequested;
}

// Records why the start failed and asks to quit. For each given short form that took its value
// from config.txt, the pair is added, as in "... The start used -w 99999 -h 1 from <config path>:
// edit or delete that file."
void SDL2_0Application::failStart(const std::wstring& reason, const CmdLineParams& params,
                                  const std::vector<std::wstring>& shortForms)
{
    std::wstring line = reason;
    std::wstring stored;
    for (const std::wstring& shortForm : shortForms)
    {
        auto it = params.getStoredValuesUsed().find(shortForm);
        if (it != params.getStoredValuesUsed().end())
            stored += (stored.empty() ? L"" : L" ") + it->first + L" " + it->second;
    }
    if (!stored.empty())
        line += L" The start used " + stored + L" from " + CmdLineParams::getConfigFilePath().getPath() +
                L": edit or delete that file.";
    // Only the first failure is kept; a later one does not replace it.
    if (startFailure.empty())
        startFailure = line;
    quit();
}

bool SDL2_0Application::noDisplay() const
{
    // With no X or Wayland display SDL falls back on a video driver that
    // shows nothing; the window and even a context may still be made, and
    // the start would fail later on the renderer. One asked for by name is
    // taken as meant.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    // A null driver name, or any non-empty SDL_VIDEODRIVER, returns false; an empty variable
    // counts as not set.
    if (!driver || (asked && *asked))
        return false;
    return std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0;
}

// Always returns 0; success or failure shows in quitRequested and startFailure. The steps depend
// on their order: options, SDL, display check, desktop size, GL attributes, window, context,
// renderer, joysticks, audio and then the first state.
int SDL2_0Application::init(CmdLineParams& params)
{
    if (!handleOptions(params))
        return 0;
    ZLOG(L"SDL2.0Application: Handled all command line params.");
    globalData = appSettings->createGlobalData();

    // Audio is brought up on its own below, so that a machine without sound
    // still gets its window.
    if (SDL_Init(SDL_INIT_TIMER | SDL_INIT_VIDEO | SDL_INIT_JOYSTICK | SDL_INIT_HAPTIC) != 0)
    {
        const std::wstring error = sdlError();
        ZLOG(L"SDL2.0Application: Could not initialise SDL.");
        // An empty list of short forms: no stored value is named in the message.
        failStart(L"could not initialise SDL: " + error, params, {});
        return 0;
    }
    sdlInitialised = true;
    ZLOG(L"SDL2.0Application: SDL Initialised");
    if (noDisplay())
    {
        std::wstring driver;
        UTF8File::charToWstring(SDL_GetCurrentVideoDriver(), driver);
        ZLOG(L"SDL2.0Application: No display; SDL's video driver is " << driver << L".");
        failStart(L"no display found: neither X11 nor Wayland answered, so there is nothing to open the window "
                  L"on (SDL offers only its \"" + driver + L"\" video driver).",
                  params, {});
        return 0;
    }
    bool audioReady = true;
    // Only the SDL audio API needs SDL's audio part here. If it fails, the start goes on silent
    // instead of stopping.
    if (audioAPI == L"SDL" && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
    {
        ZLOG(L"SDL2.0Application: Could not initialise SDL audio: " << sdlError());
        audioReady = false;
    }
    // Needs SDL's video part, and must come before the window, which takes its size.
    takeDesktopSize();

    requestPixelFormat();

    std::string title;
    UTF8File::wstringToChar(applicationName, title, true);
    Uint32 flags = SDL_WINDOW_OPENGL;
    // Without the window option the window is fullscreen at screenWidth by screenHeight.
    if (!windowed)
        flags |= SDL_WINDOW_FULLSCREEN;
    window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, screenWidth,
                              screenHeight, flags);
    if (!window)
    {
        const std::wstring error = sdlError();
        ZLOG(L"SDL2.0Application: Could not create window: " << error);
        // Width, height and window mode are the stored values that can make this fail, so they are
        // named if they came from config.txt.
        failStart(L"could not create the window: " + error, params, {L"-w", L"-h", L"-win"});
        return 0;
    }
    ZLOG(L"SDL2.0Application: Window constructed.");

    // grabMouse does nothing without a window, so grabbing has to follow creation.
    if (appSettings->grabMouse)
    {
        grabMouse(true);
        ZLOG(L"SDL2.0Application: Grabbed mouse.");
    }

    glContext = SDL_GL_CreateContext(window);
    if (!glContext)
    {
        const std::wstring error = sdlError();
        ZLOG(L"SDL2.0Application: Could not create OpenGL context.");
        failStart(L"could not create the OpenGL context: " + error, params, {L"-w", L"-h", L"-win"});
        return 0;
    }
    ZLOG(L"SDL2.0Application: OpenGL context created.");

    if (vsync)
    {
        // A refused swap interval is only logged, and the start goes on without vertical sync.
        if (SDL_GL_SetSwapInterval(1) != 0)
            ZLOG(L"SDL2.0Application: Could not set vertical sync.");
        else
            ZLOG(L"SDL2.0Application: VSync is on.");
    }

    // A factory set through setDrawerFactory wins over the settings' renderer; either one gets the
    // drawer option's value.
    drawer = drawerFactory ? drawerFactory(drawerName) : appSettings->createDrawer(drawerName);
    if (!drawer)
    {
        ZLOG(L"SDL2.0Application: No Drawer. Quitting.");
        // -d is the drawer option's short form, the one stored value that picks the renderer.
        failStart(L"could not start a renderer (run with --debug: the debug log in the home folder says why).",
                  params, {L"-d"});
        return 0;
    }
    drawer->init(screenWidth, screenHeight, appSettings.get());
    // Copied once here: warpMouse and getDrawingAreaSize read this copy, while toDrawingArea asks
    // the drawer each time.
    drawingAreaSize = *drawer->getDrawingAreaSize();
    ZLOG(L"SDL2.0Application: Drawer initialised.");

    openJoysticks();

    if (audioReady)
        startAudio();
    else
    {
        // Silent, but the states still get the music engine.
        sounder = appSettings->createSounder();
    }

    SDL_ShowCursor(SDL_DISABLE);

    // The loading screen is made directly, not through a change of state.
    if (firstStateCreator)
        states.setCurrent(firstStateCreator->create(this, sounder));
    else
    {
        // Colours reach only the built-in loading screen; a state made through
        // setFirstStateCreator gets none. The cast depends on LoadingScreen::creator making a
        // LoadingScreen.
        std::shared_ptr<GameState> loading = LoadingScreen::creator.create(this, sounder);
        static_cast<LoadingScreen&>(*loading).setColours(appSettings->loadingColours);
        states.setCurrent(loading);
    }
    ZLOG(L"SDL2.0Application: Initialisation complete.");
    return 0;
}

// ---------------------------------------------------------------- the loop

void SDL2_0Application::run()
{
    ZLOG(L"SDL2.0Application: Event loop started.");
    // quit() and SDL_QUIT only set the flag, so the current frame always runs to its end before
    // the loop stops.
    while (!quitRequested)
        runFrame();
    ZLOG(L"SDL2.0Application: Event loop finished.");
}

void SDL2_0Application::afterHandler()
{
    // A change that was carried out also resets the clock's smoothing.
    if (states.applyPendingChange(this, sounder))
        clock.resetSmoothing();
}

void SDL2_0Application::runFrame()
{
    SDL_Event event;
    SDL_Event translated;
    while (SDL_PollEvent(&event))
    {
        // The pad mapper may write a renumbered copy into translated. Drop discards an event whose
        // renumbered twin is dispatched instead.
        switch (padMapper.translate(event, translated))
        {
        case SDL2_0PadMapper::Result::PassThrough: dispatchEvent(event); break;
        case SDL2_0PadMapper::Result::Translated: dispatchEvent(translated); break;
        case SDL2_0PadMapper::Result::Drop: break; // its pad's renumbered event is dispatched instead
        }
    }

    // Fed with SDL's milliseconds; a late frame runs several update steps and an early one runs
    // none.
    clock.advance(SDL_GetTicks());
    while (clock.stepDue())
    {
        // current() is read each step, since afterHandler may have swapped in a new state between
        // steps.
        if (states.current())
            states.current()->update();
        afterHandler();
        clock.consumeStep();
    }

    if (drawer)
        drawer->beginFrame();
    if (states.current())
        states.current()->draw(drawer, clock.interpolation());
    // A change asked for while drawing is carried out here, so the next frame draws the new state.
    afterHandler();
    if (drawer)
        drawer->endFrame();
    if (window)
        SDL_GL_SwapWindow(window);
}

// Scales window pixels to drawing-area units: x = 640 in a 1280-wide window with a 16-wide area
// gives 8. Returns (0, 0) without a drawer or for a zero-sized window.
TwoFloats SDL2_0Application::toDrawingArea(int x, int y) const
{
    if (!drawer)
        return TwoFloats(0.0f, 0.0f);
    const TwoFloats* windowSize = drawer->getWindowSize();
    const TwoFloats* areaSize = drawer->getDrawingAreaSize();
    if (windowSize->x <= 0.0f || windowSize->y <= 0.0f)
        return TwoFloats(0.0f, 0.0f);
    return TwoFloats(static_cast<float>(x) / windowSize->x * areaSize->x,
                     static_cast<float>(y) / windowSize->y * areaSize->y);
}

void SDL2_0Application::dispatchKey(const SDL_KeyboardEvent& key, bool pressed)
{
    // actions is a member buffer that each lookup fills. When no action is bound, one empty action
    // is sent, so states still see the key name and modifier.
    keyManager.getKeyActions(key.keysym, actions);
    const std::wstring name = SDL2_0KeyManager::getKeyName(key.keysym.sym);
    const int modifier = SDL2_0KeyManager::modifierIndex(key.keysym.mod);
    if (actions.empty())
        actions.push_back(std::wstring());
    for (const std::wstring& action : actions)
    {
        if (const std::shared_ptr<GameState>& state = states.current())
        {
            if (pressed)
                state->actionPressed(action, name, modifier);
            else
                state->actionReleased(action, name, modifier);
        }
        // Run after each action, so if one action changes the state the remaining actions go to
        // the new one.
        afterHandler();
    }
}

void SDL2_0Application::dispatchEvent(const SDL_Event& event)
{
    // Handlers are called through the machine's current state, read afresh
    // each time: a change asked for by one handler is carried out right after
    // it returns, and whatever follows goes to the new state.
    switch (event.type)
    {
    case SDL_QUIT:
        quitRequested = true;
        break;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
            SDL_SetModState(KMOD_NONE); // no modifier stays stuck after switching windows
        break;
    case SDL_KEYDOWN:
        ZLOG(L"SDL2.0Application: Received key event: " << event.key.keysym.sym << L" : "
                                                         << event.key.keysym.mod);
        // Auto-repeats are dropped, so a held key gives one press; releases always pass.
        if (!event.key.repeat)
            dispatchKey(event.key, true);
        break;
    case SDL_KEYUP:
        dispatchKey(event.key, false);
        break;
    case SDL_MOUSEMOTION:
        if (states.current())
            states.current()->mouseMove(toDrawingArea(event.motion.x, event.motion.y));
        afterHandler();
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (const std::shared_ptr<GameState>& state = states.current())
        {
            TwoFloats p = toDrawingArea(event.button.x, event.button.y);
            if (event.type == SDL_MOUSEBUTTONDOWN)
                state->mouseDown(event.button.button, p);
            else
                state->mouseUp(event.button.button, p);
        }
        afterHandler();
        break;
    case SDL_MOUSEWHEEL:
        // The wheel is reduced to a direction: only a positive y counts as true.
        if (states.current())
            states.current()->mouseWheel(event.wheel.y > 0);
        afterHandler();
        break;
    case SDL_JOYAXISMOTION:
    {
        keyManager.getAxisActions(event.jaxis, actions);
        if (actions.empty())
            actions.push_back(std::wstring());
        // Scales to about [-1, 1): -32768 gives -1 and 32767 gives about 0.99997.
        const float value = static_cast<float>(event.jaxis.value) * (1.0f / 32768.0f);
        for (const std::wstring& action : actions)
        {
            if (states.current())
                states.current()->analogueInput(action, value, event.jaxis.which, event.jaxis.axis);
            afterHandler();
        }
        break;
    }
    case SDL_JOYHATMOTION:
    {
        // A hat never produces a press: every motion is a release.
        const std::wstring name = SDL2_0KeyManager::getHatName(event.jhat);
        keyManager.getHatActions(event.jhat, actions);
        if (actions.empty())
            actions.push_back(std::wstring());
        for (const std::wstring& action : actions)
        {
            if (states.current())
                states.current()->actionReleased(action, name, 0);
            afterHandler();
        }
        break;
    }
    case SDL_JOYBUTTONDOWN:
    case SDL_JOYBUTTONUP:
    {
        const std::wstring name = SDL2_0KeyManager::getButtonName(event.jbutton);
        keyManager.getButtonActions(event.jbutton, actions);
        if (actions.empty())
            actions.push_back(std::wstring());
        for (const std::wstring& action : actions)
        {
            if (const std::shared_ptr<GameState>& state = states.current())
            {
                if (event.type == SDL_JOYBUTTONDOWN)
                    state->actionPressed(action, name, 0);
                else
                    state->actionReleased(action, name, 0);
            }
            afterHandler();
        }
        break;
    }
    default:
        break; // no hot-plugging: the joysticks are those opened at init
    }
}

// ---------------------------------------------------------------- the rest

void SDL2_0Application::audioCallback(const float* input, float* output, int frames)
{
    // Audio thread: only reads the sounder, which is set before the device
    // starts and released after it has stopped.
    if (sounder)
        sounder->render(input, output, frames);
}

// Only sets the flag; init's failure paths return right after calling it.
void SDL2_0Application::quit()
{
    quitRequested = true;
    ZLOG(L"SDL2.0Application: quit() called.");
}

// Maps drawing-area units back to window pixels using the screen size: 8 of a 16-wide area on a
// 1280-wide screen gives 640. Does nothing before the window and the drawing area exist.
void SDL2_0Application::warpMouse(const TwoFloats& position)
{
    if (!window || drawingAreaSize.x <= 0.0f || drawingAreaSize.y <= 0.0f)
        return;
    const int x = static_cast<int>(position.x / drawingAreaSize.x * static_cast<float>(screenWidth));
    const int y = static_cast<int>(position.y / drawingAreaSize.y * static_cast<float>(screenHeight));
    SDL_WarpMouseInWindow(window, x, y);
}

void SDL2_0Application::grabMouse(bool grab)
{
    if (window)
        SDL_SetWindowGrab(window, grab ? SDL_TRUE : SDL_FALSE);
}

// Only queues the change; afterHandler carries it out once the current handler, update step or
// draw has returned.
void SDL2_0Application::changeState(std::wstring name, std::wstring argument)
{
    (void)argument; // carried, read by no state
    states.requestChange(name);
}

void SDL2_0Application::registerGameStateCreator(const std::wstring& name, GameStateCreatorBase* creator,
                                                 bool isStart)
{
    // isStart marks the state asked for once loading is done.
    states.registerCreator(name, creator, isStart);
}

void SDL2_0Application::setDoubleBuffering(bool on)
{
    // Read only by requestPixelFormat during init, so later calls have no effect.
    doubleBuffering = on;
}

std::uint32_t SDL2_0Application::getTicks()
{
    return SDL_GetTicks();
}

AppSettings* SDL2_0Application::getAppSettings()
{
    return appSettings.get();
}

ResourceList* SDL2_0Application::getResourceList()
{
    return resourceList.get();
}

std::shared_ptr<GlobalData>& SDL2_0Application::getGlobalData()
{
    // A reference to the member, so callers can replace the shared data itself.
    return globalData;
}

const TwoFloats* SDL2_0Application::getDrawingAreaSize()
{
    // The address of the application's own copy, set once by init.
    return &drawingAreaSize;
}

std::shared_ptr<AudioDevice>& SDL2_0Application::getAudioDevice()
{
    return audioDevice;
}

int SDL2_0Application::getNumJoysticks()
{
    // Counts only the joysticks that opened, not all that SDL lists.
    return static_cast<int>(joysticks.size());
}

// Looks the haptic up by instance id and ignores ids with no slot or no haptic. Seconds become
// milliseconds (0.25 gives 250); zero or less becomes 0.
void SDL2_0Application::rumble(int joystickInstanceId, float strength, float seconds)
{
    if (joystickInstanceId < 0 || static_cast<size_t>(joystickInstanceId) >= haptics.size())
        return;
    SDL_Haptic* haptic = haptics[static_cast<size_t>(joystickInstanceId)];
    if (haptic)
        SDL_HapticRumblePlay(haptic, strength, seconds > 0.0f ? static_cast<Uint32>(seconds * 1000.0f) : 0u);
}

// The old device is stopped before it is replaced, so its thread no longer calls back. The new one
// gets this as its callback but is not started here.
void SDL2_0Application::setAudioDevice(std::shared_ptr<AudioDevice> device)
{
    if (audioDevice)
        audioDevice->stop();
    audioDevice = std::move(device);
    if (audioDevice)
        audioDevice->setCallback(this);
}

void SDL2_0Application::setDrawerFactory(std::function<std::shared_ptr<Drawer>(const std::wstring&)> factory)
{
    // Read only by init, so it has to be set before init runs.
    drawerFactory = std::move(factory);
}

void SDL2_0Application::setFirstStateCreator(GameStateCreatorBase* creator)
{
    // Read only by init; when set, it replaces the built-in loading screen.
    firstStateCreator = creator;
}
