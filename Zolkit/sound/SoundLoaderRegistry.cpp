/*
 * Looks up a creator by the path's extension and asks it for a loader; null creators are never
 * stored, so any entry found can be called.
 */
#include "Zolkit/sound/SoundLoaderRegistry.h"

#include "Zolkit/helper/FilePath.h"

void SoundLoaderRegistry::addCreator(const std::wstring& extension, SoundFileLoader::Creator* creator)
{
    if (creator != nullptr)
        creators.emplace(extension, creator);
}

std::shared_ptr<SoundFileLoader> SoundLoaderRegistry::createLoader(const FilePath& path) const
{
    auto it = creators.find(path.getExtension());
    if (it == creators.end())
        return nullptr;
    return it->second->create(path);
}
