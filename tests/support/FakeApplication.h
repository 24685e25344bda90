#pragma once
// An Application for headless tests: a clock the test sets, recorded state
// changes and quits, settable shared data and drawing-area size, a resource
// list and a settings object.
//
//   FakeApplication app;
//   app.ticks = 1000;
//   state.actionPressed(L"Escape", L"Escape", 0);
//   EXPECT_EQ(app.lastChange(), L"TitleScreen");
//
// Flows across screens: registered creators are kept, and followChanges()
// carries out the changes asked for since it last ran as the application does
// between handlers (the old state goes first; an unregistered name is logged
// and changes nothing), so a test can play from state to state:
//
//   app.registerGameStateCreator(L"KelvaraFightState", &standIn, false);
//   app.current()->actionPressed(L"Action", L"Space", 0);
//   app.followChanges(sounder);

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Zolkit/Application.h"
#include "Zolkit/GameStateMachine.h"
#include "Zolkit/TwoFloats.h"

class AppSettings;
class AudioDevice;
class GameState;
class GameStateCreatorBase;
class GlobalData;
class ResourceList;

class FakeApplication : public Application
{
public:
    FakeApplication();
    ~FakeApplication() override;

    // Test controls.
    std::uint32_t ticks = 0;
    std::vector<std::pair<std::wstring, std::wstring>> changes; // (name, argument), in order
    int quitCount = 0;
    std::shared_ptr<GlobalData> globalData;
    TwoFloats drawingAreaSize = TwoFloats(1280.0f, 720.0f);
    std::vector<std::wstring> registeredNames;
    std::wstring startStateName;
    // The registered creators and the state followChanges made (destroyed
    // first when the application goes).
    GameStateMachine states;

    // The name of the last change asked for; "" when none was.
    std::wstring lastChange() const { return changes.empty() ? std::wstring() : changes.back().first; }
    // Carries out the changes asked for since the last call, with this sounder
    // for the new state. Returns whether a new state was made.
    bool followChanges(const std::shared_ptr<Sounder>& sounder);
    // The state made by followChanges (or set through states); may be null.
    GameState* current() const { return states.current().get(); }
    // Replaces the owned settings (nullptr puts the owned ones back).
    void setAppSettings(AppSettings* settings) { settingsOverride = settings; }
    // Replaces the resource list, which otherwise holds the game's declarations.
    void setResourceList(std::unique_ptr<ResourceList> list);

    // Application.
    int init(CmdLineParams& params) override;
    void audioCallback(const float* input, float* output, int frames) override;
    void run() override {}
    void quit() override { ++quitCount; }
    void warpMouse(const TwoFloats& position) override { (void)position; }
    void grabMouse(bool grab) override { (void)grab; }
    void changeState(std::wstring name, std::wstring argument) override;
    void registerGameStateCreator(const std::wstring& name, GameStateCreatorBase* creator, bool isStart) override;
    void setDoubleBuffering(bool on) override { (void)on; }
    std::uint32_t getTicks() override { return ticks; }
    AppSettings* getAppSettings() override;
    ResourceList* getResourceList() override;
    std::shared_ptr<GlobalData>& getGlobalData() override { return globalData; }
    const TwoFloats* getDrawingAreaSize() override { return &drawingAreaSize; }
    std::shared_ptr<AudioDevice>& getAudioDevice() override { return audioDevice; }
    int getNumJoysticks() override { return 0; }
    void rumble(int joystickInstanceId, float strength, float seconds) override;
    void setAudioDevice(std::shared_ptr<AudioDevice> device) override { audioDevice = std::move(device); }

private:
    std::unique_ptr<AppSettings> ownSettings;
    AppSettings* settingsOverride = nullptr;
    std::unique_ptr<ResourceList> resourceList;
    std::shared_ptr<AudioDevice> audioDevice;
    size_t changesFollowed = 0;
};
