/*
 * Wraps the compiled-in MetaSolarTitleShot PNG as a single image whose getName returns that name.
 */
#include "src/images/MetaSolarTitleShot.h"

#include "src/images/EmbeddedPngs.h"

MetaSolarTitleShot::MetaSolarTitleShot() : SingleImage(kelvaraPngMetaSolarTitleShot, kelvaraPngMetaSolarTitleShotSize) {}

std::wstring MetaSolarTitleShot::getName() const
{
    return L"MetaSolarTitleShot";
}
