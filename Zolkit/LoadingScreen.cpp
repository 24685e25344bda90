/*
 * A state that loads the ResourceList one item per drawn frame while lighting cells of a grid,
 * then fades to a colour and changes to the start state. phase walks the seven lists in the order
 * of listSize, index is the item within a list and fileIndex the file within a folder. loaded over
 * total sets how far a spiral of lit cells has run; sounds are skipped when there is no sounder.
 */
#include "Zolkit/LoadingScreen.h"

#include <algorithm>
#include <cmath>

#include "Zolkit/ResourceList.h"
#include "Zolkit/drawing/Drawer.h"
#include "Zolkit/drawing/TextureAtlas.h"
#include "Zolkit/drawing/stb_image/Stb_imageLoader.h"
#include "Zolkit/sound/Sounder.h"

GameStateCreator<LoadingScreen> LoadingScreen::creator;

namespace {

const float step = 0.02f;
// noPhase is one past the last list: count treats it as "no list chosen yet" and the loops stop on
// reaching it.
const int noPhase = 7;

} // namespace

LoadingScreen::LoadingScreen(Application* app, const std::shared_ptr<Sounder>& sounder_)
    : GameState(app, sounder_), sounder(sounder_)
{
}

void LoadingScreen::setColours(const float colours[12])
{
    std::copy(colours, colours + 3, backgroundColour);
    std::copy(colours + 3, colours + 6, litColour);
    std::copy(colours + 6, colours + 9, unlitColour);
    std::copy(colours + 9, colours + 12, fadeColour);
}

// A folder is one item here, while count adds its files; any other phase gives 0.
int LoadingScreen::listSize(ResourceList& r, int list) const
{
    switch (list) {
    case 0: return static_cast<int>(r.textureAtlases.size());
    case 1: return static_cast<int>(r.singleImages.size());
    case 2: return static_cast<int>(r.imageFolders.size());
    case 3: return static_cast<int>(r.shaders.size());
    case 4: return static_cast<int>(r.fonts.size());
    case 5: return static_cast<int>(r.soundFiles.size());
    case 6: return static_cast<int>(r.soundFolders.size());
    default: return 0;
    }
}

void LoadingScreen::count(ResourceList& r)
{
    // Each list adds its items; the first list that brings the total to at
    // least one is where loading starts.
    total = 0;
    // With no atlases and two single images, total is still 0 after list 0 and 2 after list 1, so
    // phase becomes 1 and later lists leave it alone.
    auto startAt = [this](int list) {
        if (total >= 1 && phase == noPhase)
            phase = list;
    };
    total += static_cast<int>(r.textureAtlases.size());
    startAt(0);
    total += static_cast<int>(r.singleImages.size());
    startAt(1);
    for (const FilePath& folder : r.imageFolders)
        total += folder.getNumChildren();
    startAt(2);
    total += static_cast<int>(r.shaders.size());
    startAt(3);
    total += static_cast<int>(r.fonts.size());
    startAt(4);
    total += static_cast<int>(r.soundFiles.size());
    startAt(5);
    for (const FilePath& folder : r.soundFolders)
        total += folder.getNumChildren();
    startAt(6);
}

void LoadingScreen::finishItem(ResourceList& r)
{
    fileIndex = 0;
    ++index;
    // Past a list's end, empty lists are skipped: from phase 3 with no fonts but one sound file,
    // phase jumps to 5; after the last non-empty list it reaches noPhase.
    if (index < listSize(r, phase))
        return;
    index = 0;
    int next = phase + 1;
    while (next < noPhase && listSize(r, next) == 0)
        ++next;
    phase = next;
}

bool LoadingScreen::loadNext(Drawer& drawer, ResourceList& r)
{
    // A folder whose files have gone is skipped without loading anything;
    // the loop always moves on, so it ends at phase 7 at the latest.
    while (phase < noPhase) {
        if (index >= listSize(r, phase)) {
            finishItem(r);
            continue;
        }
        switch (phase) {
        case 0: {
            const auto atlas = r.getTextureAtlas(index);
            ImageData image = Stb_imageLoader::loadFromMemory(atlas->data, atlas->dataSize);
            drawer.loadTextureAtlas(image.pixels, image.width, image.height, *atlas);
            finishItem(r);
            return true;
        }
        case 1: {
            const auto single = r.getSingleImage(index);
            ImageData image = Stb_imageLoader::loadFromMemory(single->pngData, single->pngSize);
            drawer.loadSingleImage(image.pixels, image.width, image.height, single->getName());
            finishItem(r);
            return true;
        }
        case 2:
        case 6: {
            // fileIndex walks the folder's files one per call, and the count is read again on each
            // call.
            const FilePath& folder = phase == 2 ? r.imageFolders[index] : r.soundFolders[index];
            const int files = folder.getNumChildren();
            if (fileIndex >= files) {
                finishItem(r);
                continue;
            }
            FilePath file = folder.getChildAt(fileIndex);
            if (phase == 2) {
                ImageData image = Stb_imageLoader::loadFromFile(file.getPath());
                drawer.loadSingleImage(image.pixels, image.width, image.height, file.getNameWithoutExtension());
            } else if (sounder) {
                sounder->addSound(r.createSoundLoader(file));
            }
            ++fileIndex;
            // Finishing the folder with its last file lets phase reach noPhase on that frame, so
            // the fade starts then.
            if (fileIndex >= files)
                finishItem(r);
            return true;
        }
        case 3: {
            const auto shader = r.getShader(index);
            drawer.loadShader(shader->vertexSource, shader->fragmentSource, shader->name);
            finishItem(r);
            return true;
        }
        case 4: {
            const auto font = r.getFont(index);
            drawer.loadFont(font->file.getNameWithoutExtension(), font->size, font->name);
            finishItem(r);
            return true;
        }
        case 5: {
            if (sounder)
                sounder->addSound(r.createSoundLoader(index));
            finishItem(r);
            return true;
        }
        default:
            phase = noPhase;
            break;
        }
    }
    return false;
}

