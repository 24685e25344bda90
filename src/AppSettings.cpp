#include "src/AppSettings.h"

#include <algorithm>

#include "Zolkit/GlobalData.h"
#include "Zolkit/Option.h"
#include "Zolkit/drawing/Drawer.h"
#include "Zolkit/sound/Sounder.h"

AppSettings::AppSettings() = default;

void AppSettings::onOption(const Option& option, const std::wstring& value)
{
    options.insert(std::make_pair(option.name, value)); // an existing name keeps its value
}

void AppSettings::setLoadingColours(const float* background, const float* lit, const float* unlit,
                                    const float* fade)
{
    std::copy(background, background + 3, loadingColours);
    std::copy(lit, lit + 3, loadingColours + 3);
    std::copy(unlit, unlit + 3, loadingColours + 6);
    std::copy(fade, fade + 3, loadingColours + 9);
}

// The game's states, bindings, renderer, music engine and shared data are not
// composed yet: the program opens its window and quits for want of a drawer.
void AppSettings::setUpApp(CmdLineParams& params, Application* application, KeyManager* keyManager)
{
    (void)params;
    (void)application;
    (void)keyManager;
}

std::shared_ptr<Drawer> AppSettings::createDrawer(const std::wstring& name)
{
    (void)name;
    return std::shared_ptr<Drawer>();
}

std::shared_ptr<Sounder> AppSettings::createSounder()
{
    return std::shared_ptr<Sounder>();
}

std::shared_ptr<GlobalData> AppSettings::createGlobalData()
{
    return std::shared_ptr<GlobalData>();
}
