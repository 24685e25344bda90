#pragma once
// A font to load: only the file's name without extension reaches the
// renderer, which finds the file itself.

#include <string>

#include "Zolkit/helper/FilePath.h"

struct Font
{
    Font() = default;
    Font(const FilePath& f, float s, const std::wstring& n) : file(f), size(s), name(n) {}

    FilePath file;
    float size = 0.0f;
    std::wstring name;
};
