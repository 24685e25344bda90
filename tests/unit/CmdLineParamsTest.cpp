// Command-line options merged with config.txt over first and later runs.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "Zolkit/ApplicationOptions.h"
#include "Zolkit/CmdLineParams.h"
#include "Zolkit/OptionStore.h"
#include "support/FileBytes.h"
#include "support/TempHome.h"

namespace
{
// Stands in for the application: records every value it is handed.
class RecordingCallback : public CmdLineCallback
{
public:
    void onOption(const Option& option, const std::wstring& value) override
    {
        // Calls are kept in the order handleParams makes them; flags arrive with an empty value.
        calls.emplace_back(option.name, value);
    }
    std::vector<std::pair<std::wstring, std::wstring>> calls;
};

using Calls = std::vector<std::pair<std::wstring, std::wstring>>;

struct RunResult
{
    Calls calls;
    std::string out;
};

// One start of the program: the options declared as the application does.
RunResult runOnce(const std::vector<std::wstring>& args)
{
    // Every call builds a fresh CmdLineParams, while the home folder stays the same. A config.txt
    // written by one call is therefore what the next one reads.
    RecordingCallback app;
    CmdLineParams params(args);
    ApplicationOptions::declare(params, &app);
    // Stdout is captured only around handleParams, which is where the usage text is printed.
    testing::internal::CaptureStdout();
    params.handleParams();
    RunResult r;
    r.out = testing::internal::GetCapturedStdout();
    r.calls = app.calls;
    return r;
}

std::string configPath(const TempHome& home)
{
    return home.configDir() + "/Kelvara Series/config.txt";
}

std::string readBytes(const std::string& path) { return FileBytes::read(path); }
void writeBytes(const std::string& path, const std::string& bytes) { FileBytes::write(path, bytes); }

const std::string bom = "\xEF\xBB\xBF";
// The config a first run writes. It is a byte-order mark, then one line per option as short name
// and value, in alphabetical order of short name. Flags appear as 0 or 1.
const std::string defaults = bom + "-a SDL\n-d 0\n-debug 0\n-h -1\n-help 0\n-m 0\n-w -1\n-win 0\n";
// What a later start without arguments hands over from a default config.txt.
const Calls storedDefaults = {{L"width", L"-1"}, {L"height", L"-1"}, {L"drawer", L"0"}, {L"audioAPI", L"SDL"}};

const std::string usage =
    "\nKelvara Series\n\nUsage:\n"
    "Kelvara Series.exe -help -w [val] -h [val] -win -m -d [val] -a [val] -debug -help\n\nFlags:\n"
    "--width [val] | -w [val]:\tSet the width of the window.\n"
    "--height [val] | -h [val]:\tSet the height of the window.\n"
    "--window | -win:\t\tSets whether to start the game in a window rather than fullscreen.\n"
    "--mute | -m:\t\tSwitches off the sound output.\n"
    "--drawer [name] | -d [name]:\t\tSets the renderer to use. Can be GLESDrawer (newer, more efficient) or "
    "GLImmediateDrawer (older, more compatible).\n"
    "--audio-api [name] | -a [name]:\t\tSets the audio API to use.  Can be SDL, DirectSound, ASIO, MME, ALSA, "
    "JACK, OSS, CoreAudio.\n"
    "--debug | -debug:\t\t\t\tOutput debug info to <home dir>/TobranDebugFile<some long number>.txt.\n"
    "--help | -help:\t\t\t\tDisplay this help.\n";

struct Run
{
    std::vector<std::wstring> args;
    Calls calls;
};

struct Scenario
{
    const char* name;
    std::vector<Run> runs;   // the first run meets no config.txt
    std::string config;      // config.txt after every run, byte for byte
};
}

