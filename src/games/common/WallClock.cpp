/*
 * Turns the tick gap since the last mark into seconds; the unsigned subtraction stays right even
 * across a wrap of the tick count.
 */
#include "src/games/common/WallClock.h"

void WallClock::start(std::uint32_t now)
{
    mark = now;
    isStarted = true;
}

float WallClock::take(std::uint32_t now)
{
    float seconds = static_cast<float>(now - mark) / 1000.0f;
    mark = now;
    return seconds;
}
