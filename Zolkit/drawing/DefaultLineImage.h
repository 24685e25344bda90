#pragma once
// The built-in "-default-line-" image: an 8 x 8 RGBA PNG, every row white with
// alphas 2, 33, 192, 255, 255, 192, 33, 2 (a soft-edged stroke across its
// width). Both drawers register it during init.

extern const unsigned char defaultLineImagePng[];
extern const int defaultLineImageSize;
