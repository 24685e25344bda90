#pragma once
// One global object of this per state class, registered by address:
//   GameStateCreator<TitleScreen> titleScreenCreator;

#include <memory>

#include "Zolkit/GameState.h"
#include "Zolkit/GameStateCreatorBase.h"

template <typename T>
class GameStateCreator : public GameStateCreatorBase
{
public:
    std::shared_ptr<GameState> create(Application* app, const std::shared_ptr<Sounder>& sounder) override
    {
        // An lvalue copy, so state constructors may take the pointer by
        // reference or by const reference.
        std::shared_ptr<Sounder> sounderCopy = sounder;
        return std::make_shared<T>(app, sounderCopy);
    }
};
