#include "Zolkit/FrameClock.h"

void FrameClock::advance(std::uint32_t nowTicks)
{
    // Unsigned difference: a tick count that wrapped past 2^32 still gives
    // the small elapsed time.
    std::uint32_t elapsed = nowTicks - lastTicks;
    lastTicks = nowTicks;
    float dt = static_cast<float>(static_cast<double>(elapsed) * 0.001);
    smoothedFrameTime += (dt - smoothedFrameTime) * smoothing;
    accumulator += smoothedFrameTime;
    if (accumulator > maxAccumulated)
        accumulator = maxAccumulated;
}
