/*
 * Declares the single image that holds the KelvaraSwarmTitleShot picture.
 */
#pragma once
#include "Zolkit/SingleImage.h"

class KelvaraSwarmTitleShot : public SingleImage
{
public:
    KelvaraSwarmTitleShot();
    std::wstring getName() const override;
};
