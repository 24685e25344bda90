// Starts that cannot go as planned: a debug log with nowhere to go, a FIFO in
// place of a settings file, no display, a first-run value too long for a
// line. None may crash, hang, lose a file or end as if all were well.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/types.h>

#include <sstream>
#include <string>
#include <vector>

#include "Zolkit/CmdLineParams.h"
#include "Zolkit/SDL2.0Backend/SDL2_0Application.h"
#include "Zolkit/helper/DebugLog.h"
#include "Zolkit/helper/FilePath.h"
#include "Zolkit/helper/UTF8File.h"
#include "Zolkit/helper/Utf8Conversion.h"
#include "support/FileBytes.h"
#include "support/GameProcess.h"
#include "support/LogCapture.h"
#include "support/TempHome.h"

namespace
{
// A home that cannot exist: nothing can be made under /proc.
const std::string impossibleHome = "/proc/kelvara-no-such-home/home";

// getline splits on '\n' and drops it; a final line feed adds no empty line, so a stream holding
// one warning gives exactly one element.
std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// A failed stat gives false, so a FIFO that was removed fails the check just as one replaced by a
// regular file does.
bool isFifo(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISFIFO(st.st_mode);
}

// The folder where config.txt and keyconfig.txt are read and written.
std::string settingsFolder(const TempHome& home)
{
    return home.configDir() + "/Kelvara Series";
}

// The log's own file pointed elsewhere for one test, and everything put back.
class LogFileSwap
{
public:
    // The current path is saved before redirecting. Warnings go to this object's own stream, so
    // each test can read back exactly what the log reported.
    explicit LogFileSwap(const std::string& path) : old(DebugLog::instance().getFilePath())
    {
        DebugLog::instance().setFilePath(FilePath(Utf8Conversion::toWide(path)));
        DebugLog::instance().setWarningStream(&warnings);
    }
    // The warning stream is a member, destroyed after this body, so it is detached here to leave
    // the log holding no pointer to it. The log is always left off, whatever the test did.
    ~LogFileSwap()
    {
        DebugLog::instance().setEnabled(false);
        DebugLog::instance().setWarningStream(nullptr);
        DebugLog::instance().setFilePath(old);
    }
    std::ostringstream warnings;

private:
    FilePath old;
};
}

TEST(HardStart, DebugLogThatCannotBeWrittenSwitchesItselfOffWithOneLine)
{
    TempHome home;
    FileBytes::write(home.path() + "/plain-file", "x");
    // Each log path is paired with the system error text expected inside the warning's
    // parentheses.
    struct Case
    {
        std::string logFile;
        std::string reason;
    } cases[] = {
        {impossibleHome + "/TobranDebugFile-1.txt", "No such file or directory"},
        {home.path() + "/plain-file/TobranDebugFile-1.txt", "Not a directory"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.logFile);
        LogFileSwap swap(c.logFile);
        DebugLog::instance().setEnabled(true);
        // The first failed write switches the log off by itself.
        ZLOG(L"Test: first message");
        EXPECT_FALSE(DebugLog::instance().isEnabled());
        // "--debug" switches the log on a second time, through its option.
        DebugLog::instance().setEnabled(true);
        ZLOG(L"Test: second message");
        EXPECT_FALSE(DebugLog::instance().isEnabled());
        // Two failed attempts give a single warning line.
        EXPECT_EQ(linesOf(swap.warnings.str()),
                  std::vector<std::string>{"DebugLog: Could not write the debug log " + c.logFile + " (" + c.reason +
                                           "); debug logging is off."});
    }
}

TEST(HardStart, DebugLogInAMissingHomeThatCanBeMadeIsWritten)
{
    TempHome home;
    const std::string file = home.path() + "/not-yet/TobranDebugFile-1.txt";
    LogFileSwap swap(file);
    // The missing folder under the temporary home is created and the file is written.
    DebugLog::instance().setEnabled(true);
    ZLOG(L"Test: written");
    EXPECT_TRUE(DebugLog::instance().isEnabled());
    // rfind with position 0 acts as a starts-with test: the file begins with the byte-order mark,
    // then the message and a line feed.
    EXPECT_EQ(FileBytes::read(file).rfind("\xEF\xBB\xBF" "Test: written\n", 0), 0u);
    EXPECT_TRUE(swap.warnings.str().empty());
}

