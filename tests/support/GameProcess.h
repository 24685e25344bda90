#pragma once
// The game itself (build/kelvara-series, beside the test folder), run as a
// player starts it: its exit status and what it printed, with a time limit.

#include <sys/types.h>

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

// The debug log files ("TobranDebugFile-<seconds>.txt") in a home folder, by path.
std::vector<std::string> debugLogFiles(const std::string& home);
// The text of the debug log in a home folder; "" while there is none.
std::string debugLog(const std::string& home);
// Waits up to seconds for the debug log in home to hold text; whether it did.
bool waitForLog(const std::string& home, const std::string& text, int seconds);
}

// One start of the game, begun at once and waited for later, so that several
// can run side by side; the environment as for GameProcess::run. A child still
// running when the object goes is killed.
class GameChild
{
public:
    GameChild(const std::vector<std::string>& args, const std::vector<std::string>& set = {},
              const std::vector<std::string>& unset = {}, const std::string& program = GameProcess::binary());
    ~GameChild();
    GameChild(const GameChild&) = delete;
    GameChild& operator=(const GameChild&) = delete;

    bool started() const { return pid > 0; }
    // Asks it to stop as a desktop would (SIGTERM).
    void terminate();
    // Waits up to seconds for it to end; killed at the limit. What it printed.
    GameRun finish(int seconds);

private:
    pid_t pid = 0;
    std::string outPath, errPath;
};
