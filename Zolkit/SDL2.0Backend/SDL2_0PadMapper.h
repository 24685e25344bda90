#pragma once
// Game pads that SDL knows (its controller mapping database) are opened as
// SDL game controllers, and their events are handed on renumbered to the
// layout the default bindings assume:
//   axes 0/1 left stick, 2/3 right stick, 4 left trigger, 5 right trigger
//   (triggers from -32768 at rest to 32767 fully pulled);
//   buttons 0-3 d-pad up/down/left/right, 4 Start, 5 Back, 6/7 stick clicks,
//   8/9 shoulders, 10 A, 11 B, 12 X, 13 Y, 14 Guide.
// The raw joystick events of such a pad are dropped so nothing arrives twice;
// every other joystick keeps its raw numbering. Joystick numbers stay SDL's
// instance ids.

#include <SDL.h>

#include <vector>

class SDL2_0PadMapper
{
public:
    enum class Result
    {
        PassThrough, // not a pad event: dispatch the event as it is
        Drop,        // a raw event of a mapped pad: dispatch nothing
        Translated   // dispatch the rewritten event instead
    };

    SDL2_0PadMapper() = default;
    ~SDL2_0PadMapper();
    SDL2_0PadMapper(const SDL2_0PadMapper&) = delete;
    SDL2_0PadMapper& operator=(const SDL2_0PadMapper&) = delete;

    // Opens the joystick at deviceIndex as a game controller when SDL
    // recognises it as one. Returns whether it did.
    bool openDevice(int deviceIndex);
    // openDevice for every joystick present; returns how many were opened.
    int openAll();
    void closeAll();

    bool isMapped(SDL_JoystickID instanceId) const;
    int getNumControllers() const { return static_cast<int>(controllers.size()); }

    // Decides what becomes of one event; out receives a joystick axis or
    // button event in the layout above when the result is Translated.
    Result translate(const SDL_Event& in, SDL_Event& out) const;

    // value x 65535 / 32767 - 32768: a released trigger (0) is exactly -32768.
    static Sint16 rescaleTrigger(Sint16 value);
    // Button number in the layout above for an SDL controller button, -1 for none.
    static int mapButton(int controllerButton);

private:
    struct Pad
    {
        SDL_GameController* controller;
        SDL_JoystickID instanceId;
    };
    std::vector<Pad> controllers;
    bool ownsSubsystem = false; // we started SDL's controller subsystem
};
