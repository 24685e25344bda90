#pragma once
// The factory through which the application makes game states by name.

#include <memory>

class Application;
class GameState;
class Sounder;

class GameStateCreatorBase
{
public:
    virtual ~GameStateCreatorBase() = default;
    virtual std::shared_ptr<GameState> create(Application* app, const std::shared_ptr<Sounder>& sounder)
    {
        (void)app;
        (void)sounder;
        return std::shared_ptr<GameState>();
    }
};
