/*
 * Wraps the compiled-in KelvaraRaceTitleShot PNG as a single image whose getName returns that same
 * name.
 */
#include "src/images/KelvaraRaceTitleShot.h"

#include "src/images/EmbeddedPngs.h"

KelvaraRaceTitleShot::KelvaraRaceTitleShot() : SingleImage(kelvaraPngKelvaraRaceTitleShot, kelvaraPngKelvaraRaceTitleShotSize) {}

std::wstring KelvaraRaceTitleShot::getName() const
{
    return L"KelvaraRaceTitleShot";
}
