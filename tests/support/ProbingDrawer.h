#pragma once
// A real drawer with a look at every frame: onBeginFrame runs after the
// drawer's beginFrame, onEndFrame after its endFrame (before the swap), so a
// test can read the finished frame back and drive the run from there.

#include <functional>
#include <memory>
#include <string>

#include "Zolkit/drawing/Drawer.h"
#include "Zolkit/drawing/GLESDrawer.h"
#include "Zolkit/drawing/GLImmediateDrawer.h"

class FrameHooks
{
public:
    std::function<void()> onBeginFrame;
    std::function<void()> onEndFrame;
};

template <class Base>
class ProbingDrawer : public Base, public FrameHooks
{
public:
    void beginFrame() override
    {
        Base::beginFrame();
        if (onBeginFrame)
            onBeginFrame();
    }
    void endFrame() override
    {
        Base::endFrame();
        if (onEndFrame)
            onEndFrame();
    }
};

// The probing form of the drawer a "drawer" option names: "GLImmediateDrawer"
// the fixed-function one, anything else the shader one. hooks is set to its
// frame hooks.
inline std::shared_ptr<Drawer> makeProbingDrawer(const std::wstring& name, FrameHooks*& hooks)
{
    if (name == L"GLImmediateDrawer")
    {
        auto drawer = std::make_shared<ProbingDrawer<GLImmediateDrawer>>();
        hooks = drawer.get();
        return drawer;
    }
    auto drawer = std::make_shared<ProbingDrawer<GLESDrawer>>();
    hooks = drawer.get();
    return drawer;
}
