#include <memory>

#include "Zolkit/ResourceList.h"
#include "Zolkit/helper/FilePath.h"

namespace {

Font makeFont(float size, const wchar_t* name)
{
    // Only the base name reaches the renderer, which looks in the system font
    // folders before the "fonts" folder beside the program.
    FilePath file = FilePath::getExecutableFolder().getChild(L"fonts").getChild(L"LeagueGothic-Regular.otf");
    return Font(file, size, name);
}

} // namespace

void declareResources(ResourceList& resources)
{
    resources.fonts.push_back(std::make_shared<Font>(makeFont(96.0f, L"TitleFont")));
    resources.fonts.push_back(std::make_shared<Font>(makeFont(128.0f, L"WinnerFont")));
    resources.fonts.push_back(std::make_shared<Font>(makeFont(192.0f, L"CountFont")));
    resources.fonts.push_back(std::make_shared<Font>(makeFont(64.0f, L"TimeFont")));
}
