/*
 * Fills the program's ResourceList with four fonts, four texture atlases and eleven single images,
 * all but the fonts built from compiled-in PNGs. Each call appends to its own list, so every list
 * keeps the order of its own push_back calls, whatever their interleaving here. The fonts all come
 * from one League Gothic file and differ only in size and name.
 */
#include <memory>

#include "Zolkit/ResourceList.h"
#include "Zolkit/helper/FilePath.h"
#include "src/images/Controls.h"
#include "src/images/KelvaraBallTitleShot.h"
#include "src/images/KelvaraCollectTitleShot.h"
#include "src/images/KelvaraFightTitleShot.h"
#include "src/images/KelvaraRaceTitleShot.h"
#include "src/images/KelvaraScrambleTitleShot.h"
#include "src/images/KelvaraSumoTitleShot.h"
#include "src/images/KelvaraSwarmTitleShot.h"
#include "src/images/MainAtlas.h"
#include "src/images/MetaSeriesTitle.h"
#include "src/images/MetaSeriesTitleShot.h"
#include "src/images/MetaSolarTitleShot.h"
#include "src/images/SolarSystemAtlas.h"
#include "src/images/SunRingsAtlas.h"
#include "src/images/TitleAtlas.h"

namespace {

// Only the size and the name vary between calls; the font file is the same every time.
std::shared_ptr<Font> makeFont(float size, const wchar_t* name)
{
    // Only the base name reaches the renderer, which looks in the system font
    // folders before the "fonts" folder beside the program.
    FilePath file = FilePath::getExecutableFolder().getChild(L"fonts").getChild(L"LeagueGothic-Regular.otf");
    return std::make_shared<Font>(file, size, name);
}

} // namespace

// The loading screen walks the lists atlases first, then single images, then
// fonts; within each list this order is kept.
void declareResources(ResourceList& resources)
{
    // Each name gets one size: TitleFont 96, WinnerFont 128, CountFont 192, TimeFont 64.
    resources.fonts.push_back(makeFont(96.0f, L"TitleFont"));
    resources.fonts.push_back(makeFont(128.0f, L"WinnerFont"));
    resources.fonts.push_back(makeFont(192.0f, L"CountFont"));
    resources.fonts.push_back(makeFont(64.0f, L"TimeFont"));

    // The atlases land in the list as SunRings, SolarSystem, Main, Title, even though single
    // images are pushed between them.
    resources.textureAtlases.push_back(std::make_shared<SunRingsAtlas>());

    // The single images list starts with the Fight title shot and ends with MetaSeriesTitleShot,
    // eleven entries in all.
    resources.singleImages.push_back(std::make_shared<KelvaraFightTitleShot>());
    resources.singleImages.push_back(std::make_shared<KelvaraBallTitleShot>());
    resources.singleImages.push_back(std::make_shared<KelvaraRaceTitleShot>());
    resources.singleImages.push_back(std::make_shared<MetaSolarTitleShot>());
    resources.singleImages.push_back(std::make_shared<KelvaraSumoTitleShot>());
    resources.singleImages.push_back(std::make_shared<KelvaraCollectTitleShot>());
    resources.singleImages.push_back(std::make_shared<Controls>());
    resources.singleImages.push_back(std::make_shared<KelvaraScrambleTitleShot>());

    resources.textureAtlases.push_back(std::make_shared<SolarSystemAtlas>());
    resources.textureAtlases.push_back(std::make_shared<MainAtlas>());

    resources.singleImages.push_back(std::make_shared<KelvaraSwarmTitleShot>());
    resources.singleImages.push_back(std::make_shared<MetaSeriesTitle>());

    resources.textureAtlases.push_back(std::make_shared<TitleAtlas>());

    resources.singleImages.push_back(std::make_shared<MetaSeriesTitleShot>());
}
