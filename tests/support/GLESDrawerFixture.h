#pragma once
// A shader drawer in a real GL context, one area unit per window pixel:
// a 320 x 180 window showing a 320 x 180 area, with a frame begun.

#include <gtest/gtest.h>

#include "Zolkit/AppSettings.h"
#include "Zolkit/drawing/DrawingAreaMode.h"
#include "Zolkit/drawing/GLESDrawer.h"
#include "support/GLTestContext.h"

class GLESDrawerFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(gl.ok()) << gl.error();
        settings.drawingAreaWidth = 320;
        settings.drawingAreaHeight = 180;
        settings.drawingAreaMode = KeepRatio;
        drawer.init(320, 180, &settings);
        drawer.beginFrame();
    }

    GLTestContext gl{320, 180};
    AppSettings settings;
    GLESDrawer drawer;
};
