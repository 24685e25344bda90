#pragma once
// A blend state of the caller's own, selected by number through
// Drawer::setBlendMode. The renderer only keeps a pointer: the caller keeps
// the object alive while the renderer may use it.

class CustomBlendMode
{
public:
    virtual ~CustomBlendMode() = default;
    // Sets whatever OpenGL blend state this mode stands for.
    virtual void apply() = 0;
};
