#include "Zolkit/helper/Platform.h"

#include <climits>
#include <cstdlib>
#include <cstring>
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

std::string errorText(int error)
{
    return std::strerror(error);
}

std::wstring defaultAudioApiName()
{
    return L"ALSA";
}
}