TEST(CmdLineParams, FirstAndLaterRunsAgainstConfigFile)
{
    // withWindow is storedDefaults with window inserted third, after width and height, the order
    // in which stored options are handed over.
    Calls withWindow = storedDefaults;
    withWindow.insert(withWindow.begin() + 2, {L"window", L""});
    // '-w alone' gives width an empty value, drops its line from config.txt, and later runs get no
    // width. '--width --window' shows a value option taking the next argument as its value.
    // 'values and short forms' shows that stored values still apply beside arguments. The stored
    // mute flag does not apply then, and a drawer given on the command line is not stored.
    const std::vector<Scenario> scenarios = {
        {"no arguments", {{{}, {}}, {{}, storedDefaults}}, defaults},
        {"--window",
         {{{L"--window"}, {{L"window", L""}}},
          {{}, withWindow},
          // A stored flag applies only to starts without any argument.
          {{L"--width", L"800"}, {{L"width", L"800"}, {L"height", L"-1"}, {L"drawer", L"0"}, {L"audioAPI", L"SDL"}}}},
         bom + "-a SDL\n-d 0\n-debug 0\n-h -1\n-help 0\n-m 0\n-w -1\n-win 1\n"},
        {"-w alone",
         {{{L"-w"}, {{L"width", L""}}},
          {{}, {{L"height", L"-1"}, {L"drawer", L"0"}, {L"audioAPI", L"SDL"}}}},
         bom + "-a SDL\n-d 0\n-debug 0\n-h -1\n-help 0\n-m 0\n-win 0\n"},
        {"--width --window",
         {{{L"--width", L"--window"}, {{L"width", L"--window"}, {L"window", L""}}},
          {{}, {{L"width", L"--window"}, {L"height", L"-1"}, {L"window", L""}, {L"drawer", L"0"}, {L"audioAPI", L"SDL"}}}},
         bom + "-a SDL\n-d 0\n-debug 0\n-h -1\n-help 0\n-m 0\n-w --window\n-win 1\n"},
        {"values and short forms",
         {{{L"-w", L"1024", L"-h", L"768", L"-a", L"ALSA", L"-m"},
           {{L"width", L"1024"}, {L"height", L"768"}, {L"mute", L""}, {L"audioAPI", L"ALSA"}}},
          {{L"-d", L"GLImmediateDrawer"},
           {{L"width", L"1024"}, {L"height", L"768"}, {L"drawer", L"GLImmediateDrawer"}, {L"audioAPI", L"ALSA"}}},
          {{}, {{L"width", L"1024"}, {L"height", L"768"}, {L"mute", L""}, {L"drawer", L"0"}, {L"audioAPI", L"ALSA"}}}},
         bom + "-a ALSA\n-d 0\n-debug 0\n-h 768\n-help 0\n-m 1\n-w 1024\n-win 0\n"},
    };
    for (const Scenario& s : scenarios)
    {
        SCOPED_TRACE(s.name);
        TempHome home;
        // All runs of one scenario share the home. config.txt is compared after every run and must
        // stay as the first run wrote it, and no run may print anything.
        for (size_t i = 0; i < s.runs.size(); ++i)
        {
            SCOPED_TRACE("run " + std::to_string(i + 1));
            RunResult r = runOnce(s.runs[i].args);
            EXPECT_EQ(r.calls, s.runs[i].calls);
            EXPECT_EQ(r.out, "");
            EXPECT_EQ(readBytes(configPath(home)), s.config);
        }
    }
}

TEST(CmdLineParams, HelpPrintsUsageAndIsNeverStoredOrTakenFromFile)
{
    TempHome home;
    RunResult first = runOnce({L"--help"});
    EXPECT_EQ(first.out, usage);
    EXPECT_EQ(first.calls, (Calls{{L"help", L""}}));
    // --help is handed over and prints the usage, but config.txt still stores -help 0.
    EXPECT_EQ(readBytes(configPath(home)), defaults);

    RunResult later = runOnce({});
    EXPECT_EQ(later.out, "");
    EXPECT_EQ(later.calls, storedDefaults);

    // A file from an older version that stored the request.
    writeBytes(configPath(home), bom + "-help 1\n-win 1\n");
    RunResult old = runOnce({});
    EXPECT_EQ(old.out, "");
    // A stored -help 1 is neither printed nor handed over, while the -win 1 beside it still is.
    // The file keeps its old content and is not rewritten.
    EXPECT_EQ(old.calls, (Calls{{L"window", L""}}));
    EXPECT_EQ(readBytes(configPath(home)), bom + "-help 1\n-win 1\n");

    EXPECT_EQ(runOnce({L"-help"}).out, usage);
}

