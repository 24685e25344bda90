// Several first runs of the game at the same moment, each with options of
// its own: config.txt and keyconfig.txt come out as exactly one run would
// have written them alone, never a mixture, and no temporary file is left.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "support/FileBytes.h"
#include "support/GameProcess.h"
#include "support/TempHome.h"

namespace
{
// "--help" starts end before any window, so each run is short and headless.
const std::vector<std::vector<std::string>> runs = {
    {"--help", "-w", "1234"},
    {"--help", "--window", "-d", "GLImmediateDrawer"},
    {"--help", "-h", "777", "-a", "ALSA", "--mute"},
};

std::string settingsFolder(const TempHome& home)
{
    return home.configDir() + "/Kelvara Series";
}

std::set<std::string> namesIn(const std::string& folder)
{
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}
}

TEST(FirstRunRace, ConcurrentFirstRunsLeaveOneRunsFilesWhole)
{
    // What each run writes when it starts alone.
    std::vector<std::string> alone;
    std::string keyconfig;
    for (const auto& args : runs)
    {
        TempHome home;
        GameRun run = GameProcess::run(args);
        ASSERT_TRUE(run.exited) << "signal " << run.signal;
        alone.push_back(FileBytes::read(settingsFolder(home) + "/config.txt"));
        keyconfig = FileBytes::read(settingsFolder(home) + "/keyconfig.txt");
    }
    EXPECT_EQ(alone[0], "\xEF\xBB\xBF-a SDL\n-d 0\n-debug 0\n-h -1\n-help 0\n-m 0\n-w 1234\n-win 0\n");
    EXPECT_NE(alone[0], alone[1]);
    EXPECT_NE(alone[1], alone[2]);
    EXPECT_NE(keyconfig.find("P1Attract Joy0LeftTrigger\n"), std::string::npos);

    const int trials = 100;
    std::vector<int> wins(runs.size(), 0);
    for (int trial = 0; trial < trials; ++trial)
    {
        SCOPED_TRACE("trial " + std::to_string(trial));
        TempHome home;
        std::vector<std::unique_ptr<GameChild>> children;
        for (const auto& args : runs)
            children.push_back(std::make_unique<GameChild>(args));
        for (auto& child : children)
        {
            GameRun run = child->finish(60);
            ASSERT_TRUE(run.exited) << "signal " << run.signal;
            EXPECT_EQ(run.status, 0);
        }
        const std::string folder = settingsFolder(home);
        const std::string config = FileBytes::read(folder + "/config.txt");
        bool whole = false;
        for (size_t i = 0; i < alone.size(); ++i)
            if (config == alone[i])
            {
                whole = true;
                ++wins[i];
            }
        EXPECT_TRUE(whole) << "config.txt is no single run's:\n" << config;
        EXPECT_EQ(FileBytes::read(folder + "/keyconfig.txt"), keyconfig);
        EXPECT_EQ(namesIn(folder), (std::set<std::string>{"config.txt", "keyconfig.txt"}));
        if (::testing::Test::HasFailure())
            break;
    }
    // Which run wins is the scheduler's choice; every trial had one winner.
    EXPECT_EQ(wins[0] + wins[1] + wins[2], trials);
}
