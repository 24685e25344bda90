#pragma once
// Eight tuned resonating delay lines (2 seconds each) with gliding periods,
// mixed with the input and DC-blocked. Works in place on interleaved stereo
// blocks; all lines are allocated at construction.

#include <array>
#include <vector>

class ResonatorBank
{
public:
    static const int lineFrames = 88200;
    static const int numResonators = 8;

    ResonatorBank();

    // Retunes resonator index (0 to 7); the period glides there over 10000
    // frames. Frequencies are clamped to what the lines can hold.
    void setFrequency(int index, float hz);
    void setMix(float mix);
    void setLevel(float level);
    // Blocks longer than the bus buffers are processed in chunks.
    void process(float* block, int frames);

    float getPeriod(int index) const;

private:
    struct Resonator
    {
        std::vector<float> resL;
        std::vector<float> resR;
        int resWritePos = 101;
        float resReadPos = 0.0f;
        float resFrequency = 440.0f;
        float period = 100.22727f;
        float periodStep = 0.0f;
        float targetPeriod = 100.22727f;
        float glideFrames = 10000.0f;
        float resFeedback = 0.999f;
        float resGain = 1.0f;
    };

    void processChunk(float* block, int frames);

    std::array<Resonator, numResonators> resonators;
    std::vector<float> busL;
    std::vector<float> busR;
    float bankLevel = 0.15f;
    float bankMix = 1.0f;
    float dcInL = 0.0f, dcInR = 0.0f, dcOutL = 0.0f, dcOutR = 0.0f;
    float bankDcCoef = 0.9971428513526917f;
};
