/*
 * Answers path queries with POSIX stat, mkdir, opendir and readdir on the UTF-8 copy, and builds
 * paths by string work on the wide text. Platform folders arrive as UTF-8 and are converted back.
 * setPath keeps both copies in step, and assigning path directly leaves utf8Path stale. An empty
 * path answers false, 0 or empty without touching the file system.
 */
#include "Zolkit/helper/FilePath.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <sys/stat.h>
#include <sys/types.h>

#include "Zolkit/helper/DebugLog.h"
#include "Zolkit/helper/Platform.h"
#include "Zolkit/helper/Utf8Conversion.h"

FilePath::FilePath(const std::wstring& p)
{
    setPath(p);
}

void FilePath::setPath(const std::wstring& p)
{
    path = p;
    utf8Path = Utf8Conversion::toUtf8(p);
}

bool FilePath::exists() const
{
    if (path.empty())
        return false;
    struct stat st;
    return ::stat(utf8Path.c_str(), &st) == 0;
}

bool FilePath::isDirectory() const
{
    if (path.empty())
        return false;
    struct stat st;
    // Only isDirectory logs a failed stat; exists and isRegularFile stay silent for a missing
    // path.
    if (::stat(utf8Path.c_str(), &st) != 0)
    {
        ZLOG(L"FilePath::isDirectory() error: " << Utf8Conversion::toWide(Platform::errorText(errno)));
        return false;
    }
    return S_ISDIR(st.st_mode);
}

bool FilePath::isRegularFile() const
{
    if (path.empty())
        return false;
    struct stat st;
    return ::stat(utf8Path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

int64_t FilePath::getFileSize() const
{
    if (path.empty())
        return 0;
    struct stat st;
    if (::stat(utf8Path.c_str(), &st) != 0 || S_ISDIR(st.st_mode))
        return 0;
    return static_cast<int64_t>(st.st_size);
}

bool FilePath::createDirectory() const
{
    if (path.empty())
        return false;
    // The mode 0755 is reduced by the umask. The call fails if the folder exists or its parent is
    // missing.
    return ::mkdir(utf8Path.c_str(), 0755) == 0;
}

std::wstring FilePath::getFileName() const
{
    // With no separator the whole path is the name, and a trailing '/' gives an empty name.
    size_t slash = path.rfind(separator);
    if (slash == std::wstring::npos)
        return path;
    return path.substr(slash + 1);
}

std::wstring FilePath::getNameWithoutExtension() const
{
    std::wstring name = getFileName();
    size_t dot = name.rfind(L'.');
    if (dot == std::wstring::npos)
        return name;
    return name.substr(0, dot);
}

std::wstring FilePath::getExtension() const
{
    if (path.empty())
        return std::wstring();
    struct stat st;
    // A path naming an existing folder has no extension.
    if (::stat(utf8Path.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
        return std::wstring();
    size_t dot = path.rfind(L'.');
    if (dot == std::wstring::npos)
        return path;
    return path.substr(dot + 1);
}

FilePath FilePath::getParent() const
{
    size_t slash = path.rfind(separator);
    // A path with no separator is its own parent: the parent of "file" is "file".
    if (slash == std::wstring::npos)
        return *this;
    if (slash == 0)
        return FilePath(std::wstring(1, separator)); // the parent of /x is /
    return FilePath(path.substr(0, slash));
}

FilePath FilePath::getChild(const std::wstring& name) const
{
    // Joins with one separator without checking for one already at the end: "/a/" and "b" give
    // "/a//b".
    return FilePath(path + separator + name);
}

std::vector<std::string> FilePath::listChildren() const
{
    std::vector<std::string> names;
    if (path.empty())
        return names;
    DIR* dir = ::opendir(utf8Path.c_str());
    if (!dir)
        return names;
    while (dirent* entry = ::readdir(dir))
    {
        std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        names.push_back(name);
    }
    ::closedir(dir);
    // readdir's order is arbitrary; sorting makes the listing repeatable.
    std::sort(names.begin(), names.end());
    return names;
}

int FilePath::getNumChildren() const
{
    // Checking first makes a file or missing path count 0 children, and isDirectory logs when stat
    // fails.
    if (!isDirectory())
        return 0;
    return static_cast<int>(listChildren().size());
}

FilePath FilePath::getChildAt(int i) const
{
    // Each call lists and sorts the folder again, so index i is stable only while the folder's
    // entries don't change. An index out of range gives an empty path.
    std::vector<std::string> names = listChildren();
    if (i < 0 || i >= static_cast<int>(names.size()))
        return FilePath();
    return getChild(Utf8Conversion::toWide(names[static_cast<size_t>(i)]));
}

FilePath FilePath::getAppDataFolder()
{
    // An empty string from Platform gives an empty FilePath, which every query above treats as
    // missing.
    return FilePath(Utf8Conversion::toWide(Platform::appDataFolder()));
}

FilePath FilePath::getHomeFolder()
{
    return FilePath(Utf8Conversion::toWide(Platform::homeFolder()));
}

FilePath FilePath::getExecutableFolder()
{
    return FilePath(Utf8Conversion::toWide(Platform::executableFolder()));
}

std::vector<FilePath> FilePath::getSystemFontFolders()
{
    std::vector<FilePath> folders;
    for (const std::string& f : Platform::systemFontFolders())
        folders.push_back(FilePath(Utf8Conversion::toWide(f)));
    return folders;
}
