/*
 * Creates a unique folder under /tmp and points HOME and XDG_CONFIG_HOME into it. On destruction
 * it restores or unsets both and deletes the folder.
 */
#include "support/TempHome.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

TempHome::TempHome()
{
    char pattern[] = "/tmp/kelvara-test-XXXXXX";
    if (!mkdtemp(pattern))
        throw std::runtime_error("mkdtemp failed");
    root = pattern;
    if (const char* h = std::getenv("HOME")) { hadHome = true; oldHome = h; }
    if (const char* x = std::getenv("XDG_CONFIG_HOME")) { hadXdg = true; oldXdg = x; }
    setenv("HOME", root.c_str(), 1);
    setenv("XDG_CONFIG_HOME", configDir().c_str(), 1);
}

TempHome::~TempHome()
{
    if (hadHome) setenv("HOME", oldHome.c_str(), 1); else unsetenv("HOME");
    if (hadXdg) setenv("XDG_CONFIG_HOME", oldXdg.c_str(), 1); else unsetenv("XDG_CONFIG_HOME");
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
}
