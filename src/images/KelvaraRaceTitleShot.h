/*
 * Declares the single image that holds the KelvaraRaceTitleShot picture.
 */
#pragma once
#include "Zolkit/SingleImage.h"

class KelvaraRaceTitleShot : public SingleImage
{
public:
    KelvaraRaceTitleShot();
    std::wstring getName() const override;
};
