/*
 * Starts the game binary as a child process with an edited copy of this process's environment. The
 * child's standard input comes from /dev/null, and its output and error go to fresh temporary
 * files. GameChild owns the child and those two files. finish polls until the child ends or a time
 * limit passes, kills it at the limit, reads both files back and sets pid to 0. The destructor
 * kills only a child that finish never reaped, and it always removes the files. The debug-log
 * helpers poll a home folder for the log file's text.
 */
#include "support/GameProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "support/FileBytes.h"

extern char** environ;

namespace
{
std::string nameOf(const std::string& entry)
{
    // Returns the part before the first '='. An entry with no '=' is its own name, since find
    // gives npos and substr then takes the whole string.
    return entry.substr(0, entry.find('='));
}

// A new empty file for one of the child's output streams.
std::string newOutputFile()
{
    // mkstemp replaces the X's with a unique name and creates the file. Only the name is kept: the
    // descriptor is closed and the child reopens the file by name.
    char pattern[] = "/tmp/kelvara-game-output-XXXXXX";
    int fd = mkstemp(pattern);
    if (fd >= 0)
        close(fd);
    return pattern;
}
}

std::string GameProcess::binary()
{
    char buffer[4096];
    // One byte is held back from the buffer. readlink adds no terminator, so the string is built
    // from the returned length n.
    ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0)
        return "";
    std::string self(buffer, static_cast<size_t>(n));
    // Drops the test binary's name and then its folder, and names the game in the folder above:
    // /x/build/tests/t gives a path directly inside /x/build.
    std::string testsDir = self.substr(0, self.rfind('/'));
    return testsDir.substr(0, testsDir.rfind('/')) + "/kelvara-series";
}

GameRun GameProcess::run(const std::vector<std::string>& args, const std::vector<std::string>& set,
                         const std::vector<std::string>& unset, int seconds)
{
    GameChild child(args, set, unset);
    return child.finish(seconds);
}

std::vector<std::string> GameProcess::debugLogFiles(const std::string& home)
{
    std::vector<std::string> files;
    std::error_code ec;
    // With the error_code form, a missing home yields an empty list instead of an exception.
    // rfind(prefix, 0) == 0 keeps only the names that begin with the prefix.
    for (const auto& entry : std::filesystem::directory_iterator(home, ec))
        if (entry.path().filename().string().rfind("TobranDebugFile-", 0) == 0)
            files.push_back(entry.path().string());
    return files;
}

std::string GameProcess::debugLog(const std::string& home)
{
    const std::vector<std::string> files = debugLogFiles(home);
    // When there are several log files, the first one the directory iterator gave is used, and
    // directory order is unspecified.
    return files.empty() ? std::string() : FileBytes::read(files.front());
}

bool GameProcess::waitForLog(const std::string& home, const std::string& text, int seconds)
{
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    // Rereads the whole log every 50 ms. A log that does not exist yet counts as empty text, so
    // the wait simply goes on.
    while (debugLog(home).find(text) == std::string::npos)
    {
        if (std::chrono::steady_clock::now() >= limit)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

GameChild::GameChild(const std::vector<std::string>& args, const std::vector<std::string>& set,
                     const std::vector<std::string>& unset, const std::string& program)
{
    std::vector<std::string> env;
    // An inherited ASAN_OPTIONS is always dropped below. The leak-off default is added only when
    // set supplies no ASAN_OPTIONS of its own.
    bool asanOptionsSet = false;
    for (const std::string& s : set)
        asanOptionsSet = asanOptionsSet || nameOf(s) == "ASAN_OPTIONS";
    for (char** e = environ; *e; ++e)
    {
        const std::string entry(*e);
        const std::string name = nameOf(entry);
        // Any name listed in unset or set is removed from the inherited copy, so each set entry
        // appears only once, appended after the loop.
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
    // The set entries go last, in the order given. Two set entries with the same name both stay.
    env.insert(env.end(), set.begin(), set.end());
    std::vector<char*> envp;
    // envp and argv point into the strings of env and words. Neither vector grows after this, so
    // the pointers stay valid through posix_spawn.
    for (std::string& e : env)
        envp.push_back(&e[0]);
    envp.push_back(nullptr);

    std::vector<std::string> words{program};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& w : words)
        argv.push_back(&w[0]);
    argv.push_back(nullptr);

    // The files exist before the spawn because the open actions below use O_TRUNC without O_CREAT.
    outPath = newOutputFile();
    errPath = newOutputFile();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Standard input is /dev/null, so any read by the child hits end of file at once instead of
    // waiting on a terminal.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_TRUNC, 0);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_TRUNC, 0);
    // A failed spawn leaves pid at 0. started() is then false, and finish returns a default
    // GameRun with exited false and status -1.
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0)
        pid = 0;
    posix_spawn_file_actions_destroy(&actions);
}

GameChild::~GameChild()
{
    if (pid > 0)
    {
        // The child is killed and then reaped, so no zombie process is left.
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    std::remove(outPath.c_str());
    std::remove(errPath.c_str());
}

void GameChild::terminate()
{
    if (pid > 0)
        kill(pid, SIGTERM);
}

GameRun GameChild::finish(int seconds)
{
    GameRun result;
    if (pid <= 0)
        return result;
    int status = 0;
    bool ended = false;
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!ended && std::chrono::steady_clock::now() < limit)
    {
        // With WNOHANG the loop polls every 20 ms until the child is reaped or the limit passes.
        // With seconds = 0 the loop never runs and the child is killed at once.
        ended = waitpid(pid, &status, WNOHANG) == pid;
        if (!ended)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (!ended)
    {
        result.timedOut = true;
        kill(pid, SIGKILL);
        // The blocking wait reaps the killed child. Only timedOut reports this case; signal stays
        // 0 and exited stays false.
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
    // Setting pid to 0 stops the destructor from signalling a reaped pid, which by then could
    // belong to another process.
    pid = 0;
    // The files are read only after the child has ended, so they hold everything it wrote.
    result.out = FileBytes::read(outPath);
    result.err = FileBytes::read(errPath);
    return result;
}
