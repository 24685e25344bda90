// libFuzzer target over everything the game reads before it opens a window:
// config.txt, keyconfig.txt and the command line, handled by the application
// itself (SDL2_0Application::handleOptions: its width, height, window,
// drawer and audio options, the game's default bindings), with the debug
// log on for part of the inputs, into a home that may not be writable.
// Either settings file may be missing, a file (lines beyond the 16 KB line
// limit among them), a FIFO or a folder. Built by CMake (KELVARA_FUZZ) and
// run by tools/fuzz.sh.
#include <fuzzer/FuzzedDataProvider.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "Zolkit/CmdLineParams.h"
#include "Zolkit/SDL2.0Backend/SDL2_0Application.h"
#include "Zolkit/helper/DebugLog.h"
#include "Zolkit/helper/UTF8File.h"
#include "Zolkit/helper/Utf8Conversion.h"
#include "src/DrawerChoice.h"

namespace
{
std::string root;
std::string folder;

void removeRoot()
{
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
}

enum class Kind { Missing, File, Fifo, Folder };

Kind kindOf(uint8_t b)
{
    switch (b % 8)
    {
    case 5: return Kind::Missing;
    case 6: return Kind::Fifo;
    case 7: return Kind::Folder;
    default: return Kind::File;
    }
}

void place(const std::string& path, Kind kind, const std::string& bytes)
{
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
    switch (kind)
    {
    case Kind::Missing: break;
    case Kind::File: std::ofstream(path, std::ios::binary) << bytes; break;
    case Kind::Fifo: mkfifo(path.c_str(), 0644); break;
    case Kind::Folder: std::filesystem::create_directory(path, ec); break;
    }
}

bool stillIs(const std::string& path, Kind kind, const std::string& bytes)
{
    struct stat st;
    if (::stat(path.c_str(), &st) != 0)
        return false;
    switch (kind)
    {
    case Kind::Fifo: return S_ISFIFO(st.st_mode);
    case Kind::Folder: return S_ISDIR(st.st_mode);
    default: break;
    }
    std::ifstream f(path, std::ios::binary);
    std::string now((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    return now == bytes;
}

// Random text, sometimes with one long run of a byte put in, so that lines
// beyond the readers' 16 KB limit come up as often as short ones.
std::string text(FuzzedDataProvider& in, size_t max)
{
    std::string t = in.ConsumeRandomLengthString(max);
    if (in.ConsumeBool())
    {
        const size_t run = in.ConsumeIntegralInRange<size_t>(0, 40000);
        const char c = in.ConsumeIntegral<char>();
        t.insert(in.ConsumeIntegralInRange<size_t>(0, t.size()), run, c);
    }
    return t;
}

// The lines of a file the game wrote: each must be one the readers give back
// whole (at most maxLineBytes, ended by a line feed), and reading them back
// must give exactly those lines.
void checkWritten(const std::string& path, const std::set<std::string>* keys)
{
    std::ifstream f(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    if (bytes.compare(0, 3, "\xEF\xBB\xBF") != 0)
        std::abort();
    std::vector<std::pair<std::wstring, std::wstring>> raw;
    size_t start = 3;
    while (start < bytes.size())
    {
        const size_t end = bytes.find('\n', start);
        if (end == std::string::npos)
            std::abort(); // a last line without its line feed would be lost
        const std::string line = bytes.substr(start, end - start);
        if (line.size() > UTF8File::maxLineBytes || (!line.empty() && line.back() == '\r'))
            std::abort();
        const std::wstring wide = Utf8Conversion::toWide(line);
        const size_t space = wide.find(L' ');
        raw.emplace_back(space == std::wstring::npos ? wide : wide.substr(0, space),
                         space == std::wstring::npos ? wide : wide.substr(space + 1));
        if (keys && !keys->count(line.substr(0, line.find(' '))))
            std::abort();
        start = end + 1;
    }
    std::vector<std::pair<std::wstring, std::wstring>> read;
    UTF8File file{FilePath(Utf8Conversion::toWide(path))};
    file.readSpaceSeparatedLines(
        [&](const std::wstring& first, const std::wstring& rest) { read.emplace_back(first, rest); });
    if (read != raw)
        std::abort();
}
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    char pattern[] = "/tmp/kelvara-fuzz-XXXXXX";
    if (!mkdtemp(pattern))
        std::abort();
    root = pattern;
    std::atexit(removeRoot);
    setenv("HOME", pattern, 1);
    setenv("XDG_CONFIG_HOME", pattern, 1);
    folder = root + "/Kelvara Series";
    std::filesystem::create_directories(folder);
    std::ofstream(root + "/plain-file") << "x";
    // The usage text of "--help" is not wanted in the fuzzer's output.
    if (!std::freopen("/dev/null", "w", stdout))
        std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider in(data, size);
    const Kind configKind = kindOf(in.ConsumeIntegral<uint8_t>());
    const Kind keysKind = kindOf(in.ConsumeIntegral<uint8_t>());
    const int logMode = in.ConsumeIntegralInRange(0, 7); // 0-3 off; 4-5 a home; 6 none can be made; 7 a file
    const std::string config = text(in, 20000);
    const std::string keys = text(in, 20000);
    std::vector<std::wstring> args;
    while (in.remaining_bytes() > 0 && args.size() < 12)
    {
        std::string arg = args.size() == 1 ? text(in, 64) : in.ConsumeRandomLengthString(64);
        arg.resize(std::min(arg.size(), arg.find('\0'))); // an argument ends at its first NUL
        args.push_back(Utf8Conversion::toWide(arg));
    }

    const std::string configPath = folder + "/config.txt";
    const std::string keysPath = folder + "/keyconfig.txt";
    place(configPath, configKind, config);
    place(keysPath, keysKind, keys);

    // A fresh log file for every input, so that it never grows long; a
    // stored "-debug 1" may switch it on even when this input leaves it off.
    std::string logFolder = root + "/log";
    if (logMode == 6)
        logFolder = "/proc/kelvara-no-such-home/home";
    else if (logMode == 7)
        logFolder = root + "/plain-file";
    std::error_code ec;
    std::filesystem::remove_all(root + "/log", ec);
    std::ostringstream warnings;
    DebugLog& log = DebugLog::instance();
    log.setFilePath(FilePath(Utf8Conversion::toWide(logFolder + "/TobranDebugFile-1.txt")));
    log.setWarningStream(&warnings);
    log.setEnabled(logMode >= 4);

    {
        SDL2_0Application app;
        CmdLineParams params(args);
        const bool goesOn = app.handleOptions(params);
        if (!goesOn && !app.isQuitRequested())
            std::abort();
        for (int side : {app.getScreenWidth(), app.getScreenHeight()})
            if (side != -1 && side <= 0)
                std::abort(); // a size that reaches the window must be a real one
        // The drawer's name decides the renderer, with and without shaders.
        chooseDrawer(app.getDrawerName(), [] { return true; });
        chooseDrawer(app.getDrawerName(), [] { return false; });
        if (SDL_WasInit(0) != 0 || !app.getStartFailure().empty())
            std::abort(); // the options alone open nothing
    } // the key bindings are saved here when keyconfig.txt was missing

    const bool writableLog = logMode == 4 || logMode == 5;
    const std::string said = warnings.str();
    if (std::count(said.begin(), said.end(), '\n') > 1)
        std::abort(); // said once per file at most
    if (writableLog && !said.empty())
        std::abort();
    log.setEnabled(false);
    log.setWarningStream(nullptr);

    // Files that were there come through untouched; missing ones are written
    // once, in lines that read back as written.
    if (configKind != Kind::Missing && !stillIs(configPath, configKind, config))
        std::abort();
    if (keysKind != Kind::Missing && !stillIs(keysPath, keysKind, keys))
        std::abort();
    static const std::set<std::string> shortForms = {"-a", "-d", "-debug", "-h", "-help", "-m", "-w", "-win"};
    if (configKind == Kind::Missing)
        checkWritten(configPath, &shortForms);
    if (keysKind == Kind::Missing)
        checkWritten(keysPath, nullptr);
    return 0;
}
