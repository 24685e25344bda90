#include "Zolkit/AppSettings.h"

#include <algorithm>

#include "Zolkit/Option.h"

// The library defaults and option handling. The game's own operations
// (setUpApp, createDrawer, createSounder, createGlobalData) are defined by
// the game, in src/AppSettings.cpp.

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
