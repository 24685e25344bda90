/*
 * Declares the single image that holds the KelvaraCollectTitleShot picture.
 */
#pragma once
#include "Zolkit/SingleImage.h"

class KelvaraCollectTitleShot : public SingleImage
{
public:
    KelvaraCollectTitleShot();
    std::wstring getName() const override;
};
