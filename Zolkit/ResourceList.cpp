/*
 * Fills the resource list and makes sound loaders from the registry, one per path.
 */
#include "Zolkit/ResourceList.h"

#include "Zolkit/sound/VorbisfileLoader.h"

// Delegating first registers the "ogg" loader, so it is in place before declareResources runs.
ResourceList::ResourceList() : ResourceList(NoDeclarations{})
{
    declareResources(*this);
}

ResourceList::ResourceList(NoDeclarations)
{
    soundLoaders.addCreator(L"ogg", &VorbisfileLoader::creator);
}

std::shared_ptr<SoundFileLoader> ResourceList::createSoundLoader(int i) const
{
    return soundLoaders.createLoader(soundFiles[i]);
}

std::shared_ptr<SoundFileLoader> ResourceList::createSoundLoader(const FilePath& path) const
{
    return soundLoaders.createLoader(path);
}
