// Bindings loaded from keyconfig.txt, defaults as fallbacks, the file written
// once when it was missing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Zolkit/KeyManager.h"
#include "support/FileBytes.h"
#include "support/TempHome.h"

namespace
{
using Actions = std::vector<std::wstring>;

std::string keyconfigPath(const TempHome& home)
{
    return home.configDir() + "/Kelvara Series/keyconfig.txt";
}

std::string readBytes(const std::string& path) { return FileBytes::read(path); }
void writeBytes(const std::string& path, const std::string& bytes) { FileBytes::write(path, bytes); }

Actions actionsOf(const KeyManager& km, const std::wstring& input)
{
    // The vector is filled with a stale entry first, so the checks also prove getActions empties
    // it before adding the actions it finds.
    Actions a{L"stale"};
    km.getActions(input, a);
    return a;
}

const std::string bom = "\xEF\xBB\xBF";
}

TEST(KeyManager, ReadsEveryLineFormOfTheFile)
{
    struct Case
    {
        const char* name;
        std::string file;
    };
    // The same bindings with a byte-order mark, without, with CR LF and with
    // no final line feed: the last line is used in every form.
    const std::string body[] = {"P1Attract Joy0LeftTrigger", "Action Space", "Reset Space", "a b c", "nospace",
                                "", "P1Left Joy0Left"};
    // A line end follows every line, except the last one when finalEol is false.
    auto join = [&](const std::string& eol, bool finalEol) {
        std::string s;
        for (size_t i = 0; i < std::size(body); ++i)
            s += body[i] + (i + 1 < std::size(body) || finalEol ? eol : "");
        return s;
    };
    // Each form is written as it is, and the file must be unchanged after the manager is
    // destroyed.
    const std::vector<Case> cases = {
        {"with mark", bom + join("\n", true)},
        {"without mark", join("\n", true)},
        {"CR LF", bom + join("\r\n", true)},
        {"no final LF", bom + join("\n", false)},
        {"CR LF, no final LF", join("\r\n", false)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TempHome home;
        writeBytes(keyconfigPath(home), c.file);
        {
            KeyManager km;
            // The file existed, so nothing is written at exit.
            EXPECT_FALSE(km.saveOnExit);
            EXPECT_EQ(actionsOf(km, L"Joy0LeftTrigger"), Actions{L"P1Attract"});
            EXPECT_EQ(actionsOf(km, L"Space"), (Actions{L"Action", L"Reset"}));
            // A line is split at its first space: "a b c" binds action "a" to input "b c".
            EXPECT_EQ(actionsOf(km, L"b c"), Actions{L"a"});
            // A line with no space binds its whole text as both action and input, and the empty
            // line binds "" to "".
            EXPECT_EQ(actionsOf(km, L"nospace"), Actions{L"nospace"});
            EXPECT_EQ(actionsOf(km, L""), Actions{L""});
            EXPECT_EQ(actionsOf(km, L"Joy0Left"), Actions{L"P1Left"});
            EXPECT_EQ(actionsOf(km, L"Joy0Right"), Actions{});
            // Each of the seven lines, the empty one included, gives one binding.
            EXPECT_EQ(km.bindings.size(), std::size(body));
        }
        EXPECT_EQ(readBytes(keyconfigPath(home)), c.file);
    }
}

TEST(KeyManager, DefaultsFillOnlyActionsTheFileLeavesUnbound)
{
    TempHome home;
    // The file binds P1Attract and Action, Action twice on the same input.
    const std::string file = bom + "P1Attract Joy0Button3\nAction Joy0Button10\nAction Joy0Button10\n";
    writeBytes(keyconfigPath(home), file);
    {
        KeyManager km;
        // Once the file existed, a default is added only for an action with no binding yet. So
        // this default for P1Attract and the one for Action are dropped, while P1Repel gets its
        // default.
        km.addBinding(L"P1Attract", L"Joy0LeftTrigger", true);
        km.addBinding(L"P1Repel", L"Joy0RightTrigger", true);
        km.addBinding(L"Action", L"Space", true);
        km.addBinding(L"Escape", L"Escape", true);
        // The first Escape default bound Escape, so this second default for the same action is
        // dropped.
        km.addBinding(L"Escape", L"Joy0Button5", true);
        EXPECT_EQ(actionsOf(km, L"Joy0LeftTrigger"), Actions{});
        EXPECT_EQ(actionsOf(km, L"Joy0Button3"), Actions{L"P1Attract"});
        EXPECT_EQ(actionsOf(km, L"Joy0RightTrigger"), Actions{L"P1Repel"});
        EXPECT_EQ(actionsOf(km, L"Space"), Actions{});
        // A duplicate line in the file is two bindings: two presses.
        EXPECT_EQ(actionsOf(km, L"Joy0Button10"), (Actions{L"Action", L"Action"}));
        EXPECT_EQ(actionsOf(km, L"Escape"), Actions{L"Escape"});
        EXPECT_EQ(actionsOf(km, L"Joy0Button5"), Actions{});
        // Bindings that are not defaults are always added.
        km.addBinding(L"Reset", L"Space", false);
        km.addBinding(L"Reset", L"Space", false);
        EXPECT_EQ(actionsOf(km, L"Space"), (Actions{L"Reset", L"Reset"}));
    }
    // The file existed: never rewritten.
    EXPECT_EQ(readBytes(keyconfigPath(home)), file);
}

TEST(KeyManager, MissingFileGetsEveryDefaultAndIsWrittenOnceAtExit)
{
    TempHome home;
    {
        // With no file at start, saveOnExit is set, and every default is kept, including two
        // defaults for Action.
        KeyManager km;
        EXPECT_TRUE(km.saveOnExit);
        km.addBinding(L"P1Repel", L"Joy0RightTrigger", true);
        km.addBinding(L"P1Attract", L"Joy0LeftTrigger", true);
        km.addBinding(L"Action", L"Space", true);
        km.addBinding(L"Action", L"Return", true);
        km.addBinding(L"Reset", L"Space", true);
        EXPECT_EQ(actionsOf(km, L"Space"), (Actions{L"Action", L"Reset"}));
        // Nothing is written while the manager is alive; the file appears at destruction.
        EXPECT_FALSE(std::filesystem::exists(keyconfigPath(home)));
    }
    // Sorted by input name, insertion order among equal names.
    const std::string expected =
        bom + "P1Attract Joy0LeftTrigger\nP1Repel Joy0RightTrigger\nAction Return\nAction Space\nReset Space\n";
    EXPECT_EQ(readBytes(keyconfigPath(home)), expected);
    {
        // The file written at the last exit is now read, so saveOnExit is off, Action is already
        // bound, and only the Escape default is added.
        KeyManager km;
        EXPECT_FALSE(km.saveOnExit);
        km.addBinding(L"Action", L"Joy0Button10", true);
        km.addBinding(L"Escape", L"Escape", true);
        EXPECT_EQ(actionsOf(km, L"Joy0Button10"), Actions{});
        EXPECT_EQ(actionsOf(km, L"Escape"), Actions{L"Escape"});
    }
    EXPECT_EQ(readBytes(keyconfigPath(home)), expected);
}

TEST(KeyManager, FileThatAppearsBeforeExitIsKept)
{
    TempHome home;
    {
        KeyManager km;
        km.addBinding(L"Action", L"Space", true);
        // The file is written while the manager still has saveOnExit set.
        writeBytes(keyconfigPath(home), bom + "Action Return\n");
    }
    // At exit the manager finds a file in place and leaves it as it is.
    EXPECT_EQ(readBytes(keyconfigPath(home)), bom + "Action Return\n");
}

TEST(KeyManager, UntrustedLinesNeverBreakLoading)
{
    TempHome home;
    // Lines: an input with a NUL byte, an action of two invalid bytes, an input cut off inside a
    // multi-byte character, a normal line, a 20000-byte line, and one more line after it.
    const std::string file = bom + "Action Sp" + std::string(1, '\0') + "ace\n\xFF\xFE Space\nP2Left \xC3\n" +
                             "P3Up Joy2Up\n" + std::string(20000, 'x') + "\nP4Up Joy3Up\n";
    writeBytes(keyconfigPath(home), file);
    {
        KeyManager km;
        // The NUL byte ends the input name at "Sp".
        EXPECT_EQ(actionsOf(km, L"Sp"), Actions{L"Action"});
        // Each invalid byte becomes one U+FFFD.
        EXPECT_EQ(actionsOf(km, L"Space"), Actions{L"\uFFFD\uFFFD"});
        EXPECT_EQ(actionsOf(km, L"\uFFFD"), Actions{L"P2Left"});
        EXPECT_EQ(actionsOf(km, L"Joy2Up"), Actions{L"P3Up"});
        // The over-long line ends the reading: nothing of it is bound.
        for (const auto& b : km.bindings)
            EXPECT_LT(b.first.size(), 100u);
        // Unbound after the file: defaults fill it.
        km.addBinding(L"P4Up", L"Joy3Up", true);
    }
    // The file existed, so it is left exactly as it was.
    EXPECT_EQ(readBytes(keyconfigPath(home)), file);

    // Unreadable (a folder): no bindings, all defaults, never replaced.
    std::filesystem::remove(keyconfigPath(home));
    // A folder with the file's name can be neither read nor written over.
    std::filesystem::create_directories(keyconfigPath(home));
    {
        KeyManager km;
        EXPECT_FALSE(km.saveOnExit);
        // The unreadable file leaves no bindings and no saving at exit, so the folder survives.
        EXPECT_TRUE(km.bindings.empty());
        km.addBinding(L"Action", L"Space", true);
        EXPECT_EQ(actionsOf(km, L"Space"), Actions{L"Action"});
    }
    EXPECT_TRUE(std::filesystem::is_directory(keyconfigPath(home)));
}

// Code units decide the order: U+1F600 starts with the surrogate 0xD83D, which is below 0xFF21, so
// A comes before B, and 'z' (0x7A) comes first. Compared by code point, B would come before A.
TEST(KeyManager, InputNamesSortByUtf16CodeUnits)
{
    TempHome home;
    {
        KeyManager km;
        km.addBinding(L"A", L"\U0001F600", false); // a surrogate pair in UTF-16
        km.addBinding(L"B", L"\uFF21", false);     // sorts after it there
        km.addBinding(L"C", L"z", false);
    }
    EXPECT_EQ(readBytes(keyconfigPath(home)), bom + "C z\nA \xF0\x9F\x98\x80\nB \xEF\xBC\xA1\n");
}
