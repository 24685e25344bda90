#pragma once
// Attaches an SDL virtual joystick (the joystick subsystem must be up).
// Returns its device index, or a negative number with SDL_GetError set.

#include <SDL.h>

inline int attachVirtualJoystick(SDL_JoystickType type, int axes, int buttons, int hats, const char* name)
{
    SDL_VirtualJoystickDesc desc;
    SDL_zero(desc);
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = static_cast<Uint16>(type);
    desc.naxes = static_cast<Uint16>(axes);
    desc.nbuttons = static_cast<Uint16>(buttons);
    desc.nhats = static_cast<Uint16>(hats);
    desc.name = name;
    return SDL_JoystickAttachVirtualEx(&desc);
}

// A virtual pad that SDL knows as a game controller: every controller axis
// and button, no hat.
inline int attachVirtualController(const char* name)
{
    return attachVirtualJoystick(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                 SDL_CONTROLLER_BUTTON_MAX, 0, name);
}
