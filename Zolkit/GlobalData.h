#pragma once
// The data that the game's states share, owned by the application. The game
// derives its own (KelvaraGlobalData); the framework only holds it.
class GlobalData
{
public:
    virtual ~GlobalData() = default;
};
