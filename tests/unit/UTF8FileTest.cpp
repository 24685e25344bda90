// UTF-8 text files: byte-order mark, line-by-line reading, parent folders.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Zolkit/helper/UTF8File.h"
#include "support/FileBytes.h"
#include "support/LogCapture.h"
#include "support/TempHome.h"

namespace
{
struct Line
{
    std::wstring text;
    // One record is made for each readLine call, holding the text, the returned flag and
    // lastLineUsable() as they stood just after that call.
    bool end;    // what readLine returned
    bool usable; // lastLineUsable()
    bool operator==(const Line& o) const { return text == o.text && end == o.end && usable == o.usable; }
};

std::ostream& operator<<(std::ostream& os, const Line& l)
{
    return os << "{" << l.text.size() << " chars, end " << l.end << ", usable " << l.usable << "}";
}

class UTF8FileTest : public ::testing::Test
{
protected:
    FilePath file(const std::wstring& name) const
    {
        return FilePath(std::wstring(home.path().begin(), home.path().end())).getChild(name);
    }
    void put(const FilePath& path, const std::string& bytes) const
    {
        // Writes the raw bytes in binary mode, replacing whatever the file held, so each case
        // controls the exact bytes and byte-order mark on disk.
        std::ofstream out(path.getUtf8Path(), std::ios::binary);
        out << bytes;
    }
    std::string bytesOf(const FilePath& path) const
    {
        return FileBytes::read(path.getUtf8Path());
    }
    // Reads as the config readers do: until readLine reports the end.
    std::vector<Line> readAll(const FilePath& path) const
    {
        UTF8File f(path);
        std::vector<Line> lines;
        // The line starts out non-empty, so the expected empty lines show that readLine itself
        // sets the line on a final or failed read.
        std::wstring line = L"stale";
        // The limit of ten calls stops a reader that never reports the end from looping forever.
        for (int i = 0; i < 10; ++i)
        {
            bool end = f.readLine(line);
            lines.push_back({line, end, f.lastLineUsable()});
            if (end)
                break;
        }
        return lines;
    }
    TempHome home;
};
}

TEST_F(UTF8FileTest, WritesAByteOrderMarkThenTheTextAndReplacesAnOldFile)
{
    FilePath path = file(L"out.txt");
    put(path, "an old and longer file");
    {
        UTF8File f(path);
        f.write(L"a", false);
        f.write(L"b", true);
    }
    // The old, longer contents are gone, and the mark is written once even though there are two
    // write calls.
    EXPECT_EQ(bytesOf(path), "\xEF\xBB\xBF" "ab");
    {
        UTF8File f(path);
        f.write(L"\u00e9\u20ac\U0001F600\n", true);
    }
    // é, € and the emoji take two, three and four bytes, so a character outside the 16-bit range
    // becomes one four-byte sequence.
    EXPECT_EQ(bytesOf(path), "\xEF\xBB\xBF" "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\n");
}

