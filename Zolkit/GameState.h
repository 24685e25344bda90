#pragma once
// Every screen and game: receives input, advances by fixed steps, draws
// itself, and asks the application to replace it by another state by name.

#include <memory>
#include <string>

#include "Zolkit/TwoFloats.h"

class Application;
class Drawer;
class ResourceList;
class Sounder;

class GameState
{
public:
    // Keeps only app; a state that needs the sounder keeps its own pointer.
    GameState(Application* app, const std::shared_ptr<Sounder>& sounder);
    virtual ~GameState() = default;

    virtual void update() {}
    // alpha: the leftover fraction of an update step, 0 <= alpha < 1.
    virtual void draw(const std::shared_ptr<Drawer>& drawer, float alpha) = 0;
    virtual void actionPressed(const std::wstring& action, const std::wstring& inputName, int modifierIndex)
    {
        (void)action; (void)inputName; (void)modifierIndex;
    }
    virtual void actionReleased(const std::wstring& action, const std::wstring& inputName, int modifierIndex)
    {
        (void)action; (void)inputName; (void)modifierIndex;
    }
    virtual void mouseDown(int button, const TwoFloats& position) { (void)button; (void)position; }
    virtual void mouseUp(int button, const TwoFloats& position) { (void)button; (void)position; }
    virtual void mouseMove(const TwoFloats& position) { (void)position; }
    virtual void mouseWheel(bool up) { (void)up; }
    virtual void analogueInput(const std::wstring& action, float value, int joystickId, int axis)
    {
        (void)action; (void)value; (void)joystickId; (void)axis;
    }
    virtual std::wstring getName() = 0;

    // Conveniences forwarding to the application.
    void quit();
    ResourceList* getResourceList();
    const TwoFloats* getDrawingAreaSize();
    void changeState(const std::wstring& name, const std::wstring& argument);

protected:
    Application* app; // not owned; outlives every state
};
