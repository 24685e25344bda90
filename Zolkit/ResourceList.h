#pragma once
// What the loading screen loads, owned by the application.
class ResourceList
{
public:
    ResourceList() = default;
};
