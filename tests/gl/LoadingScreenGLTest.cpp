// The loading screen walking the game's resource list into the shader drawer.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Zolkit/LoadingScreen.h"
#include "Zolkit/ResourceList.h"
#include "Zolkit/drawing/GLESDrawer.h"
#include "Zolkit/drawing/TextureAtlas.h"
#include "Zolkit/AppSettings.h"
#include "support/FakeApplication.h"
#include "support/GLTestContext.h"
#include "support/LogCapture.h"

// Drives a loading screen frame by frame through a real shader drawer on a 320 x 180 context until
// the fake application records a state change, then checks that every atlas sprite, single image
// and font in the application's resource list is known to the drawer. The log is captured before
// loading starts so that the font messages can be checked afterwards, and the last frame is read
// back to check the fade.
TEST(LoadingScreenGLTest, AfterLoadingEverySpriteImageAndFontIsKnownToTheRenderer)
{
    GLTestContext gl(320, 180);
    ASSERT_TRUE(gl.ok()) << gl.error();
    FakeApplication app;
    AppSettings settings;
    settings.drawingAreaMode = AdaptHeight;
    auto glesDrawer = std::make_shared<GLESDrawer>();
    glesDrawer->init(320, 180, &settings);
    // The screen draws through the base Drawer pointer, while the concrete drawer is kept for its
    // text renderer below.
    std::shared_ptr<Drawer> drawer = glesDrawer;

    LogCapture log;
    LoadingScreen screen(&app, nullptr);
    float colours[12] = {1, 1, 1, 0, 0, 0, 0, 0, 0, 1, 1, 1};
    screen.setColours(colours);
    int frames = 0;
    // The 200-frame cap ends the loop if loading never requests a state change, so the test fails
    // instead of hanging.
    while (app.changes.empty() && frames < 200) {
        drawer->beginFrame();
        screen.draw(drawer, 0.0f);
        drawer->endFrame();
        ++frames;
    }
    EXPECT_EQ(app.lastChange(), L"-start state-");

    ResourceList* resources = app.getResourceList();
    int sprites = 0;
    for (const auto& atlas : resources->textureAtlases)
        for (int i = 0; i < atlas->numImages; ++i) {
            const AtlasImage& e = atlas->images[i];
            const ImageInfo* info = drawer->getImageInfo(e.name);
            ASSERT_NE(info, nullptr) << e.name;
            ++sprites;
        }
    // Counts entries across all atlases, so it must equal the resource list's total sprite count.
    EXPECT_EQ(sprites, 50);
    for (const auto& image : resources->singleImages) {
        const ImageInfo* info = drawer->getImageInfo(image->getName());
        ASSERT_NE(info, nullptr) << image->getName();
        EXPECT_GE(info->width, 404.0f);
    }
    // Sprite sizes in source pixels come out of the tables.
    EXPECT_FLOAT_EQ(drawer->getImageInfo(L"Ring")->width, 560.0f);
    EXPECT_FLOAT_EQ(drawer->getImageInfo(L"GameSelectorArrow")->height, 181.0f);
    EXPECT_FLOAT_EQ(drawer->getImageInfo(L"KelvaraBallTitleShot")->height, 582.0f);
    for (const wchar_t* font : {L"TitleFont", L"WinnerFont", L"CountFont", L"TimeFont"}) {
        EXPECT_NE(glesDrawer->getTextRenderer().findFont(font), nullptr) << font;
        EXPECT_TRUE(log.contains(std::wstring(L"GLESDrawer: Font ") + font + L" loaded.")) << font;
    }

    // The last frame is the full fade to white.
    std::vector<unsigned char> rgb;
    drawer->readScreenPixels(rgb);
    ASSERT_GE(rgb.size(), 3u);
    // (90 * 320 + 160) * 3 is the red byte of the pixel at row 90, column 160, the centre of the
    // 320 x 180 frame.
    EXPECT_GE(rgb[(90 * 320 + 160) * 3], 250);
}
