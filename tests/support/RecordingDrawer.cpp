/*
 * A drawer double that draws nothing. Each drawing, loading and state call appends a DrawerCall
 * named by its slot, with the arguments sorted into names, positions, numbers, ints, colours,
 * alphas, and a pointer or flag. Loaded images keep an ImageInfo per name, so getImageInfo answers
 * as a real drawer would. init fits the area with DrawingAreaFit, so the size queries match what a
 * game would get. The query helpers read the record back by slot. borrow wraps a drawer that the
 * test owns in a shared pointer that never deletes it.
 */
#include "support/RecordingDrawer.h"

#include <algorithm>

#include "Zolkit/AppSettings.h"

// Before any init, both sizes are 1280 x 720, so readScreenPixels and the size queries already
// have values.
RecordingDrawer::RecordingDrawer() : windowSize(1280.0f, 720.0f), areaSize(1280.0f, 720.0f) {}

// The returned reference points into calls and is only good until the next record, which may
// reallocate the vector. Callers fill it in at once.
DrawerCall& RecordingDrawer::record(const char* slot)
{
    calls.emplace_back();
    calls.back().slot = slot;
    return calls.back();
}

// A null colour is recorded as black; otherwise only the first three floats are read.
ColourRGB RecordingDrawer::colourOf(const float* colour)
{
    if (!colour)
        return ColourRGB{{0.0f, 0.0f, 0.0f}};
    return ColourRGB{{colour[0], colour[1], colour[2]}};
}

// Returns copies of the matching calls, in call order.
std::vector<DrawerCall> RecordingDrawer::callsTo(const std::string& slot) const
{
    std::vector<DrawerCall> out;
    for (const DrawerCall& c : calls)
        if (c.slot == slot)
            out.push_back(c);
    return out;
}

int RecordingDrawer::count(const std::string& slot) const
{
    return (int)std::count_if(calls.begin(), calls.end(), [&](const DrawerCall& c) { return c.slot == slot; });
}

// The text is names[0] for both text slots. Calls that have no names are skipped.
std::vector<std::wstring> RecordingDrawer::texts() const
{
    std::vector<std::wstring> out;
    for (const DrawerCall& c : calls)
        if ((c.slot == "drawText" || c.slot == "drawTextDirect") && !c.names.empty())
            out.push_back(c.names[0]);
    return out;
}

int RecordingDrawer::imagesDrawn(const std::wstring& name) const
{
    return (int)std::count_if(calls.begin(), calls.end(), [&](const DrawerCall& c) {
        return c.slot == "drawImage" && !c.names.empty() && c.names[0] == name;
    });
}

// positions[0] of a drawImage call is where the image went; positions[1] is its scale.
std::vector<TwoFloats> RecordingDrawer::imagePositions(const std::wstring& name) const
{
    std::vector<TwoFloats> positions;
    for (const DrawerCall& c : calls)
        if (c.slot == "drawImage" && !c.names.empty() && c.names[0] == name)
            positions.push_back(c.positions[0]);
    return positions;
}

bool RecordingDrawer::drewText(const std::wstring& text) const
{
    std::vector<std::wstring> all = texts();
    return std::find(all.begin(), all.end(), text) != all.end();
}

// emplace leaves an existing entry as it is, so a second load under the same name keeps the first
// size.
void RecordingDrawer::addImage(const std::wstring& name, float width, float height)
{
    ImageInfo info;
    info.width = width;
    info.height = height;
    info.uSize = 1.0f;
    info.vSize = 1.0f;
    images.emplace(name, info);
}

void RecordingDrawer::initArea(int windowWidth, int windowHeight, int areaWidth, int areaHeight, int mode)
{
    // Uses the same init slot as the settings form. The ints are window width, window height, area
    // width, area height and mode.
    DrawerCall& c = record("init");
    c.ints = {windowWidth, windowHeight, areaWidth, areaHeight, mode};
    // From here on, windowSize and areaSize follow the computed fit, not the raw arguments.
    lastFit = DrawingAreaFit::compute(windowWidth, windowHeight, areaWidth, areaHeight, mode, L"RecordingDrawer: ");
    windowSize = lastFit.windowSize;
    areaSize = lastFit.areaSize;
}

