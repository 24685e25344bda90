#pragma once
// The game's composition of the framework: the drawing area and its fitting,
// the loading colours, and the game's own operations (which states exist,
// the default bindings, which renderer, which sounder, which shared data).
// The constructor sets the library defaults; setUpApp writes the game's.
// The framework declares the game's operations and the game defines them.

#include <map>
#include <memory>
#include <string>

#include "Zolkit/CmdLineCallback.h"

class Application;
class CmdLineParams;
class Drawer;
class GlobalData;
class KeyManager;
class Sounder;

class AppSettings : public CmdLineCallback
{
public:
    AppSettings();
    ~AppSettings() override = default;

    // Keeps the first value given for an option name.
    void onOption(const Option& option, const std::wstring& value) override;

    // The game's operations; Application::init calls each once.
    void setUpApp(CmdLineParams& params, Application* application, KeyManager* keyManager);
    void setLoadingColours(const float* background, const float* lit, const float* unlit, const float* fade);
    std::shared_ptr<Drawer> createDrawer(const std::wstring& name);
    std::shared_ptr<Sounder> createSounder();
    std::shared_ptr<GlobalData> createGlobalData();

    std::map<std::wstring, std::wstring> options;
    int drawingAreaWidth = 1280;
    int drawingAreaHeight = 720;
    int drawingAreaMode = 0;
    // Four RGB triples: background, lit cell, unlit cell, fade.
    float loadingColours[12] = {0.0f, 0.0f, 0.0f, 1.0f, 0.5f, 0.5f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f};
    bool grabMouse = false;
};
