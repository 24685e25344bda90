#pragma once
// Stereo feedback delay with a tanh-saturated feedback path, up to 2 seconds
// at 44100 frames per second. Works in place on interleaved stereo blocks and
// allocates nothing while processing.

#include <vector>

class DelayEffect
{
public:
    DelayEffect();

    // Seconds, clamped to 0..2 (a line of at least one frame is always kept).
    void setDelayTime(float seconds);
    void setDrive(float drive);
    void setMix(float mix);
    void process(float* block, int frames);

    static const int maxFrames = 88200;

private:
    std::vector<float> delayL;
    std::vector<float> delayR;
    float writePos = 0.0f;
    float delaySeconds = 0.0f;
    float drive = 0.0f;
    float delayMix = 0.5f;
    float delayRate = 44100.0f;
};
