/*
 * Checks what AppSettings::setUpApp does against a throwaway home folder: the key bindings it
 * adds, their order and default flag, the drawing-area settings, the states it registers and the
 * start state. It also checks the bindings file that a first run leaves behind. chooseDrawer is
 * run against a table of names and support answers. A final test checks that the factory methods
 * build the game's global data, sounder and drawer. The setup tests each build a TempHome first,
 * so any file they write lands in a folder that is deleted afterwards.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "Zolkit/CmdLineParams.h"
#include "Zolkit/KeyManager.h"
#include "Zolkit/drawing/DrawingAreaMode.h"
#include "Zolkit/drawing/GLImmediateDrawer.h"
#include "Zolkit/sound/Sounder.h"
#include "Zolkit/AppSettings.h"
#include "src/DrawerChoice.h"
#include "src/KelvaraGlobalData.h"
#include "src/synth/OssmereSounder.h"
#include "support/FakeApplication.h"
#include "support/LogCapture.h"
#include "support/FileBytes.h"
#include "support/TempHome.h"

namespace {

// Records each binding in the order addBinding receives it, and whether all of them were marked as
// defaults. Each call is then passed on to the base, so KeyManager keeps its usual behaviour.
class RecordingKeyManager : public KeyManager
{
public:
    void addBinding(const std::wstring& action, const std::wstring& inputName, bool isDefault) override
    {
        added.push_back({action, inputName});
        // Stays true only while every call so far had isDefault set; a single false call keeps it
        // false.
        defaults = defaults && isDefault;
        KeyManager::addBinding(action, inputName, isDefault);
    }
    std::vector<std::pair<std::wstring, std::wstring>> added;
    bool defaults = true;
};

// Builds the 41 expected bindings in the order setUpApp must add them. Four players get six each
// (24), with player n mapped to joystick n-1, so P1 uses Joy0. The 17 fixed ones follow.
std::vector<std::pair<std::wstring, std::wstring>> expectedBindings()
{
    std::vector<std::pair<std::wstring, std::wstring>> b;
    for (int n = 1; n <= 4; ++n) {
        const std::wstring p = L"P" + std::to_wstring(n), j = L"Joy" + std::to_wstring(n - 1);
        b.push_back({p + L"Up", j + L"Up"});
        b.push_back({p + L"Left", j + L"Left"});
        b.push_back({p + L"Right", j + L"Right"});
        b.push_back({p + L"Down", j + L"Down"});
        b.push_back({p + L"Attract", j + L"LeftTrigger"});
        b.push_back({p + L"Repel", j + L"RightTrigger"});
    }
    const std::pair<std::wstring, std::wstring> rest[] = {
        {L"TakeScreenshot", L"F2"}, {L"Reset", L"F5"}, {L"Escape", L"Escape"}, {L"Action", L"Space"},
        {L"Action", L"Return"}, {L"Action", L"Joy0Button10"}, {L"Action", L"Joy1Button10"},
        {L"Action", L"Joy2Button10"}, {L"Action", L"Joy3Button10"}, {L"Escape", L"Joy0Button5"},
        {L"Escape", L"Joy1Button5"}, {L"Escape", L"Joy2Button5"}, {L"Escape", L"Joy3Button5"},
        {L"Escape", L"Joy0Button4"}, {L"Escape", L"Joy1Button4"}, {L"Escape", L"Joy2Button4"},
        {L"Escape", L"Joy3Button4"},
    };
    b.insert(b.end(), std::begin(rest), std::end(rest));
    return b;
}

// The registration order of all twelve states.
const std::vector<std::wstring> stateOrder = {
    L"KelvaraScrambleState", L"KelvaraCollectState", L"KelvaraSwarmState", L"KelvaraFightState",
    L"KelvaraSumoState", L"KelvaraBallState", L"KelvaraRaceState", L"MetaSeriesState",
    L"TitleScreen", L"MetaSolarState", L"Instructions", L"GameSelector"};

// The states built so far; grows as each one lands.
const std::vector<std::wstring> statesBuilt = {L"KelvaraScrambleState", L"KelvaraCollectState", L"KelvaraSwarmState",
                                                L"KelvaraFightState", L"KelvaraSumoState", L"KelvaraBallState",
                                                L"KelvaraRaceState", L"MetaSeriesState", L"TitleScreen",
                                                L"MetaSolarState", L"Instructions", L"GameSelector"};

} // namespace

TEST(AppSettingsTest, SetUpAddsTheDefaultBindingsInOrderAndTheDrawingArea)
{
    TempHome home;
    FakeApplication app;
    AppSettings settings;
    std::vector<std::wstring> noArguments;
    CmdLineParams params(noArguments);
    RecordingKeyManager keys;
    settings.setUpApp(params, &app, &keys);

    // The whole sequence is compared, so a binding added out of order or twice fails here even
    // where the count alone would not.
    EXPECT_EQ(keys.added, expectedBindings());
    EXPECT_EQ(keys.added.size(), 41u);
    EXPECT_TRUE(keys.defaults);

    EXPECT_EQ(settings.drawingAreaWidth, 1280);
    EXPECT_EQ(settings.drawingAreaHeight, 720);
    EXPECT_EQ(settings.drawingAreaMode, AdaptHeight);
    EXPECT_FALSE(settings.grabMouse);
    const float colours[12] = {1, 1, 1, 0, 0, 0, 0, 0, 0, 1, 1, 1};
    // The twelve loading colours are compared one by one so a failure reports its index.
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(settings.loadingColours[i], colours[i]) << i;
}

TEST(AppSettingsTest, StatesAreRegisteredInTheTableOrder)
{
    TempHome home;
    FakeApplication app;
    AppSettings settings;
    std::vector<std::wstring> noArguments;
    CmdLineParams params(noArguments);
    KeyManager keys;
    settings.setUpApp(params, &app, &keys);

    // The registered names must equal statesBuilt exactly. The loop then checks that each name has
    // a strictly larger position in stateOrder than the one before. Positions start at 1 so that
    // the first name beats last = 0.
    EXPECT_EQ(app.registeredNames, statesBuilt);
    size_t last = 0;
    for (const std::wstring& name : app.registeredNames) {
        auto at = std::find(stateOrder.begin(), stateOrder.end(), name);
        ASSERT_NE(at, stateOrder.end()) << name;
        size_t position = size_t(at - stateOrder.begin()) + 1;
        EXPECT_GT(position, last) << name;
        last = position;
    }
    // The start state is expected to be TitleScreen when that state is built and an empty name
    // otherwise.
    const bool titleBuilt = std::count(statesBuilt.begin(), statesBuilt.end(), L"TitleScreen") > 0;
    EXPECT_EQ(app.startStateName, titleBuilt ? L"TitleScreen" : L"");
}

TEST(AppSettingsTest, AFirstRunSavesExactlyTheDefaultBindings)
{
    TempHome home;
    {
        FakeApplication app;
        AppSettings settings;
        std::vector<std::wstring> noArguments;
        CmdLineParams params(noArguments);
        KeyManager keys;
        settings.setUpApp(params, &app, &keys);
    }
    ASSERT_TRUE(KeyManager::getFilePath().exists());
    std::string text = FileBytes::read(KeyManager::getFilePath().getUtf8Path());
    // A leading UTF-8 byte-order mark is dropped before the text is split into lines.
    if (text.rfind("\xEF\xBB\xBF", 0) == 0)
        text = text.substr(3);
    // A multiset compares the lines without regard to order but still counts them, so a line
    // written twice fails. Empty lines are skipped.
    std::multiset<std::string> lines;
    std::istringstream lineStream(text);
    for (std::string line; std::getline(lineStream, line);)
        if (!line.empty())
            lines.insert(line);
    std::multiset<std::string> expected;
    for (const auto& b : expectedBindings()) {
        // The wide names are narrowed one character at a time, which holds for these ASCII names.
        // Each expected line is the action, one space, then the input.
        std::string action(b.first.begin(), b.first.end()), input(b.second.begin(), b.second.end());
        expected.insert(action + " " + input);
    }
    EXPECT_EQ(lines, expected);
}

TEST(AppSettingsTest, DrawerChoiceByName)
{
    struct Case { const wchar_t* name; bool supported; DrawerKind kind; bool asked; bool fallbackLogged; };
    // Only the exact name GLImmediateDrawer gives the fixed-function drawer without a question.
    // Any other name asks once and gets Shader when supported, or FixedFunction plus the fallback
    // line when not. That includes the empty name, a lower-case spelling and one with a trailing
    // space.
    const Case cases[] = {
        {L"GLImmediateDrawer", true, DrawerKind::FixedFunction, false, false},
        {L"GLImmediateDrawer", false, DrawerKind::FixedFunction, false, false},
        {L"GLESDrawer", true, DrawerKind::Shader, true, false},
        {L"GLESDrawer", false, DrawerKind::FixedFunction, true, true},
        {L"", true, DrawerKind::Shader, true, false},
        {L"", false, DrawerKind::FixedFunction, true, true},
        {L"glimmediatedrawer", true, DrawerKind::Shader, true, false},
        {L"GLImmediateDrawer ", false, DrawerKind::FixedFunction, true, true},
        {L"software", true, DrawerKind::Shader, true, false},
    };
    for (const Case& c : cases) {
        LogCapture log;
        int asked = 0;
        // The callback counts its calls, so the test sees whether chooseDrawer asked about support
        // and how many times.
        DrawerKind kind = chooseDrawer(c.name, [&] { ++asked; return c.supported; });
        EXPECT_EQ(kind, c.kind) << c.name << " " << c.supported;
        EXPECT_EQ(asked, c.asked ? 1 : 0) << c.name;
        EXPECT_EQ(log.count(L"GLESDrawer not supported. Falling back to GLImmediateDrawer"), c.fallbackLogged ? 1 : 0)
            << c.name;
    }
}

TEST(AppSettingsTest, FactoriesMakeTheGameObjects)
{
    AppSettings settings;
    // createGlobalData returns a base pointer; the cast yields null unless the object is a
    // KelvaraGlobalData.
    auto data = std::dynamic_pointer_cast<KelvaraGlobalData>(settings.createGlobalData());
    ASSERT_TRUE(data);
    EXPECT_EQ(data->numPlayers, 4);
    EXPECT_EQ(data->returnState, L"TitleScreen");

    auto sounder = settings.createSounder();
    ASSERT_TRUE(sounder);
    EXPECT_TRUE(std::dynamic_pointer_cast<OssmereSounder>(sounder));

    // Asked for by name, the fixed-function renderer comes without the
    // shader test (no GL context here) and without the fallback line.
    LogCapture log;
    EXPECT_TRUE(std::dynamic_pointer_cast<GLImmediateDrawer>(settings.createDrawer(L"GLImmediateDrawer")));
    EXPECT_FALSE(log.contains(L"GLESDrawer not supported. Falling back to GLImmediateDrawer"));
}