void RecordingDrawer::init(int windowWidth, int windowHeight, const AppSettings* settings)
{
    DrawerCall& c = record("init");
    c.ints = {windowWidth, windowHeight};
    c.pointer = settings;
    // Without settings, only the window size changes. areaSize keeps its last value, which is 1280
    // x 720 at first.
    if (settings)
    {
        // Fits like the real drawers, so tests see the area a game would get.
        lastFit = DrawingAreaFit::compute(windowWidth, windowHeight, settings->drawingAreaWidth,
                                          settings->drawingAreaHeight, settings->drawingAreaMode,
                                          L"RecordingDrawer: ");
        windowSize = lastFit.windowSize;
        areaSize = lastFit.areaSize;
    }
    else
        windowSize = TwoFloats((float)windowWidth, (float)windowHeight);
}

void RecordingDrawer::reserved(std::int32_t unused)
{
    record("reserved").ints = {(int)unused};
}

void RecordingDrawer::loadSingleImage(unsigned char* pixels, int width, int height, const std::wstring& name)
{
    DrawerCall& c = record("loadSingleImage");
    c.names = {name};
    c.ints = {width, height};
    // flag records whether pixels were given. The image is registered only then, so after a null
    // load getImageInfo still returns null.
    c.flag = pixels != nullptr;
    if (pixels)
        addImage(name, (float)width, (float)height);
    // The drawer takes ownership of the pixel array; delete[] of null does nothing.
    delete[] pixels;
}

void RecordingDrawer::loadTextureAtlas(unsigned char* pixels, int width, int height, const TextureAtlas& atlas)
{
    DrawerCall& c = record("loadTextureAtlas");
    c.ints = {width, height, atlas.numImages};
    c.flag = pixels != nullptr;
    // A null images array counts as empty, even when numImages is positive.
    for (int i = 0; i < atlas.numImages && atlas.images; ++i)
    {
        const AtlasImage& e = atlas.images[i];
        c.names.push_back(e.name);
        if (pixels)
            addImage(e.name, e.width * (float)width, e.height * (float)height);
    }
    delete[] pixels;
}

void RecordingDrawer::releaseImage(const std::wstring& name)
{
    record("releaseImage").names = {name};
    images.erase(name);
}

bool RecordingDrawer::loadShader(const std::wstring& vertexSource, const std::wstring& fragmentSource,
                                 const std::wstring& name)
{
    DrawerCall& c = record("loadShader");
    c.names = {name, vertexSource, fragmentSource};
    // loadShaderResult lets a test make shader loading fail; the result is also recorded in flag.
    c.flag = loadShaderResult;
    return loadShaderResult;
}

void RecordingDrawer::addShaderUniform(const std::wstring& uniformName)
{
    record("addShaderUniform").names = {uniformName};
}

void RecordingDrawer::releaseShader(const std::wstring& name)
{
    record("releaseShader").names = {name};
}

void RecordingDrawer::loadFont(const std::wstring& fileBaseName, float pixelSize, const std::wstring& fontName)
{
    DrawerCall& c = record("loadFont");
    c.names = {fileBaseName, fontName};
    c.numbers = {pixelSize};
}

void RecordingDrawer::releaseFont(const std::wstring& fontName)
{
    record("releaseFont").names = {fontName};
}

void RecordingDrawer::beginFrame() { record("beginFrame"); }
void RecordingDrawer::endFrame() { record("endFrame"); }

void RecordingDrawer::setClearEachFrame(bool clear)
{
    record("setClearEachFrame").flag = clear;
}

void RecordingDrawer::readScreenPixels(std::vector<unsigned char>& out)
{
    record("readScreenPixels");
    // A zeroed buffer of window width x height x 3 bytes; the default 1280 x 720 gives 2764800
    // bytes.
    out.assign((size_t)windowSize.x * (size_t)windowSize.y * 3, 0);
}

void RecordingDrawer::useShader(const std::wstring& name)
{
    record("useShader").names = {name};
}

void RecordingDrawer::setShaderUniform(const std::wstring& uniformName, float value)
{
    DrawerCall& c = record("setShaderUniform");
    c.names = {uniformName};
    c.numbers = {value};
}

void RecordingDrawer::setBlendMode(int mode)
{
    record("setBlendMode").ints = {mode};
}

