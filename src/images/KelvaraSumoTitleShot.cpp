/*
 * Wraps the compiled-in KelvaraSumoTitleShot PNG as a single image whose getName returns that same
 * name.
 */
#include "src/images/KelvaraSumoTitleShot.h"

#include "src/images/EmbeddedPngs.h"

KelvaraSumoTitleShot::KelvaraSumoTitleShot() : SingleImage(kelvaraPngKelvaraSumoTitleShot, kelvaraPngKelvaraSumoTitleShotSize) {}

std::wstring KelvaraSumoTitleShot::getName() const
{
    return L"KelvaraSumoTitleShot";
}
