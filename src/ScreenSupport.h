#pragma once
// Small pieces the shell screens share: finding the shared game data and the
// drawing-area size in force.

#include <memory>
#include <string>

#include "Zolkit/TwoFloats.h"

class Application;
class Drawer;
class KelvaraGlobalData;

class ScreenSupport
{
public:
    // The application's shared game data; a fresh object (logged under the
    // screen's name) when the application has none of this kind, so a screen
    // never works on a null pointer.
    static std::shared_ptr<KelvaraGlobalData> sharedData(Application* app, const std::wstring& screenName);

    // The application's drawing-area size, else the drawer's.
    static TwoFloats areaSize(Application* app, Drawer& drawer);
};
