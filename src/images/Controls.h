/*
 * Declares the single image that holds the compiled-in Controls picture.
 */
#pragma once
#include "Zolkit/SingleImage.h"

class Controls : public SingleImage
{
public:
    Controls();
    std::wstring getName() const override;
};
