#pragma once
// The blinking of a piece after a round start or a hit: a counter of frames
// that toggles the lit sprite every 15 frames and ends unlit.

class PlayerBlink
{
public:
    static const int blinkFrames = 120;

    void start(int frames = blinkFrames) { counter = frames; }
    // One update: counts down, flips every multiple of 15, unlit at 0.
    void update();
    bool running() const { return counter > 0; }

    int counter = 0;
    bool on = false;
};
