/*
 * Wraps the compiled-in KelvaraBallTitleShot PNG as a single image whose getName returns that same
 * name.
 */
#include "src/images/KelvaraBallTitleShot.h"

#include "src/images/EmbeddedPngs.h"

KelvaraBallTitleShot::KelvaraBallTitleShot() : SingleImage(kelvaraPngKelvaraBallTitleShot, kelvaraPngKelvaraBallTitleShotSize) {}

std::wstring KelvaraBallTitleShot::getName() const
{
    return L"KelvaraBallTitleShot";
}
