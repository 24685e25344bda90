#pragma once
// What Drawer::canSupport can be asked about.

enum DrawerFeature
{
    Shaders = 0,
    FrameBuffer = 1,
    VertexArrayObjects = 2
};
