// Input names of hand-built SDL events: keys with modifiers, axes around 128,
// hats, buttons; and their lookup in the bindings.
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "Zolkit/SDL2.0Backend/SDL2_0KeyManager.h"
#include "support/TempHome.h"

namespace
{
SDL_Keysym keysym(SDL_Keycode sym, Uint16 mod)
{
    // SDL_zero clears the whole struct, so scancode and the other fields are 0 and only sym and
    // mod vary between cases.
    SDL_Keysym k;
    SDL_zero(k);
    k.sym = sym;
    k.mod = mod;
    return k;
}

SDL_JoyAxisEvent axis(SDL_JoystickID which, Uint8 number, Sint16 value)
{
    // Zeroed the same way, so only the type, joystick, axis number and value set here differ
    // between events.
    SDL_JoyAxisEvent e;
    SDL_zero(e);
    e.type = SDL_JOYAXISMOTION;
    e.which = which;
    e.axis = number;
    e.value = value;
    return e;
}
}

TEST(SDL2_0KeyManager, KeyNames)
{
    struct Case
    {
        SDL_Keycode key;
        const wchar_t* name;
    };
    // Empty expected names mark keys that get no name: some printable characters such as '%', '{',
    // '|' and '~', F16, the keypad comma, the lock keys and the modifier keys themselves.
    const Case cases[] = {
        {SDLK_BACKSPACE, L"Backspace"}, {SDLK_TAB, L"Tab"}, {SDLK_RETURN, L"Return"}, {SDLK_ESCAPE, L"Escape"},
        {SDLK_SPACE, L"Space"}, {SDLK_DELETE, L"Delete"}, {'!', L"!"}, {'$', L"$"}, {'%', L""}, {'&', L"&"},
        {'0', L"0"}, {'@', L"@"}, {'[', L"["}, {'a', L"a"}, {'z', L"z"}, {'{', L""}, {'|', L""}, {'~', L""},
        {SDLK_CAPSLOCK, L"CapsLock"}, {SDLK_F1, L"F1"}, {SDLK_F12, L"F12"}, {SDLK_F13, L"F13"},
        {SDLK_F15, L"F15"}, {SDLK_F16, L""}, {SDLK_PRINTSCREEN, L"PrintScreen"}, {SDLK_PAUSE, L"Pause"},
        {SDLK_INSERT, L"Insert"}, {SDLK_HOME, L"Home"}, {SDLK_PAGEUP, L"PageUp"}, {SDLK_END, L"End"},
        {SDLK_PAGEDOWN, L"PageDown"}, {SDLK_RIGHT, L"CursorRight"}, {SDLK_LEFT, L"CursorLeft"},
        {SDLK_DOWN, L"CursorDown"}, {SDLK_UP, L"CursorUp"}, {SDLK_KP_DIVIDE, L"NumPad/"},
        {SDLK_KP_MULTIPLY, L"NumPad*"}, {SDLK_KP_MINUS, L"NumPad-"}, {SDLK_KP_PLUS, L"NumPad+"},
        {SDLK_KP_ENTER, L"NumPadEnter"}, {SDLK_KP_0, L"NumPad0"}, {SDLK_KP_5, L"NumPad5"},
        {SDLK_KP_9, L"NumPad9"}, {SDLK_KP_PERIOD, L"NumPad."}, {SDLK_KP_EQUALS, L"NumPad="},
        {SDLK_KP_COMMA, L""}, {SDLK_HELP, L"Help"}, {SDLK_CLEAR, L"Clear"}, {SDLK_SCROLLLOCK, L""},
        {SDLK_NUMLOCKCLEAR, L""}, {SDLK_LSHIFT, L""}, {SDLK_RCTRL, L""}, {SDLK_LGUI, L""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SDL2_0KeyManager::getKeyName(c.key), c.name) << "keycode " << c.key;

    // Exactly 115 keycodes have a name.
    int named = 0;
    // The two loops cannot count a key twice: SDL_SCANCODE_TO_KEYCODE always sets bit 30, so its
    // keycodes lie far above the 0..0x7F character range counted first.
    for (SDL_Keycode k = 0; k < 0x80; ++k)
        named += !SDL2_0KeyManager::getKeyName(k).empty();
    for (int sc = 0; sc < SDL_NUM_SCANCODES; ++sc)
        named += !SDL2_0KeyManager::getKeyName(SDL_SCANCODE_TO_KEYCODE(sc)).empty();
    EXPECT_EQ(named, 115);
}

TEST(SDL2_0KeyManager, ModifierPrefixAndIndex)
{
    struct Case
    {
        Uint16 mod;
        const wchar_t* inputName; // for the a key
        int index;
    };
    // At most one prefix appears, ranked as the cases show: Shift over Ctrl, Alt over Ctrl, Meta
    // over Alt, while Num and Mode add nothing. Caps Lock gives index 5 with no prefix, and with
    // Shift it keeps index 5 while the name still gets Shift-, so index and prefix are decided
    // separately.
    const Case cases[] = {
        {KMOD_NONE, L"a", 0},
        {KMOD_NUM, L"a", 0},
        {KMOD_MODE, L"a", 0},
        {KMOD_LCTRL, L"Ctrl-a", 1},
        {KMOD_RCTRL, L"Ctrl-a", 1},
        {KMOD_LSHIFT, L"Shift-a", 2},
        {KMOD_RSHIFT, L"Shift-a", 2},
        {KMOD_LCTRL | KMOD_LSHIFT, L"Shift-a", 2},
        {KMOD_RALT, L"Alt-a", 3},
        {KMOD_LCTRL | KMOD_RALT, L"Alt-a", 3},
        {KMOD_LGUI, L"Meta-a", 4},
        {KMOD_LALT | KMOD_RGUI, L"Meta-a", 4},
        {KMOD_CAPS, L"a", 5},
        {KMOD_CAPS | KMOD_LSHIFT, L"Shift-a", 5},
    };
    for (const Case& c : cases)
    {
        // SCOPED_TRACE prints the modifier mask beside any failure inside the loop.
        SCOPED_TRACE(c.mod);
        EXPECT_EQ(SDL2_0KeyManager::getKeyInputName(keysym('a', c.mod)), c.inputName);
        EXPECT_EQ(SDL2_0KeyManager::modifierIndex(c.mod), c.index);
    }
    // A modifier key alone has no name: only its prefix is looked up.
    EXPECT_EQ(SDL2_0KeyManager::getKeyInputName(keysym(SDLK_LSHIFT, KMOD_LSHIFT)), L"Shift-");
}

TEST(SDL2_0KeyManager, AxisNamesAroundCentre)
{
    // 127, 128 and 129 straddle the centre: values up to 127 read as Left or Up, exactly 128 as
    // Centre and 129 or more as Right or Down, so 0 and -32768 both read as Left or Up.
    const Sint16 values[] = {-32768, 0, 127, 128, 129, 32767};
    // Rows are axes 0 to 5: axes 2 and 3 carry a trailing 2, and axes 4 and 5 give their trigger
    // name whatever the value.
    const wchar_t* expected[6][6] = {
        {L"Left", L"Left", L"Left", L"Centre", L"Right", L"Right"},
        {L"Up", L"Up", L"Up", L"Centre", L"Down", L"Down"},
        {L"Left2", L"Left2", L"Left2", L"Centre2", L"Right2", L"Right2"},
        {L"Up2", L"Up2", L"Up2", L"Centre2", L"Down2", L"Down2"},
        {L"LeftTrigger", L"LeftTrigger", L"LeftTrigger", L"LeftTrigger", L"LeftTrigger", L"LeftTrigger"},
        {L"RightTrigger", L"RightTrigger", L"RightTrigger", L"RightTrigger", L"RightTrigger", L"RightTrigger"},
    };
    for (int a = 0; a < 6; ++a)
        for (int v = 0; v < 6; ++v)
            EXPECT_EQ(SDL2_0KeyManager::getAxisName(axis(3, static_cast<Uint8>(a), values[v])),
                      std::wstring(L"Joy3") + expected[a][v])
                << "axis " << a << " value " << values[v];
    // Axes past 5 get no suffix, leaving only the joystick prefix.
    EXPECT_EQ(SDL2_0KeyManager::getAxisName(axis(0, 6, 0)), L"Joy0");
    EXPECT_EQ(SDL2_0KeyManager::getAxisName(axis(12, 7, 200)), L"Joy12");
}

TEST(SDL2_0KeyManager, HatAndButtonNames)
{
    struct Case
    {
        Uint8 value;
        const wchar_t* name;
    };
    // Diagonals name the vertical direction first, as in UpRight.
    const Case cases[] = {
        {SDL_HAT_CENTERED, L"Joy1Hat0"},       {SDL_HAT_UP, L"Joy1Hat0Up"},
        {SDL_HAT_RIGHT, L"Joy1Hat0Right"},     {SDL_HAT_DOWN, L"Joy1Hat0Down"},
        {SDL_HAT_LEFT, L"Joy1Hat0Left"},       {SDL_HAT_RIGHTUP, L"Joy1Hat0UpRight"},
        {SDL_HAT_RIGHTDOWN, L"Joy1Hat0DownRight"}, {SDL_HAT_LEFTUP, L"Joy1Hat0UpLeft"},
        {SDL_HAT_LEFTDOWN, L"Joy1Hat0DownLeft"},
    };
    for (const Case& c : cases)
    {
        SDL_JoyHatEvent e;
        SDL_zero(e);
        e.type = SDL_JOYHATMOTION;
        e.which = 1;
        e.hat = 0;
        e.value = c.value;
        EXPECT_EQ(SDL2_0KeyManager::getHatName(e), c.name);
    }
    SDL_JoyHatEvent hat2;
    SDL_zero(hat2);
    hat2.which = 0;
    hat2.hat = 2;
    // With all four bits set the name is UpLeft, so Up wins over Down and Left wins over Right.
    hat2.value = SDL_HAT_UP | SDL_HAT_DOWN | SDL_HAT_LEFT | SDL_HAT_RIGHT;
    EXPECT_EQ(SDL2_0KeyManager::getHatName(hat2), L"Joy0Hat2UpLeft");

    SDL_JoyButtonEvent b;
    SDL_zero(b);
    b.which = 2;
    b.button = 10;
    EXPECT_EQ(SDL2_0KeyManager::getButtonName(b), L"Joy2Button10");
    b.which = 0;
    b.button = 0;
    EXPECT_EQ(SDL2_0KeyManager::getButtonName(b), L"Joy0Button0");
}

TEST(SDL2_0KeyManager, EventsLookUpTheirBindings)
{
    TempHome home;
    SDL2_0KeyManager km;
    km.addBinding(L"Action", L"Space", true);
    km.addBinding(L"Reset", L"Shift-a", true);
    km.addBinding(L"P1Attract", L"Joy0LeftTrigger", true);
    km.addBinding(L"P1Left", L"Joy0Left", true);
    km.addBinding(L"Action", L"Joy0Button10", true);
    km.addBinding(L"Escape", L"Joy0Hat0Up", true);

    // Seeded with a stale entry to show that each lookup replaces the list rather than appending
    // to it.
    std::vector<std::wstring> actions{L"stale"};
    km.getKeyActions(keysym(SDLK_SPACE, KMOD_NONE), actions);
    EXPECT_EQ(actions, std::vector<std::wstring>{L"Action"});
    km.getKeyActions(keysym(SDLK_SPACE, KMOD_LCTRL), actions);
    EXPECT_TRUE(actions.empty());
    // Ctrl plus Shift resolves to the Shift-a name, which is bound to Reset.
    km.getKeyActions(keysym('a', KMOD_LCTRL | KMOD_RSHIFT), actions);
    EXPECT_EQ(actions, std::vector<std::wstring>{L"Reset"});
    // Axis 4 names the left trigger at any value, so even -32768 finds the binding.
    km.getAxisActions(axis(0, 4, -32768), actions);
    EXPECT_EQ(actions, std::vector<std::wstring>{L"P1Attract"});
    km.getAxisActions(axis(0, 0, 0), actions);
    EXPECT_EQ(actions, std::vector<std::wstring>{L"P1Left"});
    // The same axis on joystick 1 builds Joy1Left, which nothing is bound to.
    km.getAxisActions(axis(1, 0, 0), actions);
    EXPECT_TRUE(actions.empty());

    SDL_JoyButtonEvent b;
    SDL_zero(b);
    // which stays 0 from SDL_zero, so the name is Joy0Button10, the second input bound to Action.
    b.button = 10;
    km.getButtonActions(b, actions);
    EXPECT_EQ(actions, std::vector<std::wstring>{L"Action"});
    SDL_JoyHatEvent h;
    SDL_zero(h);
    // A zeroed joystick and hat number with the up bit give Joy0Hat0Up.
    h.value = SDL_HAT_UP;
    km.getHatActions(h, actions);
    EXPECT_EQ(actions, std::vector<std::wstring>{L"Escape"});
}
