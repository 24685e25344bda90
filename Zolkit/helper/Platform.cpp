#include "Zolkit/helper/Platform.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

namespace Platform
{
std::string homeFolder()
{
    const char* home = std::getenv("HOME");
    if (home && *home)
        return home;
    if (const passwd* pw = getpwuid(getuid()))
        if (pw->pw_dir)
            return pw->pw_dir;
    return std::string();
}

std::string appDataFolder()
{
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg && *xdg)
        return xdg;
    std::string home = homeFolder();
    if (home.empty())
        return std::string();
    return home + "/.config";
}

std::string executableFolder()
{
    char buffer[PATH_MAX + 1];
    ssize_t n = readlink("/proc/self/exe", buffer, PATH_MAX);
    if (n <= 0)
        return std::string();
    std::string path(buffer, static_cast<size_t>(n));
    size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return std::string();
    return path.substr(0, slash);
}

std::vector<std::string> systemFontFolders()
{
    return {"/usr/local/share/fonts", "/usr/share/fonts"};
}

namespace
{
// Writes all of bytes to fd; 0 or the errno of the failed write.
int writeAll(int fd, const std::string& bytes)
{
    size_t done = 0;
    while (done < bytes.size())
    {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0)
        {
            if (errno == EINTR)
                continue;
            return errno;
        }
        done += static_cast<size_t>(n);
    }
    return 0;
}

// Creates path exclusively (the umask applies, as for any new file) and
// writes bytes into it; on a failed write the file is removed again.
int createExclusive(const std::string& path, const std::string& bytes)
{
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        return errno;
    int error = writeAll(fd, bytes);
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error != 0)
        ::unlink(path.c_str());
    return error;
}
}

int createFileWhole(const std::string& path, const std::string& bytes)
{
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);

    // A hidden name of this process's own; one left by a crashed run is
    // stepped over.
    static unsigned serial = 0;
    std::string temp;
    int error = EEXIST;
    for (int attempt = 0; attempt < 100 && error == EEXIST; ++attempt)
    {
        temp = folder + "." + name + "." + std::to_string(::getpid()) + "." + std::to_string(serial++) + ".new";
        error = createExclusive(temp, bytes);
    }
    if (error != 0)
        return error;

    int result = 0;
    if (::link(temp.c_str(), path.c_str()) != 0)
    {
        result = errno;
        if (result != EEXIST)
        {
            // File systems without hard links: a rename that refuses to
            // replace; where even that is missing, an exclusive create of
            // the name itself still lets only one writer in.
            if (::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) == 0)
                result = 0;
            else if (errno == EINVAL || errno == ENOSYS || errno == ENOTSUP)
                result = createExclusive(path, bytes);
            else
                result = errno;
        }
    }
    ::unlink(temp.c_str()); // gone already after a rename
    return result;
}

std::string errorText(int error)
{
    return std::strerror(error);
}

std::wstring defaultAudioApiName()
{
    return L"ALSA";
}
}
