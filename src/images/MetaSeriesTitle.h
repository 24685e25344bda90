/*
 * Declares the single image that holds the MetaSeriesTitle picture.
 */
#pragma once
#include "Zolkit/SingleImage.h"

class MetaSeriesTitle : public SingleImage
{
public:
    MetaSeriesTitle();
    std::wstring getName() const override;
};
