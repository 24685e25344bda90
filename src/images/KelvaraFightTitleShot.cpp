/*
 * Wraps the compiled-in KelvaraFightTitleShot PNG as a single image whose getName returns that
 * same name.
 */
#include "src/images/KelvaraFightTitleShot.h"

#include "src/images/EmbeddedPngs.h"

KelvaraFightTitleShot::KelvaraFightTitleShot() : SingleImage(kelvaraPngKelvaraFightTitleShot, kelvaraPngKelvaraFightTitleShotSize) {}

std::wstring KelvaraFightTitleShot::getName() const
{
    return L"KelvaraFightTitleShot";
}
