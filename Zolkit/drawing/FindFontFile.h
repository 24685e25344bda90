#pragma once
// Finds a font file by its name without extension: ".ttf" before ".otf", in
// each system font folder first and then in the "fonts" folder beside the
// executable. Only a regular file counts: a FIFO or a device under the name
// would hold FreeType's open for ever, a folder can never be a font. Empty
// when there is none.

#include <string>
#include <vector>

#include "Zolkit/helper/FilePath.h"

FilePath findFontFile(const std::wstring& name);

// The same search in the given folders (tests pass their own).
FilePath findFontFile(const std::wstring& name, const std::vector<FilePath>& systemFolders,
                      const FilePath& executableFolder);

// The folders the search looks in, in its order.
std::vector<FilePath> fontSearchFolders();
std::vector<FilePath> fontSearchFolders(const std::vector<FilePath>& systemFolders, const FilePath& executableFolder);
