/*
 * The base state keeps only the application pointer; each helper forwards to the Application
 * member of the same name through app.
 */
#include "Zolkit/GameState.h"

#include "Zolkit/Application.h"

GameState::GameState(Application* application, const std::shared_ptr<Sounder>& sounder) : app(application)
{
    (void)sounder;
}

void GameState::quit()
{
    app->quit();
}

ResourceList* GameState::getResourceList()
{
    return app->getResourceList();
}

const TwoFloats* GameState::getDrawingAreaSize()
{
    return app->getDrawingAreaSize();
}

void GameState::changeState(const std::wstring& name, const std::wstring& argument)
{
    app->changeState(name, argument);
}
