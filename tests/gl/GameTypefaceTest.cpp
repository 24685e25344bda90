// The game's typeface as a player's machine may have it: a FIFO under its
// name is passed over (opening one would hold the start for ever), and when
// no typeface can be loaded the game still reaches its title screen and says
// once, on standard error, which typeface it missed and where it looked.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/FileBytes.h"
#include "support/GameProcess.h"
#include "support/TempHome.h"

namespace
{
const std::string face = "LeagueGothic-Regular";

// The game's binary in a folder of its own, so that its "fonts" folder is
// the test's to fill.
std::string gameIn(const std::string& folder)
{
    std::filesystem::create_directories(folder + "/fonts");
    const std::string copy = folder + "/kelvara-series";
    std::error_code ec;
    std::filesystem::create_hard_link(GameProcess::binary(), copy, ec);
    if (ec)
        std::filesystem::copy_file(GameProcess::binary(), copy, ec);
    return copy;
}

std::vector<std::string> linesStartingWith(const std::string& text, const std::string& start)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (line.rfind(start, 0) == 0)
            lines.push_back(line);
    return lines;
}
}

TEST(GameTypeface, AFifoIsPassedOverAndAMissingTypefaceIsNamedOnce)
{
    const std::string realFace = FileBytes::read(
        GameProcess::binary().substr(0, GameProcess::binary().rfind('/')) + "/fonts/" + face + ".ttf");
    ASSERT_FALSE(realFace.empty());
    struct Case
    {
        const char* what;
        bool fifoTtf;        // a FIFO under the name searched first in the game's folder
        const char* otf;     // the .otf's bytes, or none
        const char* said;    // what standard error says after "Kelvara Series: the typeface "
    } cases[] = {
        {"a FIFO before the real file", true, "real", nullptr},
        {"no typeface anywhere", false, nullptr, " (.ttf or .otf) was not found in "},
        {"a file that is no font", true, "not a font", " could not be loaded from "},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        TempHome home;
        const std::string folder = home.path() + "/game";
        const std::string game = gameIn(folder);
        if (c.fifoTtf)
        {
            ASSERT_EQ(mkfifo((folder + "/fonts/" + face + ".ttf").c_str(), 0644), 0);
        }
        if (c.otf)
            FileBytes::write(folder + "/fonts/" + face + ".otf", std::string(c.otf) == "real" ? realFace : c.otf);

        GameChild child({"--window", "-w", "640", "-h", "360", "--debug"}, {}, {}, game);
        ASSERT_TRUE(child.started());
        const bool atTitle = GameProcess::waitForLog(home.path(), "New state created: TitleScreen", 120);
        child.terminate();
        GameRun run = child.finish(30);
        EXPECT_TRUE(atTitle) << "the start never reached the title screen";
        ASSERT_TRUE(run.exited) << "signal " << run.signal;
        EXPECT_EQ(run.status, 0);

        const std::vector<std::string> said = linesStartingWith(run.err, "Kelvara Series:");
        const std::string log = GameProcess::debugLog(home.path());
        if (!c.said)
        {
            EXPECT_TRUE(said.empty()) << run.err;
            for (const char* font : {"TitleFont", "WinnerFont", "CountFont", "TimeFont"})
                EXPECT_NE(log.find("Font " + std::string(font) + " loaded."), std::string::npos) << font;
            continue;
        }
        // Four fonts of one typeface failed; the player is told once.
        ASSERT_EQ(said.size(), 1u) << run.err;
        const std::string expected = "Kelvara Series: the typeface " + face + c.said;
        EXPECT_EQ(said[0].rfind(expected, 0), 0u) << said[0];
        for (const std::string& searched : {std::string("/usr/share/fonts"), folder + "/fonts"})
            EXPECT_NE(said[0].find(searched), std::string::npos) << said[0];
        if (c.otf)
        {
            EXPECT_NE(said[0].find(folder + "/fonts/" + face + ".otf"), std::string::npos) << said[0];
        }
        EXPECT_EQ(said[0].substr(said[0].size() - 29), "; the game runs without text.");
        EXPECT_EQ(log.find("Font TitleFont loaded."), std::string::npos);
    }
}
