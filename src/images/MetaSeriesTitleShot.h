/*
 * Declares the single image that holds the MetaSeriesTitleShot picture.
 */
#pragma once
#include "Zolkit/SingleImage.h"

class MetaSeriesTitleShot : public SingleImage
{
public:
    MetaSeriesTitleShot();
    std::wstring getName() const override;
};
