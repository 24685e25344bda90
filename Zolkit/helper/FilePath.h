#pragma once
// A file-system path kept as wide text and as its UTF-8 copy, with the few
// queries the program makes. Folders are separated by '/'.

#include <cstdint>
#include <string>
#include <vector>

class FilePath
{
public:
    FilePath() = default;
    explicit FilePath(const std::wstring& p);
    FilePath(const FilePath&) = default;
    FilePath& operator=(const FilePath&) = default;

    void setPath(const std::wstring& p);
    const std::wstring& getPath() const { return path; }
    const std::string& getUtf8Path() const { return utf8Path; }
    bool isEmpty() const { return path.empty(); }

    bool exists() const;
    bool isDirectory() const;
    // Whether the path names a regular file (after symbolic links): false for
    // folders, FIFOs, devices and sockets, and silently for a missing path.
    bool isRegularFile() const;
    int64_t getFileSize() const;
    bool createDirectory() const;
    std::wstring getFileName() const;
    std::wstring getNameWithoutExtension() const;
    std::wstring getExtension() const;
    FilePath getParent() const;
    FilePath getChild(const std::wstring& name) const;
    int getNumChildren() const;
    FilePath getChildAt(int i) const;

    static FilePath getAppDataFolder();
    static FilePath getHomeFolder();
    static FilePath getExecutableFolder();
    static std::vector<FilePath> getSystemFontFolders();

    static const wchar_t separator = L'/';

    std::wstring path;
    std::string utf8Path;

private:
    std::vector<std::string> listChildren() const;
};
