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
// The system's text for an errno value.
std::string errorText(int error);
// The PortAudio host API used when none, or an unknown one, is named.
std::wstring defaultAudioApiName();
}
