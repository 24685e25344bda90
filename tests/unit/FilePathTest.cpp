// Path text operations, file-system queries on a temporary folder, and the
// special folders from HOME and XDG_CONFIG_HOME.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "Zolkit/helper/FilePath.h"
#include "support/LogCapture.h"
#include "support/TempHome.h"

// Each row gives what the text operations return for a path that is never created on disk, so only
// string handling is exercised. The rows pin these results: without a dot the extension is the
// whole path, a dot in a folder name starts the extension there (a.d/readme gives d/readme), a
// name without a slash is its own parent, and only the last dot of archive.tar.gz counts. The
// empty path gives empty text for all four operations.
TEST(FilePath, TextOperationsOnPathsThatDoNotExist)
{
    struct Case
    {
        const wchar_t* path;
        const wchar_t* fileName;
        const wchar_t* withoutExtension;
        const wchar_t* extension;
        const wchar_t* parent;
    } cases[] = {
        {L"/nowhere/a/b.ogg", L"b.ogg", L"b", L"ogg", L"/nowhere/a"},
        {L"/nowhere/a/readme", L"readme", L"readme", L"/nowhere/a/readme", L"/nowhere/a"},
        {L"/nowhere/a.d/readme", L"readme", L"readme", L"d/readme", L"/nowhere/a.d"},
        {L"/nowhere/fonts/LeagueGothic-Regular.otf", L"LeagueGothic-Regular.otf", L"LeagueGothic-Regular", L"otf",
         L"/nowhere/fonts"},
        {L"file.txt", L"file.txt", L"file", L"txt", L"file.txt"},
        {L"/nowhere/archive.tar.gz", L"archive.tar.gz", L"archive.tar", L"gz", L"/nowhere"},
        {L"", L"", L"", L"", L""},
    };
    for (const Case& c : cases)
    {
        FilePath p(c.path);
        // Tracing by path puts the failing row's path into any failure message from the loop body.
        SCOPED_TRACE(p.getUtf8Path());
        EXPECT_EQ(p.getFileName(), c.fileName);
        EXPECT_EQ(p.getNameWithoutExtension(), c.withoutExtension);
        EXPECT_EQ(p.getExtension(), c.extension);
        EXPECT_EQ(p.getParent().getPath(), c.parent);
    }
    // getChild joins with one slash; getPath keeps the accented letter as one wide character,
    // while getUtf8Path gives its multi-byte UTF-8 form.
    FilePath child = FilePath(L"/nowhere/a").getChild(L"b\u00e9.txt");
    EXPECT_EQ(child.getPath(), L"/nowhere/a/b\u00e9.txt");
    EXPECT_EQ(child.getUtf8Path(), "/nowhere/a/b\xc3\xa9.txt");
}

TEST(FilePath, QueriesOnATemporaryFolder)
{
    TempHome home;
    // Copying each char into a wchar_t keeps the text unchanged only while the temporary path is
    // plain ASCII.
    FilePath root(std::wstring(home.path().begin(), home.path().end()));
    FilePath folder = root.getChild(L"data.d");
    ASSERT_TRUE(folder.createDirectory());
    EXPECT_FALSE(folder.createDirectory()); // already there
    EXPECT_FALSE(root.getChild(L"x").getChild(L"y").createDirectory()); // one level only
    {
        // Each ofstream is a temporary that is closed at the end of its statement, so b.txt holds
        // its 5 bytes and a.ogg its 0 bytes before the size checks.
        std::ofstream(folder.getChild(L"b.txt").getUtf8Path()) << "12345";
        std::ofstream(folder.getChild(L"a.ogg").getUtf8Path()) << "";
    }
    ASSERT_TRUE(folder.getChild(L"sub").createDirectory());

    // The folder counts its two files and sub as its 3 children. A folder, a missing path and the
    // default FilePath all report size 0 and no children, and the last two exist as nothing.
    struct Case
    {
        FilePath path;
        bool exists, isDirectory;
        long long size;
        int children;
    } cases[] = {
        {folder, true, true, 0, 3},
        {folder.getChild(L"b.txt"), true, false, 5, 0},
        {folder.getChild(L"a.ogg"), true, false, 0, 0},
        {folder.getChild(L"sub"), true, true, 0, 0},
        {folder.getChild(L"missing"), false, false, 0, 0},
        {FilePath(), false, false, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.path.getUtf8Path());
        EXPECT_EQ(c.path.exists(), c.exists);
        EXPECT_EQ(c.path.isDirectory(), c.isDirectory);
        EXPECT_EQ(c.path.getFileSize(), c.size);
        EXPECT_EQ(c.path.getNumChildren(), c.children);
    }
    // A folder has no extension, even with a dot in its name.
    EXPECT_EQ(folder.getExtension(), L"");
    EXPECT_EQ(folder.getChild(L"b.txt").getExtension(), L"txt");

    // Children in a repeatable order; out of range gives an empty path.
    EXPECT_EQ(folder.getChildAt(0).getFileName(), L"a.ogg");
    EXPECT_EQ(folder.getChildAt(1).getFileName(), L"b.txt");
    EXPECT_EQ(folder.getChildAt(2).getFileName(), L"sub");
    // getChildAt builds each child on the folder's own path, so asking the child for its parent
    // gives that path back exactly.
    EXPECT_EQ(folder.getChildAt(2).getParent().getPath(), folder.getPath());
    // Index 3 equals the child count and -1 is negative; both are outside the range and give an
    // empty path instead of failing.
    EXPECT_TRUE(folder.getChildAt(3).isEmpty());
    EXPECT_TRUE(folder.getChildAt(-1).isEmpty());
}

TEST(FilePath, IsDirectoryLogsTheSystemErrorForAMissingPath)
{
    // LogCapture collects the messages logged while it lives; isDirectory puts the system's text
    // for the failed query into its message.
    LogCapture log;
    EXPECT_FALSE(FilePath(L"/nowhere/at/all").isDirectory());
    EXPECT_TRUE(log.contains(L"FilePath::isDirectory() error: No such file or directory"));
}

TEST(FilePath, SpecialFolders)
{
    TempHome home;
    const std::wstring homePath(home.path().begin(), home.path().end());
    EXPECT_EQ(FilePath::getHomeFolder().getPath(), homePath);
    // With TempHome in place the app data folder is config under the home folder. Unsetting
    // XDG_CONFIG_HOME and setting it to an empty string both fall back to .config under HOME.
    EXPECT_EQ(FilePath::getAppDataFolder().getPath(), homePath + L"/config");
    unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(FilePath::getAppDataFolder().getPath(), homePath + L"/.config");
    setenv("XDG_CONFIG_HOME", "", 1);
    EXPECT_EQ(FilePath::getAppDataFolder().getPath(), homePath + L"/.config");

    // The executable folder is where the unit_tests binary itself lies, so that file must be found
    // there.
    FilePath exe = FilePath::getExecutableFolder();
    EXPECT_TRUE(exe.isDirectory());
    EXPECT_TRUE(exe.getChild(L"unit_tests").exists());

    auto fonts = FilePath::getSystemFontFolders();
    ASSERT_FALSE(fonts.empty());
    EXPECT_EQ(fonts.back().getPath(), L"/usr/share/fonts");
}
