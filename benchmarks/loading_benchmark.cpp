// The start: the real program launched in a 1280 x 720 window up to its first
// title-screen frame, every loading-screen frame timed; then, in a context
// of its own, what each loaded item costs by step (PNG decoding with the
// premultiplication, padding to a power of two, FreeType rendering, the
// atlas built from it, the upload; a font's upload is its whole loading less
// the atlas built alone). Prints as its last two lines
//   slowest_loading_frame_ms S (item)
//   launch_to_title_ms T
// Usage: loading_benchmark   (under a display; the audio driver is "dummy"
// unless SDL_AUDIODRIVER says otherwise; settings go to a fresh folder)

#include <GL/glew.h>
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "Zolkit/AppSettings.h"
#include "Zolkit/CmdLineParams.h"
#include "Zolkit/GameState.h"
#include "Zolkit/ResourceList.h"
#include "Zolkit/SDL2.0Backend/SDL2_0Application.h"
#include "Zolkit/TwoFloats.h"
#include "Zolkit/drawing/FindFontFile.h"
#include "Zolkit/drawing/FreetypeFontAtlas.h"
#include "Zolkit/drawing/FreetypeGlyphSource.h"
#include "Zolkit/drawing/FontAtlasCharacters.h"
#include "Zolkit/drawing/GLESDrawer.h"
#include "Zolkit/drawing/ImageTable.h"
#include "Zolkit/drawing/TextureAtlas.h"
#include "Zolkit/drawing/stb_image/Stb_imageLoader.h"

namespace
{
typedef std::chrono::steady_clock Clock;
const Clock::time_point launched = Clock::now(); // as the program's globals are made

double msSince(Clock::time_point t)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

// The shader drawer, timing the frames it ends.
class TimingDrawer : public GLESDrawer
{
public:
    SDL2_0Application* app = nullptr;
    std::vector<double> loadingFrames; // ms from one frame's end to the next's (the first from its start)
    double titleAt = -1.0;             // ms from launch to the first title frame's end

    void beginFrame() override
    {
        begin = Clock::now();
        if (!begun)
        {
            begun = true;
            last = begin; // the first frame is timed from its start
        }
        GLESDrawer::beginFrame();
    }

