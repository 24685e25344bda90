#pragma once
// The few operating-system services the framework needs, for Linux.

#include <string>
#include <vector>

namespace Platform
{
// Per-user application data: $XDG_CONFIG_HOME, else $HOME/.config. Empty on failure.
std::string appDataFolder();
// $HOME, else the password database's home folder. Empty on failure.
std::string homeFolder();
// Folder of the running executable, from /proc/self/exe. Empty on failure.
std::string executableFolder();
// Flat list of folders that hold system fonts.
std::vector<std::string> systemFontFolders();
// Creates the file at path holding exactly bytes, only if no file of that
// name exists: the bytes go to a temporary file in the same folder, which
// then takes the name with an operation that refuses to replace (a hard
// link, else a rename that never replaces). Several processes racing for
// one name leave exactly one's file, whole. Returns 0 when this call made
// the file, EEXIST when the name was taken, otherwise the errno of the
// failure (nothing is left behind then).
int createFileWhole(const std::string& path, const std::string& bytes);
// The system's text for an errno value.
std::string errorText(int error);
// The PortAudio host API used when none, or an unknown one, is named.
std::wstring defaultAudioApiName();
}
