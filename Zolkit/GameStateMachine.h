#pragma once
// The named game states: the registry of creators, the start state that
// "-start state-" stands for, the current state, and a requested change that
// is carried out only once the requesting handler has returned.

#include <map>
#include <memory>
#include <string>

class Application;
class GameState;
class GameStateCreatorBase;
class Sounder;

class GameStateMachine
{
public:
    // The first registration of a name stays; the last start registration wins.
    void registerCreator(const std::wstring& name, GameStateCreatorBase* creator, bool isStart);

    // Looks the name up now: an unknown name is logged and changes nothing
    // (an earlier request of the same handler stands). Of several requests
    // the last known one counts.
    void requestChange(const std::wstring& name);
    bool hasPendingChange() const { return pendingCreator != nullptr; }

    // Carries out a pending change: the old state is destroyed before the
    // new one is made. Returns whether a change took place.
    bool applyPendingChange(Application* app, const std::shared_ptr<Sounder>& sounder);

    // The current state (may be empty). Handlers are called through it.
    const std::shared_ptr<GameState>& current() const { return currentState; }
    void setCurrent(std::shared_ptr<GameState> state) { currentState = std::move(state); }
    // Destroys the current state and forgets any pending change.
    void clear();

    const std::wstring& getStartStateName() const { return startStateName; }
    GameStateCreatorBase* findCreator(const std::wstring& name) const;

    static const std::wstring startStateAlias; // "-start state-"

private:
    std::map<std::wstring, GameStateCreatorBase*> stateCreators; // not owned
    std::shared_ptr<GameState> currentState;
    std::wstring startStateName;
    GameStateCreatorBase* pendingCreator = nullptr;
    std::wstring pendingName;
};
