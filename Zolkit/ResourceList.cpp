#include "Zolkit/ResourceList.h"

ResourceList::ResourceList()
{
    // No sound-file loader is built into this program yet; the registry stays
    // empty, so a declared sound file would reach the sounder as an empty
    // loader. The game declares none.
    declareResources(*this);
}

std::shared_ptr<SoundFileLoader> ResourceList::createSoundLoader(int i) const
{
    return soundLoaders.createLoader(soundFiles[i]);
}

std::shared_ptr<SoundFileLoader> ResourceList::createSoundLoader(const FilePath& path) const
{
    return soundLoaders.createLoader(path);
}
