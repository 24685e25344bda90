/*
 * Wraps the compiled-in KelvaraCollectTitleShot PNG as a single image whose getName returns that
 * same name.
 */
#include "src/images/KelvaraCollectTitleShot.h"

#include "src/images/EmbeddedPngs.h"

KelvaraCollectTitleShot::KelvaraCollectTitleShot() : SingleImage(kelvaraPngKelvaraCollectTitleShot, kelvaraPngKelvaraCollectTitleShotSize) {}

std::wstring KelvaraCollectTitleShot::getName() const
{
    return L"KelvaraCollectTitleShot";
}
