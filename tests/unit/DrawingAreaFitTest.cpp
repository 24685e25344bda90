/*
 * Checks DrawingAreaFit::compute, which takes a window size, an area size and a mode and returns
 * the area in force and a viewport. It is checked through a table run on RecordingDrawer and
 * through direct calls that also check the log lines. subViewport is checked mapping an area
 * rectangle into window pixels. The last test has the drawer take its mode from AppSettings.
 */
#include <gtest/gtest.h>

#include "Zolkit/drawing/DrawingAreaFit.h"
#include "support/LogCapture.h"
#include "Zolkit/AppSettings.h"
#include "support/RecordingDrawer.h"

namespace
{
struct FitCase
{
    int mode;
    int windowWidth, windowHeight;
    float areaWidth, areaHeight;                  // in force after init
    float vpX, vpY, vpWidth, vpHeight;            // viewport
    bool letterboxed;
};

// AdaptHeight keeps the width at 1280 and scales the height by the window ratio: 1280 × 768/1024 =
// 960. KeepRatio at 1024x768 scales by 1024/1280 = 0.8 to 576 high, which leaves 96 above and
// below. At 2560x1080 the height limits instead: 1080/720 = 1.5 gives 1920 wide and 320 on each
// side.
const FitCase fitCases[] = {
    // AdaptHeight: the height follows the window, the viewport is the window.
    {AdaptHeight, 1920, 1080, 1280, 720, 0, 0, 1920, 1080, false},
    {AdaptHeight, 1024, 768, 1280, 960, 0, 0, 1024, 768, false},
    {AdaptHeight, 1920, 1200, 1280, 800, 0, 0, 1920, 1200, false},
    {AdaptHeight, 1366, 768, 1280, 1280.0f * (768.0f / 1366.0f), 0, 0, 1366, 768, false},
    // KeepRatio: the largest centred rectangle of the area's aspect.
    {KeepRatio, 1024, 768, 1280, 720, 0, 96, 1024, 576, true},
    {KeepRatio, 2560, 1080, 1280, 720, 320, 0, 1920, 1080, true},
    {KeepRatio, 1920, 1080, 1280, 720, 0, 0, 1920, 1080, false},
    // Any other mode stretches the unchanged area over the window.
    {2, 1920, 1200, 1280, 720, 0, 0, 1920, 1200, false},
    {-1, 1024, 768, 1280, 720, 0, 0, 1024, 768, false},
};
}

TEST(DrawingAreaFit, TableOfModesAndWindows)
{
    for (const FitCase& c : fitCases)
    {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " window " << c.windowWidth << "x" << c.windowHeight);
        RecordingDrawer drawer;
        EXPECT_EQ(*drawer.getDrawingAreaSize(), TwoFloats(1280, 720));  // before init
        // initArea takes the window size, the area size and the mode, and keeps the DrawingAreaFit
        // it computed in lastFit.
        drawer.initArea(c.windowWidth, c.windowHeight, 1280, 720, c.mode);
        EXPECT_EQ(*drawer.getDrawingAreaSize(), TwoFloats(c.areaWidth, c.areaHeight));
        EXPECT_EQ(*drawer.getWindowSize(), TwoFloats((float)c.windowWidth, (float)c.windowHeight));
        const DrawingAreaFit& fit = drawer.lastFit;
        EXPECT_EQ(fit.viewportX, c.vpX);
        EXPECT_EQ(fit.viewportY, c.vpY);
        EXPECT_EQ(fit.viewportWidth, c.vpWidth);
        EXPECT_EQ(fit.viewportHeight, c.vpHeight);
        EXPECT_EQ(fit.letterboxed, c.letterboxed);
    }
}

TEST(DrawingAreaFit, AdaptHeightKeepsTheFractionAndLogsSixDigits)
{
    LogCapture log;
    DrawingAreaFit fit = DrawingAreaFit::compute(1366, 768, 1280, 720, AdaptHeight, L"GLESDrawer: ");
    // 1280 × 768/1366 ≈ 719.649; the second check makes sure the height is not rounded to a whole
    // number.
    EXPECT_NEAR(fit.areaSize.y, 719.649f, 0.001f);
    EXPECT_NE(fit.areaSize.y, 719.0f);
    EXPECT_TRUE(log.contains(L"GLESDrawer: Window dimensions: 1366x768"));
    EXPECT_TRUE(log.contains(L"GLESDrawer: Drawing area dimensions: 1280x719.649"));
    // Exactly the two dimension lines are logged for AdaptHeight.
    EXPECT_EQ(log.messages().size(), 2u);
}

TEST(DrawingAreaFit, KeepRatioLogsItsViewportOnlyWhenTheAspectsDiffer)
{
    LogCapture log;
    DrawingAreaFit::compute(1024, 768, 1280, 720, KeepRatio, L"GLImmediateDrawer: ");
    EXPECT_TRUE(log.contains(L"GLImmediateDrawer: KeepRatio; setting viewport to: 0x96 : 1024x576"));
    log.clear();
    DrawingAreaFit::compute(1920, 1080, 1280, 720, KeepRatio, L"GLESDrawer: ");
    // When the aspects match, no logged line mentions KeepRatio.
    for (const std::wstring& m : log.messages())
        EXPECT_EQ(m.find(L"KeepRatio"), std::wstring::npos) << std::string(m.begin(), m.end());
}

TEST(DrawingAreaFit, SubViewportOfTheWholeWindowAndOfALetterboxedOne)
{
    struct Case
    {
        float viewport[4];
        TwoFloats position, size;
        int expected[4];
    };
    // In the results, y counts up from the bottom, so a box at the top of a 720-high area starts
    // at y = 360. In the letterboxed case the scale is 0.8: 640x360 becomes 512x288, and y = 96 +
    // 360 × 0.8 = 384.
    const Case cases[] = {
        {{0, 0, 1280, 720}, TwoFloats(0, 0), TwoFloats(640, 360), {0, 360, 640, 360}},      // the top-left quarter
        {{0, 96, 1024, 576}, TwoFloats(0, 0), TwoFloats(640, 360), {0, 384, 512, 288}},     // bars above and below
        {{0, 0, 1280, 720}, TwoFloats(640, 360), TwoFloats(640, 360), {640, 0, 640, 360}},  // bottom-right
    };
    for (const Case& c : cases)
    {
        int rect[4] = {-1, -1, -1, -1};
        DrawingAreaFit::subViewport(c.viewport, TwoFloats(1280, 720), c.position, c.size, rect);
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(rect[k], c.expected[k]) << "element " << k << " of viewport y " << c.viewport[1];
    }
}

TEST(DrawingAreaFit, RecordingDrawerFitsFromTheSettings)
{
    AppSettings settings;
    settings.drawingAreaMode = AdaptHeight;
    RecordingDrawer drawer;
    drawer.init(1024, 768, &settings);
    // The result matches the AdaptHeight row for a 1024x768 window, and the recorded count shows
    // that init ran once.
    EXPECT_EQ(*drawer.getDrawingAreaSize(), TwoFloats(1280, 960));
    EXPECT_EQ(*drawer.getWindowSize(), TwoFloats(1024, 768));
    EXPECT_EQ(drawer.count("init"), 1);
}
