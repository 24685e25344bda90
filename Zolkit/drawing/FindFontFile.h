#pragma once
// Finds a font file by its name without extension: ".ttf" before ".otf", in
// each system font folder first and then in the "fonts" folder beside the
// executable. Empty when none exists.

#include <string>
#include <vector>

#include "Zolkit/helper/FilePath.h"

FilePath findFontFile(const std::wstring& name);

// The same search in the given folders (tests pass their own).
FilePath findFontFile(const std::wstring& name, const std::vector<FilePath>& systemFolders,
                      const FilePath& executableFolder);
