/*
 * Wraps the compiled-in KelvaraSwarmTitleShot PNG as a single image whose getName returns that
 * same name.
 */
#include "src/images/KelvaraSwarmTitleShot.h"

#include "src/images/EmbeddedPngs.h"

KelvaraSwarmTitleShot::KelvaraSwarmTitleShot() : SingleImage(kelvaraPngKelvaraSwarmTitleShot, kelvaraPngKelvaraSwarmTitleShotSize) {}

std::wstring KelvaraSwarmTitleShot::getName() const
{
    return L"KelvaraSwarmTitleShot";
}
