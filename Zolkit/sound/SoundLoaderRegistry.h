#pragma once
// File extension (without the dot, case-sensitive) -> loader creator. The
// creators are global objects; the registry does not own them.

#include <map>
#include <memory>
#include <string>

#include "Zolkit/sound/SoundFileLoader.h"

class FilePath;

class SoundLoaderRegistry
{
public:
    // An extension already present keeps its first creator.
    void addCreator(const std::wstring& extension, SoundFileLoader::Creator* creator);
    // Empty when no creator is registered for the path's extension.
    std::shared_ptr<SoundFileLoader> createLoader(const FilePath& path) const;

    std::map<std::wstring, SoundFileLoader::Creator*> creators;
};