TEST(CmdLineParams, UntrustedConfigLinesAreSkippedOrTakenWhole)
{
    TempHome home;
    // CR LF, a key alone, an unknown key, malformed UTF-8, a NUL byte, a
    // value with spaces, empty key and value, and a last line without LF.
    const std::string file = bom + "-w 800\r\n-h\n-zz 5\n-d \xFF\xC3\n-a AL" + std::string(1, '\0') +
                             "SA\n -x\n-m \n-debug 1\n-d Two words\n-win 1";
    writeBytes(configPath(home), file);
    RunResult r = runOnce({});
    // The values are handed over in declaration order, not file order. The CR is stripped from
    // 800. The later -d line replaces the malformed one, and the value is cut at the NUL to AL.
    // -zz, ' -x' and the empty -m are not handed over.
    EXPECT_EQ(r.calls, (Calls{{L"width", L"800"}, {L"height", L"-h"}, {L"window", L""}, {L"drawer", L"Two words"},
                              {L"audioAPI", L"AL"}, {L"debug", L""}}));
    // Reading an existing file never rewrites it.
    EXPECT_EQ(readBytes(configPath(home)), file);

    writeBytes(configPath(home), bom + "-d \xFF\xC3\n");
    // On their own, the two malformed bytes arrive as two U+FFFD replacement characters.
    EXPECT_EQ(runOnce({}).calls, (Calls{{L"drawer", L"\uFFFD\uFFFD"}}));

    // An over-long line ends the reading; what came before it holds.
    const std::string longLine = bom + "-w 640\n-h " + std::string(20000, '7') + "\n";
    writeBytes(configPath(home), longLine);
    Calls calls = runOnce({}).calls;
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls[0], (std::pair<std::wstring, std::wstring>(L"width", L"640")));
    // height must be missing altogether, not handed over cut short.
    for (const auto& c : calls)
        EXPECT_NE(c.first, L"height");
    EXPECT_EQ(readBytes(configPath(home)), longLine);
}

TEST(CmdLineParams, ExistingConfigIsNeverReplaced)
{
    TempHome home;
    // A config.txt that cannot be read counts as existing and empty.
    std::filesystem::create_directories(configPath(home));
    // With the path taken by a folder, the command-line flag still applies, but nothing is stored
    // or read back, and the folder stays.
    EXPECT_EQ(runOnce({L"--window"}).calls, (Calls{{L"window", L""}}));
    EXPECT_EQ(runOnce({}).calls, Calls{});
    EXPECT_TRUE(std::filesystem::is_directory(configPath(home)));
    std::filesystem::remove(configPath(home));

    // So does one too short to hold a byte-order mark.
    writeBytes(configPath(home), "-m");
    EXPECT_EQ(runOnce({}).calls, Calls{});
    EXPECT_EQ(readBytes(configPath(home)), "-m");
    std::filesystem::remove(configPath(home));

    // A file that appears while the options are handled is kept.
    {
        CmdLineParams params({});
        params.addOption(L"width", L"--width", L"-w", true, L"-1", nullptr);
        // OptionStore checks for the file when constructed. The file is written after that check
        // and must survive the store's destruction at the end of the block.
        OptionStore store(params);
        EXPECT_FALSE(store.existed);
        writeBytes(configPath(home), bom + "-w 320\n");
    }
    EXPECT_EQ(readBytes(configPath(home)), bom + "-w 320\n");
}

TEST(CmdLineParams, EmptyDefaultIsStoredAsZero)
{
    CmdLineParams params({});
    params.addOption(L"x", L"--x", L"-x", true, L"", nullptr);
    // An empty default is stored as 0. help is already the first option before any addOption call.
    EXPECT_EQ(params.options.back().defaultValue, L"0");
    EXPECT_EQ(params.options.front().name, L"help");
}