void LoadingScreen::advanceSpiral(float target)
{
    // Four turns over the whole loading, spiralling out from the centre.
    while (shownProgress < target) {
        // Moves towards target in increments of step, stamping one cell each, so a big jump still
        // draws the whole path: from 0.1 to 0.25 takes eight increments, the last clipped to 0.25.
        shownProgress = std::min(shownProgress + step, target);
        const float p = shownProgress;
        const float a = p * 2.0f * 3.1415927f * 4.0f;
        int column = static_cast<int>(std::sin(a) * p * 4.41f + 8.0f);
        int row = static_cast<int>(std::cos(a) * p * 4.41f + 4.5f);
        column = std::clamp(column, 0, gridColumns - 1);
        row = std::clamp(row, 0, gridRows - 1);
        cells[row][column] = 1.0f;
        const int neighbours[4][2] = {{row - 1, column}, {row + 1, column}, {row, column - 1}, {row, column + 1}};
        for (const auto& n : neighbours) {
            if (n[0] < 0 || n[0] >= gridRows || n[1] < 0 || n[1] >= gridColumns)
                continue;
            cells[n[0]][n[1]] = std::min(cells[n[0]][n[1]] + 0.5f, 1.0f);
        }
        // Every lit cell dims by step per increment, so cells stamped early in a long jump have
        // already faded somewhat when drawn.
        for (auto& cellRow : cells)
            for (float& v : cellRow)
                if (v > 0.0f)
                    v = std::max(v - step, 0.0f);
    }
}

void LoadingScreen::draw(const std::shared_ptr<Drawer>& drawerPointer, float alpha)
{
    (void)alpha;
    if (!drawerPointer)
        return;
    Drawer& drawer = *drawerPointer;
    ResourceList* resources = getResourceList();

    // The count repeats each frame until an item has loaded; with nothing to load, loaded and
    // total become 1 and the fade begins at once.
    if (loaded <= 0) {
        if (resources)
            count(*resources);
        if (total == 0) {
            loaded = total = 1;
            fade += step;
        }
    }

    const TwoFloats area = *drawer.getDrawingAreaSize();
    drawer.fillRect(TwoFloats(0.0f, 0.0f), area, backgroundColour, 1.0f);

    const float w = area.x / static_cast<float>(gridColumns);
    const float h = area.y / static_cast<float>(gridRows);
    for (int r = 0; r < gridRows; ++r) {
        for (int c = 0; c < gridColumns; ++c) {
            // v sets the mix between unlit and lit colour and the cell's size and opacity;
            // afterwards the cell dims by step per frame.
            float& v = cells[r][c];
            float colour[3];
            for (int k = 0; k < 3; ++k)
                colour[k] = v * litColour[k] + (1.0f - v) * unlitColour[k];
            const TwoFloats centre((static_cast<float>(c) + 0.5f) * w, (static_cast<float>(r) + 0.5f) * h);
            const TwoFloats size(w * v, h * v);
            drawer.fillRect(TwoFloats(centre.x - size.x * 0.5f, centre.y - size.y * 0.5f), size, colour, v);
            if (v > 0.0f)
                v = std::max(v - step, 0.0f);
        }
    }

    // No item is loaded once the fade has begun.
    if (fade <= 0.0f && resources) {
        const bool didLoad = loadNext(drawer, *resources);
        if (didLoad)
            ++loaded;
        // The fade starts once every list has been walked. That is the frame
        // of the last counted item, unless a folder changed since the count:
        // one that lost files must not hold the screen for ever, and one that
        // gained files still has all of them loaded.
        if (phase >= noPhase)
            fade += step;
        // A folder that gained files can load more than was counted; the
        // spiral stops at its end.
        const float target = std::min(static_cast<float>(loaded) / static_cast<float>(total), 1.0f);
        // Three loaded of twelve gives a target of 0.25.
        advanceSpiral(target);
    }

    if (fade > 0.0f) {
        drawer.fillRect(TwoFloats(0.0f, 0.0f), area, fadeColour, std::min(fade, 1.0f));
        fade += step;
    }

    // The change applies after this draw returns; until then each frame that still draws this
    // state repeats the request.
    if (fade >= 1.0f)
        changeState(L"-start state-", L"");
}
