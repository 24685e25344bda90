#pragma once
// The game itself (build/kelvara-series, beside the test folder), run as a
// player starts it: its exit status and what it printed, with a time limit.

#include <string>
#include <vector>

struct GameRun
{
    bool exited = false;    // ended by itself (not by a signal, not stopped at the limit)
    int status = -1;        // its exit status, when it exited
    bool timedOut = false;  // still running at the limit, then killed
    int signal = 0;         // the signal that ended it, if one did
    std::string out;        // standard output
    std::string err;        // standard error
};

namespace GameProcess
{
std::string binary();

// Runs the game with args in this process's environment changed by set
// ("NAME=value") and unset (names). Leak checking is off in the child unless
// set names ASAN_OPTIONS: the system libraries' blocks held at exit (X, Mesa)
// are not these tests' subject; every memory error still stops it.
GameRun run(const std::vector<std::string>& args, const std::vector<std::string>& set = {},
            const std::vector<std::string>& unset = {}, int seconds = 30);
}
