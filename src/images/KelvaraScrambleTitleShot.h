/*
 * Declares the single image that holds the KelvaraScrambleTitleShot picture.
 */
#pragma once
#include "Zolkit/SingleImage.h"

class KelvaraScrambleTitleShot : public SingleImage
{
public:
    KelvaraScrambleTitleShot();
    std::wstring getName() const override;
};
