#pragma once
// The characters every font atlas is made with, in packing order (97).

#include <string>

extern const std::wstring fontAtlasCharacters;
