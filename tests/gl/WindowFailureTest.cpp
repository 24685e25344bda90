// A window the display refuses ends the start with the reason on standard
// error and exit status 1, and names the stored value to edit when the size
// came from config.txt (a first run's "-w 999999" would otherwise break every
// later start without a word).
#include <gtest/gtest.h>

#include <string>

#include "Zolkit/CmdLineParams.h"
#include "Zolkit/SDL2.0Backend/SDL2_0Application.h"
#include "Zolkit/drawing/Drawer.h"
#include "support/FileBytes.h"
#include "support/GameProcess.h"
#include "support/TempHome.h"

namespace
{
std::string lastLine(const std::string& text)
{
    std::string t = text;
    while (!t.empty() && t.back() == '\n')
        t.pop_back();
    return t.substr(t.rfind('\n') == std::string::npos ? 0 : t.rfind('\n') + 1);
}
}

TEST(WindowFailure, TooLargeWindowIsSaidOnStandardErrorWithStatusOne)
{
    TempHome home;
    const std::string tooLarge = "Kelvara Series: could not create the window: Window is too large.";

    GameRun first = GameProcess::run({"-w", "999999", "--window"});
    ASSERT_TRUE(first.exited) << "signal " << first.signal;
    EXPECT_EQ(first.status, 1);
    EXPECT_EQ(lastLine(first.err), tooLarge);

    // The first run stored its size; the next start without arguments uses it.
    GameRun next = GameProcess::run({});
    ASSERT_TRUE(next.exited) << "signal " << next.signal;
    EXPECT_EQ(next.status, 1);
    EXPECT_EQ(lastLine(next.err), tooLarge + " The start used -w 999999 -win 1 from " + home.configDir() +
                                      "/Kelvara Series/config.txt: edit or delete that file.");
}

TEST(WindowFailure, NoRendererIsAFailedStartThatNamesAStoredDrawer)
{
    TempHome home;
    FileBytes::write(home.configDir() + "/Kelvara Series/config.txt",
                     "\xEF\xBB\xBF-d GLImmediateDrawer\n-h 200\n-w 320\n-win 1\n");
    SDL2_0Application app;
    app.setDrawerFactory([](const std::wstring&) { return std::shared_ptr<Drawer>(); });
    CmdLineParams params({});
    app.init(params);
    EXPECT_TRUE(app.isQuitRequested());
    EXPECT_EQ(app.getStartFailure(),
              L"could not start a renderer (run with --debug: the debug log in the home folder says why). The start "
              L"used -d GLImmediateDrawer from " +
                  CmdLineParams::getConfigFilePath().getPath() + L": edit or delete that file.");
}
