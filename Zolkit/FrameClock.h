#pragma once
// The main loop's time arithmetic: a low-pass filtered frame time fed into an
// accumulator capped at 1/48 s, drained in fixed steps of 1/60 s. The cap
// means at most one step per frame: below 48 frames per second the game
// slows down instead of catching up.

#include <cstdint>

class FrameClock
{
public:
    static constexpr float stepSeconds = 0.016666668f;     // 1/60
    static constexpr float maxAccumulated = 0.020833334f;  // 1/48
    static constexpr float smoothing = 0.03125f;

    // Takes the clock reading of a new frame (milliseconds, may wrap).
    void advance(std::uint32_t nowTicks);
    // Whether a whole step is waiting.
    bool stepDue() const { return accumulator >= stepSeconds; }
    // Removes one step from the accumulator after it has run.
    void consumeStep() { accumulator -= stepSeconds; }
    // The fraction of a step left over, handed to drawing.
    float interpolation() const { return accumulator / stepSeconds; }
    // After a state change the new state starts from a nominal frame time.
    void resetSmoothing() { smoothedFrameTime = stepSeconds; }

    float getSmoothedFrameTime() const { return smoothedFrameTime; }
    float getAccumulator() const { return accumulator; }
    std::uint32_t getLastTicks() const { return lastTicks; }

private:
    std::uint32_t lastTicks = 0;
    float accumulator = 0.0f;
    float smoothedFrameTime = stepSeconds;
};
