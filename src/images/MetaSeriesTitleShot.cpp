/*
 * Wraps the compiled-in MetaSeriesTitleShot PNG as a single image whose getName returns that same
 * name.
 */
#include "src/images/MetaSeriesTitleShot.h"

#include "src/images/EmbeddedPngs.h"

MetaSeriesTitleShot::MetaSeriesTitleShot() : SingleImage(kelvaraPngMetaSeriesTitleShot, kelvaraPngMetaSeriesTitleShotSize) {}

std::wstring MetaSeriesTitleShot::getName() const
{
    return L"MetaSeriesTitleShot";
}
