/*
 * Declares the single image that holds the KelvaraSumoTitleShot picture.
 */
#pragma once
#include "Zolkit/SingleImage.h"

class KelvaraSumoTitleShot : public SingleImage
{
public:
    KelvaraSumoTitleShot();
    std::wstring getName() const override;
};
