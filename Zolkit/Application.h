#pragma once
// What every screen and game sees of the running program: state changes,
// quitting, the clock, the shared data, the drawing-area size and the devices.
// SDL2_0Application is the real one; tests use a fake.

#include <cstdint>
#include <memory>
#include <string>

class AppSettings;
class AudioDevice;
class CmdLineParams;
class GameStateCreatorBase;
class GlobalData;
class ResourceList;
struct TwoFloats;

class Application
{
public:
    virtual ~Application() = default;

    // Start-up; the result carries no information.
    virtual int init(CmdLineParams& params) = 0;
    // Called on the audio thread: hands the block to the sounder, if any.
    virtual void audioCallback(const float* input, float* output, int frames) = 0;
    // The main loop, until quit is requested.
    virtual void run() = 0;
    virtual void quit() = 0;
    // position in drawing-area units.
    virtual void warpMouse(const TwoFloats& position) = 0;
    virtual void grabMouse(bool grab) = 0;
    // Takes effect once the handler that asked has returned.
    virtual void changeState(std::wstring name, std::wstring argument) = 0;
    // creator is not owned; the first registration of a name stays.
    virtual void registerGameStateCreator(const std::wstring& name, GameStateCreatorBase* creator,
                                          bool isStart) = 0;
    virtual void setDoubleBuffering(bool on) = 0;
    // Milliseconds since start; wraps after 2^32.
    virtual std::uint32_t getTicks() = 0;
    virtual AppSettings* getAppSettings() = 0;
    virtual ResourceList* getResourceList() = 0;
    virtual std::shared_ptr<GlobalData>& getGlobalData() = 0;
    virtual const TwoFloats* getDrawingAreaSize() = 0;
    virtual std::shared_ptr<AudioDevice>& getAudioDevice() = 0;
    virtual int getNumJoysticks() = 0;
    virtual void rumble(int joystickInstanceId, float strength, float seconds) = 0;
    // Stops the old device, takes the new one and makes this its callback.
    virtual void setAudioDevice(std::shared_ptr<AudioDevice> device) = 0;
};
