/*
 * Declares the single image that holds the MetaSolarTitleShot picture.
 */
#pragma once
#include "Zolkit/SingleImage.h"

class MetaSolarTitleShot : public SingleImage
{
public:
    MetaSolarTitleShot();
    std::wstring getName() const override;
};
