#pragma once
// A percussion voice held by value: triggered, plays one hit, goes idle.

class Synthesizer
{
public:
    bool playing = false;
    // Frame of the next block at which a new hit begins.
    int startOffset = 0;

    virtual ~Synthesizer() = default;
    // Adds the voice from frame startOffset on, then resets startOffset to 0.
    virtual void render(float* buffer, int frames) = 0;
    virtual void trigger(bool on, int sampleOffset, bool accent) = 0;
    virtual bool isPlaying() { return playing; }
};