TEST(HardStart, MissingHomeWithTheLogOnIsSaidOnceAndTheGameGoesOn)
{
    // Only the start of the warning is fixed; the file name goes on past "TobranDebugFile-".
    const std::string warning = "DebugLog: Could not write the debug log " + impossibleHome + "/TobranDebugFile-";
    {
        TempHome home;
        // The second argument sets variables in the child's environment. "--help" prints the usage
        // and exits with status 0 even though the log cannot be written.
        GameRun run = GameProcess::run({"--debug", "--help"}, {"HOME=" + impossibleHome});
        ASSERT_TRUE(run.exited) << "signal " << run.signal << "\n" << run.err;
        EXPECT_EQ(run.status, 0);
        EXPECT_NE(run.out.find("Usage:"), std::string::npos);
        std::vector<std::string> lines = linesOf(run.err);
        // The warning is the only line on standard error.
        ASSERT_EQ(lines.size(), 1u) << run.err;
        EXPECT_EQ(lines[0].rfind(warning, 0), 0u) << lines[0];
    }
    // The log switched on by a stored "-debug 1" on a start without
    // arguments: here there is no display either, which ends the start.
    TempHome home;
    // The setting is stored with the byte-order mark, as the settings files are written.
    FileBytes::write(settingsFolder(home) + "/config.txt", "\xEF\xBB\xBF-debug 1\n");
    // The third argument removes these variables from the child's environment, so no display can
    // be found and the start fails with status 1 after the log warning.
    GameRun run = GameProcess::run({}, {"HOME=" + impossibleHome}, {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"});
    ASSERT_TRUE(run.exited) << "signal " << run.signal << "\n" << run.err;
    EXPECT_EQ(run.status, 1);
    std::vector<std::string> lines = linesOf(run.err);
    ASSERT_GE(lines.size(), 2u) << run.err;
    EXPECT_EQ(lines[0].rfind(warning, 0), 0u) << lines[0];
    EXPECT_EQ(lines.back().rfind("Kelvara Series: no display found", 0), 0u) << lines.back();
}

TEST(HardStart, FifoInPlaceOfASettingsFileCountsAsUnreadableAndIsLeftAlone)
{
    // Each settings file in turn is a FIFO while the other is absent.
    for (const char* name : {"config.txt", "keyconfig.txt"})
    {
        SCOPED_TRACE(name);
        TempHome home;
        const std::string fifo = settingsFolder(home) + "/" + name;
        // Writing a placeholder creates the settings folder, which mkfifo needs because it makes
        // no parent folders.
        FileBytes::write(settingsFolder(home) + "/placeholder", "");
        ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
        // A blocked open would hold the start here until the limit.
        GameRun run = GameProcess::run({"--help", "--debug"}, {}, {}, 20);
        ASSERT_FALSE(run.timedOut);
        ASSERT_TRUE(run.exited) << "signal " << run.signal;
        EXPECT_EQ(run.status, 0);
        // The FIFO must still be there; it was not removed or replaced by a written file.
        EXPECT_TRUE(isFifo(fifo));

        // The child's debug log, switched on by "--debug", is read back from the temporary home.
        const std::string log = GameProcess::debugLog(home.path());
        EXPECT_NE(log.find("UTF8File: Could not open file: " + fifo + " (not a regular file)\n"), std::string::npos);
        // The other file is the first run's, written as usual.
        const std::string other = settingsFolder(home) + "/" + (std::string(name) == "config.txt" ? "keyconfig.txt" : "config.txt");
        // The file that was missing was written on this first run and starts with the byte-order
        // mark.
        EXPECT_EQ(FileBytes::read(other).rfind("\xEF\xBB\xBF", 0), 0u);
    }
}

TEST(HardStart, WithoutADisplayTheGameSaysSoAndExitsWithStatusOne)
{
    TempHome home;
    GameRun run = GameProcess::run({"--window"}, {}, {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"});
    ASSERT_TRUE(run.exited) << "signal " << run.signal;
    EXPECT_EQ(run.status, 1);
    std::vector<std::string> lines = linesOf(run.err);
    ASSERT_FALSE(lines.empty());
    // The whole last line of standard error is fixed, not only its start.
    EXPECT_EQ(lines.back(), "Kelvara Series: no display found: neither X11 nor Wayland answered, so there is nothing "
                            "to open the window on (SDL offers only its \"offscreen\" video driver).");
}

// Each value is given as "--drawer" and may be stored as "-d " plus the value, three bytes more.
// maxLineBytes - 2 ASCII characters give maxLineBytes + 1 bytes, one too many. maxLineBytes / 2
// two-byte characters give maxLineBytes + 3 bytes. maxLineBytes - 3 characters fill the line
// exactly and are stored. A value with a line break is refused, because it would split into a
// second line, "-w 5".
TEST(HardStart, FirstRunValueTooLongForALineIsNotStored)
{
    struct Case
    {
        const char* what;
        std::wstring drawer;
        bool stored;
    } cases[] = {
        {"131 KB", std::wstring(131072, L'x'), false},
        {"one byte over", std::wstring(UTF8File::maxLineBytes - 2, L'x'), false}, // "-d " + value
        {"two-byte characters over", std::wstring(UTF8File::maxLineBytes / 2, L'\u00e9'), false},
        {"a line break", L"GLESDrawer\n-w 5", false},
        {"the longest line", std::wstring(UTF8File::maxLineBytes - 3, L'x'), true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        TempHome home;
        {
            LogCapture log;
            SDL2_0Application first;
            CmdLineParams params({L"--drawer", c.drawer, L"-w", L"800", L"--window"});
            // The options are handled as on a first start, with no settings file yet, so this run
            // writes config.txt.
            ASSERT_TRUE(first.handleOptions(params));
            EXPECT_EQ(first.getDrawerName(), c.drawer); // the first run itself still uses it
            bool said = false;
            // Only a message starting with "OptionStore: The value of -d " counts as the refusal
            // being reported; it must appear exactly when the value is not stored.
            for (const std::wstring& m : log.messages())
                said = said || m.rfind(L"OptionStore: The value of -d ", 0) == 0;
            EXPECT_EQ(said, !c.stored);
        }
        const std::string config = FileBytes::read(settingsFolder(home) + "/config.txt");
        // substr(3) skips the three-byte byte-order mark. No line in the written file may be
        // longer than maxLineBytes.
        for (const std::string& line : linesOf(config.substr(3)))
            EXPECT_LE(line.size(), UTF8File::maxLineBytes);
        EXPECT_EQ(config.find("\n-d ") != std::string::npos, c.stored);

        // The next start reads every line, those after "-d" among them.
        SDL2_0Application next;
        CmdLineParams params({L"-h", L"600"});
        ASSERT_TRUE(next.handleOptions(params));
        // The width of 800 comes only from the stored "-w", so it shows the lines after a refused
        // "-d" were still read. The height comes from this start's own "-h".
        EXPECT_EQ(next.getScreenWidth(), 800);
        EXPECT_EQ(next.getScreenHeight(), 600);
        EXPECT_EQ(next.getDrawerName(), c.stored ? c.drawer : L"");
    }
}
