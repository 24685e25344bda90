/*
 * Declares the single image that holds the KelvaraFightTitleShot picture.
 */
#pragma once
#include "Zolkit/SingleImage.h"

class KelvaraFightTitleShot : public SingleImage
{
public:
    KelvaraFightTitleShot();
    std::wstring getName() const override;
};
