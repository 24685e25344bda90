#pragma once
// A GameState that records every handler call, can be told to ask for a state
// change from a given handler, and writes its construction and destruction to
// a process-wide log, so tests can see that the old state went before the new
// one came:
//
//   RecordingStateCreator a(L"A"), b(L"B");
//   a.changeIn("update", L"B");
//   ... RecordingGameState::lifeLog() == {"+A", "A:update", "A:update:asked", "-A", "+B"}

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Zolkit/GameState.h"
#include "Zolkit/GameStateCreatorBase.h"

class RecordingGameState : public GameState
{
public:
    struct Call
    {
        std::string handler; // "update", "draw", "actionPressed", ...
        std::wstring action;
        std::wstring inputName;
        int number = 0;      // modifier index, mouse button, joystick id
        int axis = 0;
        float value = 0.0f;  // analogue value or draw's alpha
        TwoFloats position;
        bool up = false;     // mouseWheel
    };

    RecordingGameState(Application* app, const std::shared_ptr<Sounder>& sounder,
                       const std::wstring& name = L"RecordingGameState");
    ~RecordingGameState() override;

    void update() override;
    void draw(const std::shared_ptr<Drawer>& drawer, float alpha) override;
    void actionPressed(const std::wstring& action, const std::wstring& inputName, int modifierIndex) override;
    void actionReleased(const std::wstring& action, const std::wstring& inputName, int modifierIndex) override;
    void mouseDown(int button, const TwoFloats& position) override;
    void mouseUp(int button, const TwoFloats& position) override;
    void mouseMove(const TwoFloats& position) override;
    void mouseWheel(bool up) override;
    void analogueInput(const std::wstring& action, float value, int joystickId, int axis) override;
    std::wstring getName() override { return name; }

    // From the next call of that handler on, ask the application for a change
    // to target (once, or every time when repeat is set).
    void changeIn(const std::string& handler, const std::wstring& target, bool repeat = false);
    // Called at every handler's end with the handler's name (after the change
    // request, if any); tests use it to reach other machinery.
    std::function<void(RecordingGameState&, const std::string& handler)> hook;

    std::vector<Call> calls;
    int count(const std::string& handler) const;
    std::shared_ptr<Sounder> sounder;

    // "+Name" on construction, "-Name" on destruction, "Name:handler" on every
    // handler, "Name:handler:asked" after a change request has returned.
    static std::vector<std::string>& lifeLog();
    static int alive();

private:
    void handled(Call call);

    std::wstring name;
    std::string changeHandler;
    std::wstring changeTarget;
    bool changeRepeats = false;
};

// Makes RecordingGameStates under one name; settings given here are applied
// to every state it makes.
class RecordingStateCreator : public GameStateCreatorBase
{
public:
    explicit RecordingStateCreator(const std::wstring& name) : name(name) {}
    std::shared_ptr<GameState> create(Application* app, const std::shared_ptr<Sounder>& sounder) override;

    void changeIn(const std::string& handler, const std::wstring& target, bool repeat = false);
    std::function<void(RecordingGameState&, const std::string& handler)> hook;

    int created = 0;
    std::weak_ptr<GameState> last; // the most recent state it made

private:
    std::wstring name;
    std::string changeHandler;
    std::wstring changeTarget;
    bool changeRepeats = false;
};