TEST_F(UTF8FileTest, ReadsLineByLine)
{
    std::string longLine(20000, 'q');
    struct Case
    {
        const char* name;
        std::string bytes;
        std::vector<Line> lines;
    } cases[] = {
        {"bom, last line without LF", "\xEF\xBB\xBFx\ny", {{L"x", false, true}, {L"y", true, true}}},
        {"no bom: first bytes kept", "abcd\n", {{L"abcd", false, true}, {L"", true, false}}},
        {"CR LF", "\xEF\xBB\xBF" "one\r\ntwo\r\n", {{L"one", false, true}, {L"two", false, true}, {L"", true, false}}},
        {"blank lines are lines", "\xEF\xBB\xBF\n\nz", {{L"", false, true}, {L"", false, true}, {L"z", true, true}}},
        {"utf-8 and malformed bytes", "\xEF\xBB\xBF\xC3\xA9t\xC3\xA9\n\xFF\n",
         {{L"\u00e9t\u00e9", false, true}, {L"\uFFFD", false, true}, {L"", true, false}}},
        {"over-long line", "\xEF\xBB\xBF" + longLine + "\nafter\n", {{std::wstring(16383, L'q'), true, false}}},
        {"bom only", "\xEF\xBB\xBF", {{L"", true, false}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        FilePath path = file(L"in.txt");
        // Every case reuses the same name, and put replaces the previous case's bytes.
        put(path, c.bytes);
        EXPECT_EQ(readAll(path), c.lines);
    }
}

TEST_F(UTF8FileTest, FilesThatCannotBeReadEndAtOnceWithAnEmptyLine)
{
    LogCapture log;
    FilePath shortFile = file(L"short.txt");
    // Two bytes cannot hold the three-byte mark, so this file is treated like one that cannot be
    // opened.
    put(shortFile, "a\n"); // shorter than a byte-order mark
    EXPECT_EQ(readAll(shortFile), (std::vector<Line>{{L"", true, false}}));
    EXPECT_TRUE(log.contains(L"UTF8File: Could not open file: " + shortFile.getPath()));

    FilePath missing = file(L"missing.txt");
    EXPECT_EQ(readAll(missing), (std::vector<Line>{{L"", true, false}}));
    EXPECT_TRUE(log.contains(L"UTF8File: Could not open file: " + missing.getPath()));

    // A default-constructed object has no path, and reading from it reports the end at once and
    // sets the failure state.
    UTF8File empty;
    std::wstring line;
    EXPECT_TRUE(empty.readLine(line));
    EXPECT_TRUE(empty.hasFailed());
    EXPECT_TRUE(log.contains(L"UTF8File: initStream(), filePath is empty"));
}

TEST_F(UTF8FileTest, WritingCreatesEveryMissingFolderAbove)
{
    LogCapture log;
    // Three folder levels are missing, and the single write is expected to create all of them.
    FilePath folder = file(L"a").getChild(L"b").getChild(L"c");
    FilePath path = folder.getChild(L"keyconfig.txt");
    {
        UTF8File f(path);
        f.write(L"Action Space\n", true);
    }
    EXPECT_EQ(bytesOf(path), "\xEF\xBB\xBF" "Action Space\n");
    EXPECT_TRUE(log.contains(L"UTF8File: !filePath.getParent().exists()"));
    EXPECT_TRUE(log.contains(L"UTF8File: Created parent dir: " + folder.getPath()));
}

TEST_F(UTF8FileTest, AFileIsReadOrWrittenNeverBoth)
{
    FilePath path = file(L"once.txt");
    put(path, "\xEF\xBB\xBFkeep\n");
    UTF8File f(path);
    std::wstring line;
    // The false return means the first line, "keep", was read and more may follow. The object
    // stays in reading mode.
    EXPECT_FALSE(f.readLine(line));
    f.write(L"lost", true); // the file is open for reading: nothing is written
    EXPECT_EQ(bytesOf(path), "\xEF\xBB\xBFkeep\n");
}

// The first-run settings files: a new file appears whole, in its folder and
// nowhere else; whatever already has the name is never written or opened.
TEST_F(UTF8FileTest, AWholeNewFileIsWrittenOnlyWhereTheNameIsFree)
{
    const FilePath folder = file(L"settings");
    const FilePath path = folder.getChild(L"config.txt");
    {
        UTF8File f(path);
        EXPECT_EQ(f.writeNew(L"-w 800\n-win 1\n"), UTF8File::NewFile::Written);
        // Once writeNew has written, the object accepts no further writes and reports that with
        // false.
        EXPECT_FALSE(f.write(L"more", true)); // used up: nothing is added
    }
    EXPECT_EQ(bytesOf(path), "\xEF\xBB\xBF" "-w 800\n-win 1\n");
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.getUtf8Path()))
        names.push_back(entry.path().filename().string());
    // Listing the folder shows that only the final name exists afterwards.
    EXPECT_EQ(names, std::vector<std::string>{"config.txt"}); // no temporary file left

    // Sets up a FIFO and a link to a target that does not exist, next to the written file. Each of
    // these three names must count as taken.
    const std::string fifo = file(L"fifo.txt").getUtf8Path();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    const std::string dangling = file(L"link.txt").getUtf8Path();
    ASSERT_EQ(symlink((home.path() + "/nowhere.txt").c_str(), dangling.c_str()), 0);
    struct Taken
    {
        const wchar_t* name;
        const char* what;
    } taken[] = {{L"settings/config.txt", "a file"}, {L"fifo.txt", "a FIFO"}, {L"link.txt", "a dangling link"}};
    for (const Taken& t : taken)
    {
        SCOPED_TRACE(t.what);
        UTF8File f(file(t.name));
        // Every taken name gives AlreadyThere without writing, so the checks below find the first
        // contents intact and no file at the link's target.
        EXPECT_EQ(f.writeNew(L"-w 1\n"), UTF8File::NewFile::AlreadyThere);
    }
    EXPECT_EQ(bytesOf(path), "\xEF\xBB\xBF" "-w 800\n-win 1\n");
    struct stat st;
    EXPECT_EQ(::stat((home.path() + "/nowhere.txt").c_str(), &st), -1); // nothing written through the link

    LogCapture log;
    // The parent folder cannot be created under /proc, so writeNew is expected to fail, set the
    // failure state and log the path.
    UTF8File f(FilePath(L"/proc/kelvara-no-such-folder/config.txt"));
    EXPECT_EQ(f.writeNew(L"-w 1\n"), UTF8File::NewFile::Failed);
    EXPECT_TRUE(f.hasFailed());
    EXPECT_TRUE(log.contains(L"UTF8File: Could not open file: /proc/kelvara-no-such-folder/config.txt"));
}

TEST_F(UTF8FileTest, ConversionsAndPathWarnings)
{
    LogCapture log;
    std::string out = "previous";
    // With empty input the output is left as it was, and the third argument decides whether the
    // empty input is logged.
    UTF8File::wstringToChar(L"", out, true);
    EXPECT_EQ(out, "previous");
    EXPECT_FALSE(log.contains(L"UTF8File: wstringToChar(); string is empty"));
    UTF8File::wstringToChar(L"", out, false);
    EXPECT_TRUE(log.contains(L"UTF8File: wstringToChar(); string is empty"));
    UTF8File::wstringToChar(L"\u00fc", out, false);
    EXPECT_EQ(out, "\xC3\xBC");

    std::wstring wide = L"previous";
    // Unlike wstringToChar, empty input clears the output.
    UTF8File::charToWstring("", wide);
    EXPECT_EQ(wide, L"");
    // The cut-off three-byte sequence becomes a single replacement character after the a.
    UTF8File::charToWstring("a\xE2\x82", wide); // cut-off sequence
    EXPECT_EQ(wide, L"a\uFFFD");

    UTF8File f(file(L"one.txt"));
    // Giving a new path to an object that already has one is expected to log a warning.
    f.setFilePath(file(L"two.txt"));
    EXPECT_TRUE(log.contains(L"UTF8File::setFilePath(): filePath is not empty. Are you sure you haven't already "
                             L"started writing to a file?"));
}