void RecordingDrawer::addCustomBlendMode(int mode, CustomBlendMode* blendMode)
{
    DrawerCall& c = record("addCustomBlendMode");
    c.ints = {mode};
    c.pointer = blendMode;
}

void RecordingDrawer::drawImage(const std::wstring& name, const TwoFloats& position, const TwoFloats& scale,
                                const float* colour, float alpha)
{
    DrawerCall& c = record("drawImage");
    c.names = {name};
    // positions follow argument order. Here that is position then scale; the rotated form stores
    // position, pivot, scale.
    c.positions = {position, scale};
    c.colours = {colourOf(colour)};
    c.alphas = {alpha};
}

void RecordingDrawer::drawImageRotated(const std::wstring& name, const TwoFloats& position, float angle,
                                       const TwoFloats& pivot, const TwoFloats& scale, const float* colour,
                                       float alpha)
{
    DrawerCall& c = record("drawImageRotated");
    c.names = {name};
    c.positions = {position, pivot, scale};
    c.numbers = {angle};
    c.colours = {colourOf(colour)};
    c.alphas = {alpha};
}

void RecordingDrawer::drawSubImage(const std::wstring& name, const TwoFloats& position, const TwoFloats& subPosition,
                                   const TwoFloats& subSize, const TwoFloats& scale, const float* colour, float alpha)
{
    DrawerCall& c = record("drawSubImage");
    c.names = {name};
    c.positions = {position, subPosition, subSize, scale};
    c.colours = {colourOf(colour)};
    c.alphas = {alpha};
}

void RecordingDrawer::drawTiledImage(const std::wstring& name, const TwoFloats& position, const TwoFloats& size,
                                     const TwoFloats& textureOrigin, const TwoFloats& textureExtent,
                                     const float* colour, float alpha)
{
    DrawerCall& c = record("drawTiledImage");
    c.names = {name};
    c.positions = {position, size, textureOrigin, textureExtent};
    c.colours = {colourOf(colour)};
    c.alphas = {alpha};
}

void RecordingDrawer::drawText(const std::wstring& text, const std::wstring& fontName, TextLayout& layout,
                               const TwoFloats& position, float maxWidth, int alignment, float scale,
                               const float* colour, float alpha)
{
    DrawerCall& c = record("drawText");
    c.names = {text, fontName};
    c.positions = {position};
    c.numbers = {maxWidth, scale};
    c.ints = {alignment};
    c.colours = {colourOf(colour)};
    c.alphas = {alpha};
    // Only the address of layout is kept, so it is valid only while the caller's layout lives.
    c.layout = &layout;
}

void RecordingDrawer::drawTextDirect(const std::wstring& text, const std::wstring& fontName,
                                     const TwoFloats& position, float maxWidth, int alignment, float scale,
                                     const float* colour, float alpha)
{
    DrawerCall& c = record("drawTextDirect");
    c.names = {text, fontName};
    c.positions = {position};
    c.numbers = {maxWidth, scale};
    c.ints = {alignment};
    c.colours = {colourOf(colour)};
    c.alphas = {alpha};
}

void RecordingDrawer::drawLine(const std::wstring& lineImage, const TwoFloats& from, const TwoFloats& to,
                               const float* colour, float alpha)
{
    DrawerCall& c = record("drawLine");
    c.names = {lineImage};
    c.positions = {from, to};
    c.colours = {colourOf(colour)};
    c.alphas = {alpha};
}

void RecordingDrawer::drawConnectedLines(const std::wstring& lineImage, const std::vector<TwoFloats>& points,
                                         const std::vector<float>& widths, const std::vector<ColourRGB>& colours,
                                         const std::vector<float>& alphas)
{
    DrawerCall& c = record("drawConnectedLines");
    c.names = {lineImage};
    c.positions = points;
    // The per-point vectors are copied whole, so a test can check each point's width, colour and
    // alpha.
    c.numbers = widths;
    c.colours = colours;
    c.alphas = alphas;
}

void RecordingDrawer::fillRect(const TwoFloats& position, const TwoFloats& size, const float* colour, float alpha)
{
    DrawerCall& c = record("fillRect");
    c.positions = {position, size};
    c.colours = {colourOf(colour)};
    c.alphas = {alpha};
}

