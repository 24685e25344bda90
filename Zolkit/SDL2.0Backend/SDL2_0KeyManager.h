#pragma once
// Names SDL key, axis, hat and button events and looks up their actions.
// Every result depends only on the event.

#include <SDL.h>

#include <string>
#include <vector>

#include "Zolkit/KeyManager.h"

class SDL2_0KeyManager : public KeyManager
{
public:
    // The key's name without modifier prefix; "" for keys without a name.
    static std::wstring getKeyName(SDL_Keycode key);
    // "Ctrl-", "Shift-", "Alt-" or "Meta-" (the last that applies) or "".
    static std::wstring modifierPrefix(Uint16 modifiers);
    // 5 caps lock, 4 Meta, 3 Alt, 2 Shift, 1 Ctrl, else 0.
    static int modifierIndex(Uint16 modifiers);
    // Prefix + key name: the name bindings use.
    static std::wstring getKeyInputName(const SDL_Keysym& keysym);
    static std::wstring getAxisName(const SDL_JoyAxisEvent& event);
    static std::wstring getButtonName(const SDL_JoyButtonEvent& event);
    static std::wstring getHatName(const SDL_JoyHatEvent& event);

    void getKeyActions(const SDL_Keysym& keysym, std::vector<std::wstring>& actions) const;
    void getAxisActions(const SDL_JoyAxisEvent& event, std::vector<std::wstring>& actions) const;
    void getButtonActions(const SDL_JoyButtonEvent& event, std::vector<std::wstring>& actions) const;
    void getHatActions(const SDL_JoyHatEvent& event, std::vector<std::wstring>& actions) const;
};
