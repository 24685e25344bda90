#pragma once
// A match clock run on the application's tick count (milliseconds) rather
// than on updates: it charges the time between two marks in seconds. Its
// start is a flag of its own, since a tick count of 0 is a time like any
// other.

#include <cstdint>

class WallClock
{
public:
    bool started() const { return isStarted; }
    // Starts the clock at now.
    void start(std::uint32_t now);
    // Moves the mark to now without charging the time since (a resume, a
    // kick-off).
    void restart(std::uint32_t now) { mark = now; }
    // The seconds from the mark to now; the mark moves to now.
    float take(std::uint32_t now);

private:
    bool isStarted = false;
    std::uint32_t mark = 0;
};
