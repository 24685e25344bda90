/*
 * Turns SDL keyboard and joystick events into the text names that key bindings use, then looks
 * those names up for actions. A key becomes an optional modifier prefix plus a key name. A
 * joystick input becomes "Joy", the instance id, and an axis, hat or button part. Names come from
 * the event alone, so the same input always yields the same name.
 */
#include "Zolkit/SDL2.0Backend/SDL2_0KeyManager.h"

namespace
{
std::wstring joyPrefix(SDL_JoystickID id)
{
    return L"Joy" + std::to_wstring(id);
}

// Direction word of a stick axis: compared with 128, as the bindings expect.
const wchar_t* direction(Sint16 value, const wchar_t* below, const wchar_t* above)
{
    // For axis 0, a value of 0 gives "Left", 128 gives "Centre" and 200 gives "Right".
    if (value < 128)
        return below;
    if (value == 128)
        return L"Centre";
    return above;
}
}

std::wstring SDL2_0KeyManager::getKeyName(SDL_Keycode key)
{
    // Keycodes in these printable ranges are their own character, so SDLK_a becomes "a"; codes
    // outside them must be listed below or they get an empty name.
    if ((key >= 0x21 && key <= 0x24) || (key >= 0x26 && key <= 0x40) || (key >= 0x5B && key <= 0x7A))
        return std::wstring(1, static_cast<wchar_t>(key));
    switch (key)
    {
    case SDLK_BACKSPACE: return L"Backspace";
    case SDLK_TAB: return L"Tab";
    case SDLK_RETURN: return L"Return";
    case SDLK_ESCAPE: return L"Escape";
    case SDLK_SPACE: return L"Space";
    case SDLK_DELETE: return L"Delete";
    case SDLK_CAPSLOCK: return L"CapsLock";
    case SDLK_F1: return L"F1";
    case SDLK_F2: return L"F2";
    case SDLK_F3: return L"F3";
    case SDLK_F4: return L"F4";
    case SDLK_F5: return L"F5";
    case SDLK_F6: return L"F6";
    case SDLK_F7: return L"F7";
    case SDLK_F8: return L"F8";
    case SDLK_F9: return L"F9";
    case SDLK_F10: return L"F10";
    case SDLK_F11: return L"F11";
    case SDLK_F12: return L"F12";
    case SDLK_F13: return L"F13";
    case SDLK_F14: return L"F14";
    case SDLK_F15: return L"F15";
    case SDLK_PRINTSCREEN: return L"PrintScreen";
    case SDLK_PAUSE: return L"Pause";
    case SDLK_INSERT: return L"Insert";
    case SDLK_HOME: return L"Home";
    case SDLK_PAGEUP: return L"PageUp";
    case SDLK_END: return L"End";
    case SDLK_PAGEDOWN: return L"PageDown";
    case SDLK_RIGHT: return L"CursorRight";
    case SDLK_LEFT: return L"CursorLeft";
    case SDLK_DOWN: return L"CursorDown";
    case SDLK_UP: return L"CursorUp";
    case SDLK_KP_DIVIDE: return L"NumPad/";
    case SDLK_KP_MULTIPLY: return L"NumPad*";
    case SDLK_KP_MINUS: return L"NumPad-";
    case SDLK_KP_PLUS: return L"NumPad+";
    case SDLK_KP_ENTER: return L"NumPadEnter";
    case SDLK_KP_0: return L"NumPad0";
    case SDLK_KP_1: return L"NumPad1";
    case SDLK_KP_2: return L"NumPad2";
    case SDLK_KP_3: return L"NumPad3";
    case SDLK_KP_4: return L"NumPad4";
    case SDLK_KP_5: return L"NumPad5";
    case SDLK_KP_6: return L"NumPad6";
    case SDLK_KP_7: return L"NumPad7";
    case SDLK_KP_8: return L"NumPad8";
    case SDLK_KP_9: return L"NumPad9";
    case SDLK_KP_PERIOD: return L"NumPad.";
    case SDLK_KP_EQUALS: return L"NumPad=";
    case SDLK_HELP: return L"Help";
    case SDLK_CLEAR: return L"Clear";
    // An unnamed key gives an empty string, so its binding name is the prefix alone, such as
    // "Ctrl-".
    default: return std::wstring();
    }
}

