#include "support/GameProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "support/FileBytes.h"

extern char** environ;

namespace
{
std::string nameOf(const std::string& entry)
{
    return entry.substr(0, entry.find('='));
}

// A file for one of the child's output streams, removed with the object.
struct OutputFile
{
    std::string path;
    OutputFile()
    {
        char pattern[] = "/tmp/kelvara-game-output-XXXXXX";
        int fd = mkstemp(pattern);
        if (fd >= 0)
            close(fd);
        path = pattern;
    }
    ~OutputFile() { std::remove(path.c_str()); }
};
}

std::string GameProcess::binary()
{
    char buffer[4096];
    ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0)
        return "";
    std::string self(buffer, static_cast<size_t>(n));
    std::string testsDir = self.substr(0, self.rfind('/'));
    return testsDir.substr(0, testsDir.rfind('/')) + "/kelvara-series";
}

GameRun GameProcess::run(const std::vector<std::string>& args, const std::vector<std::string>& set,
                         const std::vector<std::string>& unset, int seconds)
{
    GameRun result;
    const std::string game = binary();

    std::vector<std::string> env;
    bool asanOptionsSet = false;
    for (const std::string& s : set)
        asanOptionsSet = asanOptionsSet || nameOf(s) == "ASAN_OPTIONS";
    for (char** e = environ; *e; ++e)
    {
        const std::string entry(*e);
        const std::string name = nameOf(entry);
        bool drop = name == "ASAN_OPTIONS";
        for (const std::string& u : unset)
            drop = drop || name == u;
        for (const std::string& s : set)
            drop = drop || name == nameOf(s);
        if (!drop)
            env.push_back(entry);
    }
    if (!asanOptionsSet)
        env.push_back("ASAN_OPTIONS=detect_leaks=0");
    env.insert(env.end(), set.begin(), set.end());
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(&e[0]);
    envp.push_back(nullptr);

    std::vector<std::string> words{game};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& w : words)
        argv.push_back(&w[0]);
    argv.push_back(nullptr);

    OutputFile out, err;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.path.c_str(), O_WRONLY | O_TRUNC, 0);
    posix_spawn_file_actions_addopen(&actions, 2, err.path.c_str(), O_WRONLY | O_TRUNC, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, game.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return result;

    int status = 0;
    bool ended = false;
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!ended && std::chrono::steady_clock::now() < limit)
    {
        ended = waitpid(pid, &status, WNOHANG) == pid;
        if (!ended)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (!ended)
    {
        result.timedOut = true;
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
    }
    else if (WIFEXITED(status))
    {
        result.exited = true;
        result.status = WEXITSTATUS(status);
    }
    else if (WIFSIGNALED(status))
    {
        result.signal = WTERMSIG(status);
    }
    result.out = FileBytes::read(out.path);
    result.err = FileBytes::read(err.path);
    return result;
}