void RecordingDrawer::fillRectGradient(const TwoFloats& position, const TwoFloats& size, const float* colourTop,
                                       const float* colourBottom, float alphaTop, float alphaBottom)
{
    DrawerCall& c = record("fillRectGradient");
    c.positions = {position, size};
    c.colours = {colourOf(colourTop), colourOf(colourBottom)};
    c.alphas = {alphaTop, alphaBottom};
}

void RecordingDrawer::addImageToBatch(const std::wstring& name, const TwoFloats& position, const TwoFloats& scale,
                                      const float* colour, float alpha)
{
    DrawerCall& c = record("addImageToBatch");
    c.names = {name};
    c.positions = {position, scale};
    c.colours = {colourOf(colour)};
    c.alphas = {alpha};
    // batchSize grows by 2 per image and by 2 per point of connected lines, and only clearBatch
    // resets it. For example, three images and one 4-point line give 14.
    batchSize += 2;
}

void RecordingDrawer::addConnectedLinesToBatch(const std::wstring& lineImage, const std::vector<TwoFloats>& points,
                                               const std::vector<float>& widths,
                                               const std::vector<ColourRGB>& colours,
                                               const std::vector<float>& alphas)
{
    DrawerCall& c = record("addConnectedLinesToBatch");
    c.names = {lineImage};
    c.positions = points;
    c.numbers = widths;
    c.colours = colours;
    c.alphas = alphas;
    batchSize += 2 * (int)points.size();
}

void RecordingDrawer::addImageQuadToBatch(const std::wstring& name, const TwoFloats* corners, const float* colour,
                                          float alpha)
{
    DrawerCall& c = record("addImageQuadToBatch");
    c.names = {name};
    // A null corner array leaves positions empty; otherwise exactly four corners are copied.
    if (corners)
        c.positions.assign(corners, corners + 4);
    c.colours = {colourOf(colour)};
    c.alphas = {alpha};
    batchSize += 2;
}

void RecordingDrawer::drawBatch() { record("drawBatch"); }

void RecordingDrawer::clearBatch()
{
    record("clearBatch");
    batchSize = 0;
}

int RecordingDrawer::getBatchSize() { return batchSize; }

void RecordingDrawer::translate(const TwoFloats& offset)
{
    record("translate").positions = {offset};
}

void RecordingDrawer::scale(const TwoFloats& factors)
{
    record("scale").positions = {factors};
}

void RecordingDrawer::rotate(float angle, const TwoFloats& pivot)
{
    DrawerCall& c = record("rotate");
    c.numbers = {angle};
    c.positions = {pivot};
}

void RecordingDrawer::setDrawingArea(const TwoFloats& position, const TwoFloats& size)
{
    record("setDrawingArea").positions = {position, size};
}

void RecordingDrawer::resetDrawingArea() { record("resetDrawingArea"); }
void RecordingDrawer::drawToFrameBuffer() { record("drawToFrameBuffer"); }
void RecordingDrawer::drawToScreen() { record("drawToScreen"); }

std::wstring RecordingDrawer::getFrameBufferImageName() { return L"-frame-buffer-image-"; }

// Every feature gets the same answer from supported, but each query is recorded with the feature
// cast to an int.
bool RecordingDrawer::canSupport(DrawerFeature feature)
{
    record("canSupport").ints = {(int)feature};
    return supported;
}

// The queries are not recorded: they are called freely and would clutter the
// drawing calls tests look at.
const TwoFloats* RecordingDrawer::getDrawingAreaSize() { return &areaSize; }
// The returned pointers stay fixed for the drawer's whole life and show the values set by later
// inits.
const TwoFloats* RecordingDrawer::getWindowSize() { return &windowSize; }

ImageInfo* RecordingDrawer::getImageInfo(const std::wstring& name)
{
    auto it = images.find(name);
    // Returns null for unknown names. The pointer lasts until releaseImage erases that entry.
    return it == images.end() ? nullptr : &it->second;
}

// The deleter does nothing, so the test keeps ownership and the drawer must outlive every copy of
// the returned pointer.
std::shared_ptr<Drawer> borrow(RecordingDrawer& drawer)
{
    return std::shared_ptr<Drawer>(&drawer, [](Drawer*) {});
}