std::wstring SDL2_0KeyManager::modifierPrefix(Uint16 modifiers)
{
    // Tested in this order, the last match wins: one prefix at most.
    const wchar_t* prefix = L"";
    // Example: Ctrl and Shift held together give "Shift-", since Shift is tested later; caps lock
    // adds no prefix.
    if (modifiers & (KMOD_LCTRL | KMOD_RCTRL))
        prefix = L"Ctrl-";
    if (modifiers & (KMOD_LSHIFT | KMOD_RSHIFT))
        prefix = L"Shift-";
    if (modifiers & (KMOD_LALT | KMOD_RALT))
        prefix = L"Alt-";
    if (modifiers & (KMOD_LGUI | KMOD_RGUI))
        prefix = L"Meta-";
    return prefix;
}

int SDL2_0KeyManager::modifierIndex(Uint16 modifiers)
{
    // Here the first match wins, in the reverse order of modifierPrefix: Ctrl and Shift held give
    // 2, and caps lock outranks every other modifier.
    if (modifiers & KMOD_CAPS)
        return 5;
    if (modifiers & (KMOD_LGUI | KMOD_RGUI))
        return 4;
    if (modifiers & (KMOD_LALT | KMOD_RALT))
        return 3;
    if (modifiers & (KMOD_LSHIFT | KMOD_RSHIFT))
        return 2;
    if (modifiers & (KMOD_LCTRL | KMOD_RCTRL))
        return 1;
    return 0;
}

std::wstring SDL2_0KeyManager::getKeyInputName(const SDL_Keysym& keysym)
{
    // Example: F5 with Ctrl held gives "Ctrl-F5".
    return modifierPrefix(keysym.mod) + getKeyName(keysym.sym);
}

std::wstring SDL2_0KeyManager::getAxisName(const SDL_JoyAxisEvent& event)
{
    std::wstring name = joyPrefix(event.which);
    // Axes 0 to 3 are named by direction, with 2 and 3 carrying a "2" suffix; 4 and 5 are named
    // without a direction whatever their value; any other axis gives the bare prefix. Example:
    // joystick 1, axis 1, value 20000 give "Joy1Down".
    switch (event.axis)
    {
    case 0: return name + direction(event.value, L"Left", L"Right");
    case 1: return name + direction(event.value, L"Up", L"Down");
    case 2:
        return name + (event.value < 128 ? L"Left2" : event.value == 128 ? L"Centre2" : L"Right2");
    case 3:
        return name + (event.value < 128 ? L"Up2" : event.value == 128 ? L"Centre2" : L"Down2");
    case 4: return name + L"LeftTrigger";
    case 5: return name + L"RightTrigger";
    default: return name;
    }
}

std::wstring SDL2_0KeyManager::getButtonName(const SDL_JoyButtonEvent& event)
{
    // Example: joystick 2, button 10 give "Joy2Button10".
    return joyPrefix(event.which) + L"Button" + std::to_wstring(static_cast<int>(event.button));
}

std::wstring SDL2_0KeyManager::getHatName(const SDL_JoyHatEvent& event)
{
    std::wstring name = joyPrefix(event.which) + L"Hat" + std::to_wstring(static_cast<int>(event.hat));
    // Up is checked before down and left before right, so at most one of each is added; for
    // joystick 0, hat 0, a centred hat gives "Joy0Hat0" and up-left gives "Joy0Hat0UpLeft".
    if (event.value & SDL_HAT_UP)
        name += L"Up";
    else if (event.value & SDL_HAT_DOWN)
        name += L"Down";
    if (event.value & SDL_HAT_LEFT)
        name += L"Left";
    else if (event.value & SDL_HAT_RIGHT)
        name += L"Right";
    return name;
}

void SDL2_0KeyManager::getKeyActions(const SDL_Keysym& keysym, std::vector<std::wstring>& actions) const
{
    // Each of these lookups names the event and passes that name to the base lookup, so a binding
    // must use exactly these names.
    getActions(getKeyInputName(keysym), actions);
}

void SDL2_0KeyManager::getAxisActions(const SDL_JoyAxisEvent& event, std::vector<std::wstring>& actions) const
{
    getActions(getAxisName(event), actions);
}

void SDL2_0KeyManager::getButtonActions(const SDL_JoyButtonEvent& event, std::vector<std::wstring>& actions) const
{
    getActions(getButtonName(event), actions);
}

void SDL2_0KeyManager::getHatActions(const SDL_JoyHatEvent& event, std::vector<std::wstring>& actions) const
{
    getActions(getHatName(event), actions);
}