    void endFrame() override
    {
        GLESDrawer::endFrame();
        const Clock::time_point now = Clock::now();
        const auto& state = app ? app->getCurrentState() : nullptr;
        const std::wstring name = state ? state->getName() : L"";
        if (name == L"LoadingScreen")
        {
            loadingFrames.push_back(std::chrono::duration<double, std::milli>(now - last).count());
            loadingDraws.push_back(std::chrono::duration<double, std::milli>(now - begin).count());
        }
        else if (name == L"TitleScreen" && titleAt < 0.0)
        {
            titleAt = std::chrono::duration<double, std::milli>(now - launched).count();
            app->quit();
        }
        last = now;
    }
    std::vector<double> loadingDraws;  // ms of each frame's drawing (begin to end)
    Clock::time_point last = launched;
    Clock::time_point begin = launched;
    bool begun = false;
};

// What the loading screen loads, in its order: atlases, single images, fonts.
std::vector<std::string> itemNames(const ResourceList& r)
{
    std::vector<std::string> names;
    for (const auto& atlas : r.textureAtlases)
        names.push_back("atlas " + std::string(atlas->images[0].atlasName.begin(), atlas->images[0].atlasName.end()));
    for (const auto& single : r.singleImages)
    {
        const std::wstring n = single->getName();
        names.push_back("image " + std::string(n.begin(), n.end()));
    }
    for (const auto& font : r.fonts)
        names.push_back("font " + std::string(font->name.begin(), font->name.end()) + " " +
                        std::to_string(static_cast<int>(font->size)) + " px");
    return names;
}

bool launch(TimingDrawer*& timing)
{
    std::shared_ptr<TimingDrawer> drawer;
    {
        SDL2_0Application app;
        app.setDrawerFactory([&drawer, &app](const std::wstring&) {
            drawer = std::make_shared<TimingDrawer>();
            drawer->app = &app;
            return std::static_pointer_cast<Drawer>(drawer);
        });
        CmdLineParams params({L"--window", L"-w", L"1280", L"-h", L"720"});
        app.init(params);
        if (!drawer || app.isQuitRequested())
        {
            std::fprintf(stderr, "loading_benchmark: the program did not start\n");
            return false;
        }
        app.run();
        drawer->app = nullptr;
    }
    static std::shared_ptr<TimingDrawer> kept;
    kept = drawer;
    timing = drawer.get();
    return true;
}

// Each item's steps, in a window and context of their own.
void breakdown(const ResourceList& r)
{
    SDL_Init(SDL_INIT_VIDEO);
    SDL_Window* window = SDL_CreateWindow("loading_benchmark", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280,
                                          720, SDL_WINDOW_OPENGL);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context || !GLESDrawer::isSupported())
    {
        std::fprintf(stderr, "loading_benchmark: no context for the breakdown\n");
        return;
    }
    {
        AppSettings settings;
        GLESDrawer drawer;
        drawer.init(1280, 720, &settings);
        std::printf("\nsteps per item, ms (decode includes premultiplying; upload includes padding)\n");
        auto image = [&](const std::string& name, const unsigned char* png, int size, const TextureAtlas* atlas,
                         const std::wstring& singleName) {
            Clock::time_point t = Clock::now();
            ImageData decoded = Stb_imageLoader::loadFromMemory(png, size);
            const double decode = msSince(t);
            // Padding alone, on a copy.
            double pad = 0.0;
            const int w = decoded.width, h = decoded.height;
            const int tw = ImageTable::nextPowerOfTwo(w), th = ImageTable::nextPowerOfTwo(h);
            if (decoded.pixels && (tw != w || th != h))
            {
                unsigned char* copy = new unsigned char[static_cast<size_t>(w) * h * 4];
                std::copy(decoded.pixels, decoded.pixels + static_cast<size_t>(w) * h * 4, copy);
                t = Clock::now();
                delete[] ImageTable::padToPowerOfTwo(copy, w, h, tw, th);
                pad = msSince(t);
            }
            t = Clock::now();
            if (atlas)
                drawer.loadTextureAtlas(decoded.pixels, w, h, *atlas);
            else
                drawer.loadSingleImage(decoded.pixels, w, h, singleName);
            glFinish();
            const double upload = msSince(t);
            std::printf("  %-28s %5dx%-5d decode %7.1f  pad %6.1f  upload %7.1f  total %7.1f\n", name.c_str(), w, h,
                        decode, pad, upload, decode + upload);
        };
        std::vector<std::string> names = itemNames(r);
        size_t n = 0;
        for (const auto& atlas : r.textureAtlases)
            image(names[n++], atlas->data, atlas->dataSize, atlas.get(), L"");
        for (const auto& single : r.singleImages)
            image(names[n++], single->pngData, single->pngSize, nullptr, single->getName());
        for (const auto& font : r.fonts)
        {
            const FilePath path = findFontFile(font->file.getNameWithoutExtension());
            // FreeType alone: the set measured and rendered.
            Clock::time_point t = Clock::now();
            {
                FreetypeGlyphSource source(path, font->size);
                for (wchar_t c : fontAtlasCharacters)
                {
                    GlyphMetrics m;
                    GlyphBitmap b;
                    source.measure(c, m);
                    source.render(c, m, b);
                }
            }
            const double freetype = msSince(t);
            // The atlas: FreeType again, the cleared image and the copies.
            t = Clock::now();
            int side = 0, rows = 0;
            {
                GlyphMap glyphs;
                FreetypeFontAtlas atlas(path, font->size, &glyphs, font->name + L"-timed");
                side = atlas.getAtlasSize();
                rows = atlas.getImageRows();
            }
            const double built = msSince(t);
            // The drawer's whole loading of it: the atlas again and the upload.
            t = Clock::now();
            drawer.loadFont(font->file.getNameWithoutExtension(), font->size, font->name + L"-loaded");
            glFinish();
            const double loaded = msSince(t);
            std::printf("  %-28s %5dx%-5d freetype %6.1f  atlas %7.1f (image of %d rows and copies %6.1f)  "
                        "upload %7.1f  total %7.1f\n",
                        names[n++].c_str(), side, side, freetype, built, rows, built - freetype, loaded - built,
                        loaded);
        }
    }
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
}
}

int main(int, char**)
{
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    // The program writes its settings on the first run: not into the home.
    char folder[] = "/tmp/kelvara-loading-XXXXXX";
    if (mkdtemp(folder))
    {
        setenv("HOME", folder, 1);
        setenv("XDG_CONFIG_HOME", folder, 1);
    }

    TimingDrawer* timing = nullptr;
    if (!launch(timing))
        return 1;
    ResourceList resources;
    const std::vector<std::string> names = itemNames(resources);

    std::printf("loading frames, ms (frame k loads item k; then the fade): whole frame, of it drawing\n");
    size_t slowest = 0;
    for (size_t i = 0; i < timing->loadingFrames.size(); ++i)
    {
        const std::string what = i < names.size() ? names[i] : "fade";
        std::printf("  %3zu %-28s %8.1f %8.1f\n", i + 1, what.c_str(), timing->loadingFrames[i],
                    timing->loadingDraws[i]);
        if (timing->loadingFrames[i] > timing->loadingFrames[slowest])
            slowest = i;
    }
    breakdown(resources);

    const std::string what = slowest < names.size() ? names[slowest] : "fade";
    std::printf("slowest_loading_frame_ms %.1f (%s)\n",
                timing->loadingFrames.empty() ? 0.0 : timing->loadingFrames[slowest], what.c_str());
    std::printf("launch_to_title_ms %.1f\n", timing->titleAt);
    SDL_Quit();
    return 0;
}
