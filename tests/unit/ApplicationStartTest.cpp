// The application's start-up without a display: its own options, "--help",
// and the debug log the real program writes in the home folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Zolkit/CmdLineParams.h"
#include "Zolkit/SDL2.0Backend/SDL2_0Application.h"
#include "Zolkit/helper/DebugLog.h"
#include "support/FileBytes.h"
#include "support/GameProcess.h"
#include "support/LogCapture.h"
#include "support/TempHome.h"

TEST(ApplicationStart, HelpPrintsTheUsageAndEndsWithoutAWindow)
{
    TempHome home;
    LogCapture log;
    SDL2_0Application app;
    // With --help, init prints the usage and requests quit before any window is made. The check on
    // SDL_WasInit confirms that video was never initialised.
    CmdLineParams params({L"--help"});
    testing::internal::CaptureStdout();
    app.init(params);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("Usage:"), std::string::npos);
    EXPECT_TRUE(app.isQuitRequested());
    EXPECT_TRUE(log.contains(L"SDL2.0Application: quit() called."));
    // The line for handling all command-line params is absent, so --help ends the handling before
    // that point.
    EXPECT_FALSE(log.contains(L"SDL2.0Application: Handled all command line params."));
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);

    app.run(); // no frame: the two lines only
    EXPECT_TRUE(log.contains(L"SDL2.0Application: Event loop started."));
    EXPECT_TRUE(log.contains(L"SDL2.0Application: Event loop finished."));
    EXPECT_FALSE(app.getCurrentState());
}

TEST(ApplicationStart, WindowSizeOptions)
{
    // Unset sizes read -1. The values 0 and -5 each log an Ignoring line and leave the size at -1.
    // The value -1 and text that is not a number change nothing and log nothing, and 1024x768 is
    // read as 1024.
    struct Case
    {
        const wchar_t* width;
        const wchar_t* height;
        int expectedWidth, expectedHeight;
        bool ignoredLine;
    } cases[] = {
        {L"800", L"600", 800, 600, false},
        {L"abc", L"", -1, -1, false},  // not numbers: left as they were
        {L"-1", L"1024x768", -1, 1024, false},
        {L"0", L"600", -1, 600, true}, // never reaches a division
        {L"640", L"-5", 640, -1, true},
    };
    // Each case gets its own home, log capture and application, so no stored config or size
    // carries into the next one. --help keeps init from opening a window.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.width, c.width + std::wcslen(c.width)));
        TempHome home;
        LogCapture log;
        SDL2_0Application app;
        CmdLineParams params({L"--help", L"-w", c.width, L"-h", c.height});
        testing::internal::CaptureStdout();
        app.init(params);
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(app.getScreenWidth(), c.expectedWidth);
        EXPECT_EQ(app.getScreenHeight(), c.expectedHeight);
        bool logged = false;
        // Only a message that starts with the Ignoring prefix counts.
        for (const std::wstring& m : log.messages())
            logged = logged || m.find(L"SDL2.0Application: Ignoring ") == 0;
        EXPECT_EQ(logged, c.ignoredLine);
    }
}

TEST(DebugLog, EveryMessageCarriesItsSourceLocation)
{
    std::vector<std::wstring> flushed;
    DebugLog::instance().setListener([&](const std::wstring& text) { flushed.push_back(text); });
    // __LINE__ + 1 is the line of the ZLOG call below, which the message has to name.
    const int line = __LINE__ + 1;
    ZLOG(L"Test: value = " << 42);
    // The listener is cleared straight away so later log calls no longer push into the local
    // vector.
    DebugLog::instance().setListener(nullptr);
    ASSERT_EQ(flushed.size(), 1u);
    std::wstring file(__FILE__, __FILE__ + std::strlen(__FILE__));
    // A flushed message is the text, a newline, ten tabs, then the file and line in parentheses,
    // and a blank line.
    EXPECT_EQ(flushed[0], L"Test: value = 42\n\t\t\t\t\t\t\t\t\t\t(" + file + L"  line:" + std::to_wstring(line) +
                              L")\n\n");
}

namespace
{
// Runs the game itself, which sits beside the test folder in the build; its
// exit status, or -1 when it did not exit by itself.
int runGame(const std::vector<std::string>& arguments)
{
    GameRun run = GameProcess::run(arguments);
    return run.exited ? run.status : -1;
}
}

TEST(DebugLog, TheGameWritesItsLogInTheHomeFolderOnlyWhenAskedTo)
{
    {
        TempHome home;
        // Without --debug, no log file appears in the home folder.
        EXPECT_EQ(runGame({"--help"}), 0);
        EXPECT_TRUE(GameProcess::debugLogFiles(home.path()).empty());
    }
    TempHome home;
    EXPECT_EQ(runGame({"--help", "--debug"}), 0);
    std::vector<std::string> files = GameProcess::debugLogFiles(home.path());
    ASSERT_EQ(files.size(), 1u);
    // The name is the part after the last slash. find_first_not_of landing at size() - 4 means
    // every character from index 16 up to the extension is a digit.
    const std::string name = files[0].substr(files[0].rfind('/') + 1);
    EXPECT_EQ(name.find_first_not_of("0123456789", 16), name.size() - 4) << name; // seconds, then ".txt"
    EXPECT_EQ(name.substr(name.size() - 4), ".txt");

    std::string text = FileBytes::read(files[0]);
    // rfind at position 0 tests for a prefix. The file must open with a byte-order mark, then the
    // start message, then the start of its ten-tab location suffix.
    EXPECT_EQ(text.rfind("\xEF\xBB\xBF" "SDL2.0Main: App started.\n\t\t\t\t\t\t\t\t\t\t(", 0), 0u);
    for (const char* message : {"SDL2.0Main: CmdLineParams initialised.\n", "SDL2.0Application: quit() called.\n",
                                "SDL2.0Application: Event loop finished.\n", "SDL2.0Main: Quitting.\n"})
        EXPECT_NE(text.find(message), std::string::npos) << message;
    EXPECT_NE(text.find("SDL2_0Main.cpp  line:"), std::string::npos);
    // The last message ends with the closing parenthesis and blank line of its location suffix.
    EXPECT_EQ(text.substr(text.size() - 3), ")\n\n");
}
