/*
 * Looks for a font by trying every folder for .ttf before any folder is tried for .otf. A .ttf in
 * the executable's fonts folder therefore wins over an .otf in a system folder.
 */
#include "Zolkit/drawing/FindFontFile.h"

FilePath findFontFile(const std::wstring& name)
{
    return findFontFile(name, FilePath::getSystemFontFolders(), FilePath::getExecutableFolder());
}

FilePath findFontFile(const std::wstring& name, const std::vector<FilePath>& systemFolders,
                      const FilePath& executableFolder)
{
    const std::vector<FilePath> folders = fontSearchFolders(systemFolders, executableFolder);
    for (const wchar_t* extension : {L".ttf", L".otf"})
    {
        for (const FilePath& folder : folders)
        {
            FilePath candidate = folder.getChild(name + extension);
            if (candidate.isRegularFile())
                return candidate;
        }
    }
    // An empty FilePath tells the caller that no candidate was a regular file.
    return FilePath();
}

std::vector<FilePath> fontSearchFolders()
{
    return fontSearchFolders(FilePath::getSystemFontFolders(), FilePath::getExecutableFolder());
}

std::vector<FilePath> fontSearchFolders(const std::vector<FilePath>& systemFolders, const FilePath& executableFolder)
{
    std::vector<FilePath> folders = systemFolders;
    // The executable's fonts folder is appended last, so system folders are searched first.
    folders.push_back(executableFolder.getChild(L"fonts"));
    return folders;
}
