#pragma once
// A temporary folder with HOME and XDG_CONFIG_HOME pointed into it for the
// life of the object; removed afterwards.

#include <string>

class TempHome
{
public:
    TempHome();
    ~TempHome();
    const std::string& path() const { return root; }
    std::string configDir() const { return root + "/config"; }

private:
    std::string root;
    std::string oldHome, oldXdg;
    bool hadHome = false, hadXdg = false;
};
