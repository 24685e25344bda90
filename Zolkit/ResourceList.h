#pragma once
// What the loading screen loads, owned by the application. The constructor
// registers the "ogg" sound loader; the game fills the lists through
// declareResources, which the constructor then calls.

#include <memory>
#include <vector>

#include "Zolkit/Font.h"
#include "Zolkit/ShaderSource.h"
#include "Zolkit/SingleImage.h"
#include "Zolkit/helper/FilePath.h"
#include "Zolkit/sound/SoundLoaderRegistry.h"

class TextureAtlas;

class ResourceList
{
public:
    ResourceList();

    std::shared_ptr<TextureAtlas> getTextureAtlas(int i) const { return textureAtlases[i]; }
    std::shared_ptr<SingleImage> getSingleImage(int i) const { return singleImages[i]; }
    std::shared_ptr<ShaderSource> getShader(int i) const { return shaders[i]; }
    std::shared_ptr<Font> getFont(int i) const { return fonts[i]; }

    // The loader for soundFiles[i], or for any path; empty when no creator is
    // registered for the extension.
    std::shared_ptr<SoundFileLoader> createSoundLoader(int i) const;
    std::shared_ptr<SoundFileLoader> createSoundLoader(const FilePath& path) const;

    std::vector<std::shared_ptr<TextureAtlas>> textureAtlases;
    std::vector<std::shared_ptr<SingleImage>> singleImages;
    std::vector<FilePath> imageFolders;
    std::vector<std::shared_ptr<ShaderSource>> shaders;
    std::vector<std::shared_ptr<Font>> fonts;
    std::vector<FilePath> soundFiles;
    std::vector<FilePath> soundFolders;
    SoundLoaderRegistry soundLoaders;

    // For tests that build lists of their own: the game declares nothing
    // (the "ogg" loader is still registered).
    struct NoDeclarations {};
    explicit ResourceList(NoDeclarations);
};

// The game's declarations, defined by the game (src/images).
void declareResources(ResourceList& resources);
