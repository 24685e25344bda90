#pragma once
// Granular delay: keeps the last 8 seconds of a stereo send and replays up to
// 32 windowed, pitched grains of it. Works in place on interleaved stereo
// blocks; every buffer is allocated at construction (or by
// allocateGainBuffer, on the main thread).

#include <array>
#include <memory>
#include <vector>

class GrainDelay
{
public:
    struct Grain
    {
        const float* source = nullptr; // grainBufL; grainBufR is read at the same index
        const float* window = nullptr;
        bool grainActive = false;
        float windowPos = 0.0f;
        float grainFrames = 0.0f;
        float readPos = 0.0f;
        float speed = 1.0f;
        int grainStart = 0;
    };

    static const int bufferFrames = 352800;
    static const int maxGrains = 32;

    GrainDelay();
    GrainDelay(const GrainDelay&) = delete;
    GrainDelay& operator=(const GrainDelay&) = delete;

    void setDensity(float density);
    void setGrainLength(float seconds);
    void setSpeed(float speed);
    // Bounds the block size: longer blocks are processed in chunks.
    void allocateGainBuffer(int frames);
    void process(float* block, int frames);

    int activeGrains() const;
    // For tests: false steps every grain's positions in floats, as any
    // speed does, instead of counting whole-half speeds in integers.
    void setIntegerStepping(bool on) { integerStepping = on; }

private:
    void pickInterval(bool reset);
    void processChunk(float* block, int frames);
    // Takes the first idle grain, if any, starting at frame j of the chunk.
    void startGrain(int j);
    // Adds one grain to the chunk from its start frame; true when it ended.
    bool renderGrainStepped(Grain& grain, float* __restrict block, int frames);

    float density = 0.5f;
    float grainLength = 1.0f;
    float grainSpeed = 1.0f;
    float feedback = 0.0f;
    float wet = 1.0f;
    float grainLevel = 1.0f;
    std::array<Grain, maxGrains> grains;
    std::vector<float> window;
    std::vector<float> grainBufL;
    std::vector<float> grainBufR;
    int grainWritePos = 0;
    int grainCountdown = 0;
    std::unique_ptr<float[]> gainBuffer;
    int gainBufferFrames = 0;
    float gainCurrent = 0.0f;
    int active = 0; // grains with grainActive set
    bool integerStepping = true;
};
