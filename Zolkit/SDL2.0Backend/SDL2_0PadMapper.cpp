/*
 * Puts joysticks that SDL recognises as game controllers under one layout. openAll and openDevice
 * open them as controllers and record their instance ids. translate rewrites each controller event
 * as a joystick event with fixed button numbers and full-range triggers, and drops the raw
 * joystick events SDL also sends for those devices, so each input arrives once. Other joysticks
 * pass through untouched. closeAll, also run on destruction, closes the handles and quits the
 * subsystem only if this object started it.
 */
#include "Zolkit/SDL2.0Backend/SDL2_0PadMapper.h"

#include "Zolkit/helper/DebugLog.h"
#include "Zolkit/helper/Utf8Conversion.h"

SDL2_0PadMapper::~SDL2_0PadMapper()
{
    closeAll();
}

bool SDL2_0PadMapper::openDevice(int deviceIndex)
{
    // The subsystem is started on first use; ownsSubsystem records that it was started here, so
    // closeAll quits it only in that case.
    if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER))
    {
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        {
            ZLOG(L"SDL2_0PadMapper: Could not initialise game controllers: "
                 << Utf8Conversion::toWide(SDL_GetError()));
            return false;
        }
        ownsSubsystem = true;
    }
    // Joysticks without a controller mapping are left to the plain joystick path.
    if (!SDL_IsGameController(deviceIndex))
        return false;
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (!controller)
    {
        ZLOG(L"SDL2_0PadMapper: Could not open game controller " << deviceIndex << L": "
             << Utf8Conversion::toWide(SDL_GetError()));
        return false;
    }
    SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    // A device whose id is already mapped still counts as opened, so openAll counts it.
    if (isMapped(id))
    {
        SDL_GameControllerClose(controller); // opened twice: keep one handle
        return true;
    }
    controllers.push_back(Pad{controller, id});
    const char* name = SDL_GameControllerName(controller);
    ZLOG(L"SDL2_0PadMapper: Joystick " << id << L" is a game controller ("
         << Utf8Conversion::toWide(name ? name : "") << L").");
    return true;
}

int SDL2_0PadMapper::openAll()
{
    int opened = 0;
    const int count = SDL_NumJoysticks();
    for (int i = 0; i < count; ++i)
        if (openDevice(i))
            ++opened;
    return opened;
}

void SDL2_0PadMapper::closeAll()
{
    // After SDL_Quit the handles are gone already.
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER))
    {
        for (const Pad& pad : controllers)
            SDL_GameControllerClose(pad.controller);
        if (ownsSubsystem)
            SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
    // The list is cleared even when the handles were not closed, so stale ids stop matching in
    // translate.
    controllers.clear();
    ownsSubsystem = false;
}

bool SDL2_0PadMapper::isMapped(SDL_JoystickID instanceId) const
{
    for (const Pad& pad : controllers)
        if (pad.instanceId == instanceId)
            return true;
    return false;
}

Sint16 SDL2_0PadMapper::rescaleTrigger(Sint16 value)
{
    // Maps the trigger range 0..32767 onto the full axis range: 0 gives -32768, 16384 gives 0 and
    // 32767 gives 32767; a negative input is clamped to -32768.
    long scaled = static_cast<long>(value) * 65535L / 32767L - 32768L;
    if (scaled < -32768)
        scaled = -32768;
    if (scaled > 32767)
        scaled = 32767;
    return static_cast<Sint16>(scaled);
}

int SDL2_0PadMapper::mapButton(int button)
{
    switch (button)
    {
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return 0;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return 1;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return 2;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return 3;
    case SDL_CONTROLLER_BUTTON_START: return 4;
    case SDL_CONTROLLER_BUTTON_BACK: return 5;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK: return 6;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return 7;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return 8;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return 9;
    case SDL_CONTROLLER_BUTTON_A: return 10;
    case SDL_CONTROLLER_BUTTON_B: return 11;
    case SDL_CONTROLLER_BUTTON_X: return 12;
    case SDL_CONTROLLER_BUTTON_Y: return 13;
    case SDL_CONTROLLER_BUTTON_GUIDE: return 14;
    default:
        // Extra buttons (share, paddles, touchpad) follow on after Guide.
        if (button >= SDL_CONTROLLER_BUTTON_MISC1 && button < SDL_CONTROLLER_BUTTON_MAX)
            return 15 + (button - SDL_CONTROLLER_BUTTON_MISC1);
        return -1;
    }
}

SDL2_0PadMapper::Result SDL2_0PadMapper::translate(const SDL_Event& in, SDL_Event& out) const
{
    switch (in.type)
    {
    case SDL_CONTROLLERAXISMOTION:
    {
        // Events from unmapped controllers or from axes outside SDL's range are dropped, since
        // only mapped devices have a layout here.
        if (!isMapped(in.caxis.which) || in.caxis.axis >= SDL_CONTROLLER_AXIS_MAX)
            return Result::Drop;
        // The controller axes are numbered as our layout already: left stick,
        // right stick, left trigger, right trigger.
        SDL_zero(out);
        out.type = SDL_JOYAXISMOTION;
        out.jaxis.timestamp = in.caxis.timestamp;
        out.jaxis.which = in.caxis.which;
        out.jaxis.axis = in.caxis.axis;
        const bool trigger = in.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT ||
                             in.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
        // Stick values pass unchanged; only the two triggers are rescaled.
        out.jaxis.value = trigger ? rescaleTrigger(in.caxis.value) : in.caxis.value;
        return Result::Translated;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
    {
        const int button = mapButton(in.cbutton.button);
        if (!isMapped(in.cbutton.which) || button < 0)
            return Result::Drop;
        SDL_zero(out);
        out.type = in.type == SDL_CONTROLLERBUTTONDOWN ? SDL_JOYBUTTONDOWN : SDL_JOYBUTTONUP;
        out.jbutton.timestamp = in.cbutton.timestamp;
        out.jbutton.which = in.cbutton.which;
        out.jbutton.button = static_cast<Uint8>(button);
        out.jbutton.state = in.cbutton.state;
        return Result::Translated;
    }
    // Raw joystick events from a mapped device repeat its controller events and are dropped; those
    // from other joysticks pass through unchanged.
    case SDL_JOYAXISMOTION:
        return isMapped(in.jaxis.which) ? Result::Drop : Result::PassThrough;
    case SDL_JOYBALLMOTION:
        return isMapped(in.jball.which) ? Result::Drop : Result::PassThrough;
    case SDL_JOYHATMOTION:
        return isMapped(in.jhat.which) ? Result::Drop : Result::PassThrough;
    case SDL_JOYBUTTONDOWN:
    case SDL_JOYBUTTONUP:
        return isMapped(in.jbutton.which) ? Result::Drop : Result::PassThrough;
    default:
        return Result::PassThrough;
    }
}
