/*
 * Wraps the compiled-in KelvaraScrambleTitleShot PNG as a single image whose getName returns that
 * same name.
 */
#include "src/images/KelvaraScrambleTitleShot.h"

#include "src/images/EmbeddedPngs.h"

KelvaraScrambleTitleShot::KelvaraScrambleTitleShot() : SingleImage(kelvaraPngKelvaraScrambleTitleShot, kelvaraPngKelvaraScrambleTitleShotSize) {}

std::wstring KelvaraScrambleTitleShot::getName() const
{
    return L"KelvaraScrambleTitleShot";
}
