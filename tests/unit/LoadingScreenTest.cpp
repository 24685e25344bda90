/*
 * Drives the loading screen one draw at a time, with a recording drawer and a fake application.
 * Each draw loads one resource, in a fixed order of kinds. Each frame shows a background, a grid
 * of 16-column cells lit along a spiral, and a fade rectangle, and the screen asks for the start
 * state once the fade is full. The tests read back the loaded and total counts, the shown
 * progress, the fade, the grid cells and a phase, and change folders while loading to check that
 * the counts stay within bounds.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <set>
#include <string>

#include "Zolkit/LoadingScreen.h"
#include "Zolkit/ResourceList.h"
#include "Zolkit/helper/FilePath.h"
#include "Zolkit/helper/Utf8Conversion.h"
#include "Zolkit/sound/SoundFileLoader.h"
#include "Zolkit/sound/Sounder.h"
#include "support/FakeApplication.h"
#include "support/RecordingDrawer.h"
#include "support/TempHome.h"

namespace {

// Counts every sound handed to the sounder and, among them, those that arrived with no loader.
class CountingSounder : public Sounder
{
public:
    void render(const float*, float*, int) override {}
    void addSound(std::shared_ptr<SoundFileLoader> loader) override
    {
        ++added;
        if (!loader)
            ++empty;
    }
    int added = 0;
    int empty = 0;
};

const float white[3] = {1.0f, 1.0f, 1.0f};
const float black[3] = {0.0f, 0.0f, 0.0f};

void setGameColours(LoadingScreen& screen)
{
    // As the tests read them, the first three values are the background colour and the last three
    // are the fade colour, both white here.
    float colours[12] = {1, 1, 1, 0, 0, 0, 0, 0, 0, 1, 1, 1};
    screen.setColours(colours);
}

// Frames the fade takes from its first 0.02 to the request, in float steps
// as the screen adds them.
int fadeFrames(float start)
{
    // The fade is stepped with the same float additions the screen makes, so rounding in the sum
    // gives the same frame count. From 0.04, about 48 steps are needed to reach 1.0.
    float fade = start;
    int frames = 0;
    do {
        fade += 0.02f;
        ++frames;
    } while (fade < 1.0f);
    return frames;
}

void touch(const std::string& path)
{
    // The temporary stream is closed at the end of the statement, so the file is complete before
    // the next line runs.
    std::ofstream(path) << "x";
}

} // namespace

// With no list set, the fake application's own resources are used: 19 items, of which 4 are
// atlases, 11 single images and 4 fonts.
TEST(LoadingScreenTest, TheGameResourcesLoadOnePerFrameAtlasesImagesThenFonts)
{
    FakeApplication app;
    auto drawer = std::make_shared<RecordingDrawer>();
    LoadingScreen screen(&app, nullptr);
    setGameColours(screen);

    std::vector<std::string> order;
    for (int frame = 0; frame < 19; ++frame) {
        const size_t before = drawer->calls.size();
        screen.draw(drawer, 0.0f);
        int loads = 0;
        for (size_t i = before; i < drawer->calls.size(); ++i)
            if (drawer->calls[i].slot.rfind("load", 0) == 0) {
                order.push_back(drawer->calls[i].slot);
                ++loads;
            }
        ASSERT_EQ(loads, 1) << "frame " << frame;
        EXPECT_EQ(screen.getLoaded(), frame + 1);
        EXPECT_EQ(screen.getTotal(), 19);
        // The shown progress is loaded divided by total; after frame 0 it is 1/19.
        EXPECT_FLOAT_EQ(screen.getShownProgress(), float(frame + 1) / 19.0f);
        // The fade starts only in frame 18, the one that loads the last item.
        EXPECT_EQ(screen.getFade() > 0.0f, frame == 18) << "frame " << frame;
    }
    for (int i = 0; i < 19; ++i)
        EXPECT_EQ(order[i], i < 4 ? "loadTextureAtlas" : i < 15 ? "loadSingleImage" : "loadFont") << i;

    // Everything the screens and games draw by name is now known.
    const wchar_t* someSprites[] = {L"Ring", L"Life", L"Planet06", L"Key", L"SunRing0", L"TitleSelector",
                                    L"SelectorArrowSmall", L"Player4Invert"};
    for (const wchar_t* name : someSprites)
        EXPECT_TRUE(drawer->hasImage(name)) << name;
    EXPECT_TRUE(drawer->hasImage(L"Controls"));
    EXPECT_TRUE(drawer->hasImage(L"MetaSeriesTitleShot"));
    auto fonts = drawer->callsTo("loadFont");
    ASSERT_EQ(fonts.size(), 4u);
    EXPECT_EQ(fonts[0].names, (std::vector<std::wstring>{L"LeagueGothic-Regular", L"TitleFont"}));
    EXPECT_EQ(fonts[3].names[1], L"TimeFont");
    EXPECT_EQ(fonts[2].numbers[0], 192.0f);

    // The fade began in the frame of the last item (0.02 drawn, 0.04 after);
    // nothing more is loaded while it runs, and then the start state is asked for.
    EXPECT_TRUE(app.changes.empty());
    const int remaining = fadeFrames(0.04f);
    drawer->clearCalls();
    for (int i = 0; i < remaining; ++i) {
        screen.draw(drawer, 0.0f);
        EXPECT_EQ(drawer->count("loadFont") + drawer->count("loadSingleImage"), 0);
        // The start state is asked for only in the last of these frames.
        if (i + 1 < remaining) {
            EXPECT_TRUE(app.changes.empty()) << i;
        }
    }
    ASSERT_EQ(app.changes.size(), 1u);
    EXPECT_EQ(app.changes[0].first, L"-start state-");
    // The start state is requested under its alias, with an empty second value.
    EXPECT_EQ(app.changes[0].second, L"");
}

TEST(LoadingScreenTest, EachFrameDrawsBackgroundGridAndFadeInTheGivenColours)
{
    FakeApplication app;
    // An empty list gives the screen nothing to load.
    app.setResourceList(std::make_unique<ResourceList>(ResourceList::NoDeclarations{}));
    auto drawer = std::make_shared<RecordingDrawer>();
    drawer->setDrawingAreaSize(TwoFloats(1280.0f, 960.0f));
    LoadingScreen screen(&app, nullptr);
    setGameColours(screen);

    screen.draw(drawer, 0.0f);
    auto rects = drawer->callsTo("fillRect");
    // One background rectangle, 144 grid cells and one fade rectangle.
    ASSERT_EQ(rects.size(), 1u + 144u + 1u);
    EXPECT_EQ(rects[0].positions[0], TwoFloats(0.0f, 0.0f));
    EXPECT_EQ(rects[0].positions[1], TwoFloats(1280.0f, 960.0f));
    EXPECT_EQ(rects[0].colours[0], (ColourRGB{1.0f, 1.0f, 1.0f}));
    EXPECT_EQ(rects[0].alphas[0], 1.0f);
    // An unlit cell is an empty rectangle at its centre.
    EXPECT_EQ(rects[1].positions[0], TwoFloats(40.0f, 1280.0f / 16.0f * 0.0f + 960.0f / 18.0f));
    EXPECT_EQ(rects[1].positions[1], TwoFloats(0.0f, 0.0f));
    EXPECT_EQ(rects[1].alphas[0], 0.0f);
    // Nothing to load: the fade starts at once, in the fade colour.
    EXPECT_EQ(rects.back().colours[0], (ColourRGB{1.0f, 1.0f, 1.0f}));
    EXPECT_FLOAT_EQ(rects.back().alphas[0], 0.02f);
    (void)white;
    (void)black;

    // With nothing to load, the start state comes once the fade is full.
    int frames = 1;
    while (app.changes.empty() && frames < 200) {
        screen.draw(drawer, 0.0f);
        ++frames;
    }
    // The first draw plus the frames the fade needs from 0.04.
    EXPECT_EQ(frames, 1 + fadeFrames(0.04f));
    EXPECT_EQ(app.lastChange(), L"-start state-");
}

TEST(LoadingScreenTest, LitCellsFollowTheSpiralAndFade)
{
    FakeApplication app;
    auto drawer = std::make_shared<RecordingDrawer>();
    LoadingScreen screen(&app, nullptr);
    screen.draw(drawer, 0.0f);
    // After 1/19: steps of 0.02 up to 0.0526; the last step lit its cell.
    const float p = 1.0f / 19.0f;
    // The spiral makes four turns over the whole load. Its radius is the progress times 4.41,
    // around row 4.5 and column 8, and truncating to int picks the cell.
    const float a = p * 2.0f * 3.1415927f * 4.0f;
    const int column = int(std::sin(a) * p * 4.41f + 8.0f);
    const int row = int(std::cos(a) * p * 4.41f + 4.5f);
    // The cell reached by the last step holds 0.98.
    EXPECT_FLOAT_EQ(screen.getCell(row, column), 1.0f - 0.02f);
    // The next frame draws that cell nearly full size in the lit colour.
    drawer->clearCalls();
    screen.draw(drawer, 0.0f);
    auto rects = drawer->callsTo("fillRect");
    // Index 0 is the background, so cells start at 1, row by row with 16 per row.
    const DrawerCall& cell = rects[1 + row * 16 + column];
    EXPECT_NEAR(cell.alphas[0], 0.98f, 1e-6);
    // A cell's width is 80 scaled by its value: 80 * 0.98.
    EXPECT_NEAR(cell.positions[1].x, 80.0f * 0.98f, 1e-3);
}

// A folder's contents may change between the count and the load: the screen
// still ends, and the spiral never leaves the grid.
TEST(LoadingScreenTest, FoldersThatChangeWhileLoadingNeitherHoldTheScreenNorLeaveTheGrid)
{
    TempHome home;
    const std::string folder = home.path() + "/images";
    FilePath(Utf8Conversion::toWide(folder)).createDirectory();
    touch(folder + "/a.png");
    touch(folder + "/b.png");
    touch(folder + "/c.png");

    struct Case { const char* what; int change; };
    for (const Case& k : {Case{"shrinks", -2}, Case{"grows", +3}}) {
        SCOPED_TRACE(k.what);
        FakeApplication app;
        auto list = std::make_unique<ResourceList>(ResourceList::NoDeclarations{});
        list->imageFolders.push_back(FilePath(Utf8Conversion::toWide(folder)));
        list->fonts.push_back(std::make_shared<Font>(FilePath(L"/nowhere/Some.ttf"), 12.0f, L"F"));
        app.setResourceList(std::move(list));
        auto drawer = std::make_shared<RecordingDrawer>();
        LoadingScreen screen(&app, nullptr);

        // The count is taken on the first draw, so later changes to the folder make the real count
        // differ from the total.
        screen.draw(drawer, 0.0f); // counts 3 files + 1 font, loads the first file
        EXPECT_EQ(screen.getTotal(), 4);
        if (k.change < 0) {
            std::remove((folder + "/b.png").c_str());
            std::remove((folder + "/c.png").c_str());
        } else {
            for (int i = 0; i < k.change; ++i)
                touch(folder + "/new" + std::to_string(i) + ".png");
        }
        int frames = 1;
        while (app.changes.empty() && frames < 300) {
            screen.draw(drawer, 0.0f);
            ++frames;
        }
        EXPECT_FALSE(app.changes.empty());
        EXPECT_LE(screen.getShownProgress(), 1.0f);
        EXPECT_EQ(drawer->count("loadFont"), 1);
        // After shrinking, only a.png is left and it was loaded on the first draw; after growing,
        // all 3 + 3 files are loaded.
        EXPECT_EQ(drawer->count("loadSingleImage"), k.change < 0 ? 1 : 6);
        for (int r = 0; r < LoadingScreen::gridRows; ++r)
            for (int c = 0; c < LoadingScreen::gridColumns; ++c)
                EXPECT_GE(screen.getCell(r, c), 0.0f);
        for (int i = 0; i < k.change; ++i)
            std::remove((folder + "/new" + std::to_string(i) + ".png").c_str());
        // The folder is shared by both cases, so its first three files are restored after each
        // one.
        touch(folder + "/b.png");
        touch(folder + "/c.png");
    }
}

TEST(LoadingScreenTest, EmptyFoldersAreSkippedAndSoundsReachTheSounder)
{
    TempHome home;
    const std::string empty = home.path() + "/empty";
    const std::string sounds = home.path() + "/sounds";
    FilePath(Utf8Conversion::toWide(empty)).createDirectory();
    FilePath(Utf8Conversion::toWide(sounds)).createDirectory();
    touch(sounds + "/one.ogg");
    touch(sounds + "/two.wav");

    FakeApplication app;
    auto list = std::make_unique<ResourceList>(ResourceList::NoDeclarations{});
    list->imageFolders.push_back(FilePath(Utf8Conversion::toWide(empty)));
    auto shader = std::make_shared<ShaderSource>();
    shader->name = L"Glow";
    list->shaders.push_back(shader);
    list->soundFiles.push_back(FilePath(Utf8Conversion::toWide(sounds + "/one.ogg")));
    list->soundFolders.push_back(FilePath(Utf8Conversion::toWide(empty)));
    list->soundFolders.push_back(FilePath(Utf8Conversion::toWide(sounds)));
    app.setResourceList(std::move(list));
    auto sounder = std::make_shared<CountingSounder>();
    auto drawer = std::make_shared<RecordingDrawer>();
    // Sounds go to this sounder; the drawer receives none of them.
    LoadingScreen screen(&app, sounder);

    // shader, sound file, two files of the second sound folder: four frames.
    for (int i = 0; i < 4; ++i)
        screen.draw(drawer, 0.0f);
    // The empty folders count for nothing: the shader, one.ogg as a file, and the two files in the
    // sounds folder give four items.
    EXPECT_EQ(screen.getTotal(), 4);
    EXPECT_EQ(screen.getLoaded(), 4);
    EXPECT_EQ(screen.getPhase(), 7);
    EXPECT_GT(screen.getFade(), 0.0f);
    EXPECT_EQ(drawer->count("loadShader"), 1);
    EXPECT_EQ(drawer->count("loadSingleImage"), 0);
    // The ".ogg" files get the registered loader (not opened: they are
    // empty); the ".wav" file has no loader and arrives empty.
    EXPECT_EQ(sounder->added, 3);
    EXPECT_EQ(sounder->empty, 1);
}
