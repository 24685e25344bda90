/*
 * Declares the single image that holds the KelvaraBallTitleShot picture.
 */
#pragma once
#include "Zolkit/SingleImage.h"

class KelvaraBallTitleShot : public SingleImage
{
public:
    KelvaraBallTitleShot();
    std::wstring getName() const override;
};
