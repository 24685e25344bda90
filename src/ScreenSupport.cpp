/*
 * Lets a screen run without a full application. Shared data falls back to a fresh object, and the
 * area size falls back to the drawer's size, then to 1280 x 720.
 */
#include "src/ScreenSupport.h"

#include "Zolkit/Application.h"
#include "Zolkit/drawing/Drawer.h"
#include "Zolkit/helper/DebugLog.h"
#include "src/KelvaraGlobalData.h"

std::shared_ptr<KelvaraGlobalData> ScreenSupport::sharedData(Application* app, const std::wstring& screenName)
{
    std::shared_ptr<KelvaraGlobalData> data;
    if (app)
        data = std::dynamic_pointer_cast<KelvaraGlobalData>(app->getGlobalData());
    if (!data)
    {
        ZLOG(screenName << L": No shared game data; using fresh values.");
        // The fresh object is not stored anywhere, so other screens never see changes made to it.
        data = std::make_shared<KelvaraGlobalData>();
    }
    return data;
}

TwoFloats ScreenSupport::areaSize(Application* app, Drawer& drawer)
{
    const TwoFloats* size = app ? app->getDrawingAreaSize() : nullptr;
    if (!size)
        size = drawer.getDrawingAreaSize();
    return size ? *size : TwoFloats(1280.0f, 720.0f);
}
