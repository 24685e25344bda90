// Game pads renumbered to the layout the default bindings assume, through a
// virtual SDL controller and SDL's own event queue (no display needed).
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <vector>

#include "Zolkit/SDL2.0Backend/SDL2_0PadMapper.h"
#include "support/VirtualJoystick.h"

TEST(SDL2_0PadMapper, TriggerRescaleAndButtonLayout)
{
    // Maps the trigger range 0..32767 onto the full axis range: 0 gives -32768, 32767 stays, and
    // 16384 gives 16384 × 65535 / 32767 = 32768 after truncation, minus 32768, so 0. Negative
    // input is held at the bottom.
    EXPECT_EQ(SDL2_0PadMapper::rescaleTrigger(0), -32768);
    EXPECT_EQ(SDL2_0PadMapper::rescaleTrigger(32767), 32767);
    EXPECT_EQ(SDL2_0PadMapper::rescaleTrigger(16384), 16384 * 65535 / 32767 - 32768);
    EXPECT_EQ(SDL2_0PadMapper::rescaleTrigger(-5), -32768);

    // Pairs of SDL controller button and expected number; INVALID and MAX fall outside the layout
    // and give -1.
    const int layout[][2] = {
        {SDL_CONTROLLER_BUTTON_DPAD_UP, 0},    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, 1},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, 2},  {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 3},
        {SDL_CONTROLLER_BUTTON_START, 4},      {SDL_CONTROLLER_BUTTON_BACK, 5},
        {SDL_CONTROLLER_BUTTON_LEFTSTICK, 6},  {SDL_CONTROLLER_BUTTON_RIGHTSTICK, 7},
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, 8}, {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, 9},
        {SDL_CONTROLLER_BUTTON_A, 10},         {SDL_CONTROLLER_BUTTON_B, 11},
        {SDL_CONTROLLER_BUTTON_X, 12},         {SDL_CONTROLLER_BUTTON_Y, 13},
        {SDL_CONTROLLER_BUTTON_GUIDE, 14},     {SDL_CONTROLLER_BUTTON_MISC1, 15},
        {SDL_CONTROLLER_BUTTON_INVALID, -1},   {SDL_CONTROLLER_BUTTON_MAX, -1},
    };
    for (const auto& l : layout)
        EXPECT_EQ(SDL2_0PadMapper::mapButton(l[0]), l[1]) << "controller button " << l[0];
}

namespace
{
// SDL with only its joystick subsystem, and one virtual device attached.
class SDL2_0PadMapperVirtual : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(SDL_Init(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
    }
    void TearDown() override
    {
        // The mapper's handles close before the raw ones, and both before SDL_Quit shuts the
        // subsystem down.
        mapper.closeAll();
        for (SDL_Joystick* j : raw)
            SDL_JoystickClose(j);
        SDL_Quit();
    }
    int attach(SDL_JoystickType type, int axes, int buttons, int hats)
    {
        // Returns the new device index, or a negative value on failure, which each caller checks.
        return attachVirtualJoystick(type, axes, buttons, hats, "Test pad");
    }
    // The application opens every joystick raw (rumble, count) as well.
    SDL_Joystick* openRaw(int device)
    {
        SDL_Joystick* j = SDL_JoystickOpen(device);
        // Stored so that TearDown closes it.
        raw.push_back(j);
        return j;
    }
    // Everything the mapper hands on from the queue.
    std::vector<SDL_Event> drain()
    {
        std::vector<SDL_Event> out;
        SDL_Event e, t;
        // Empties SDL's whole queue, so each call also discards events left over from earlier
        // steps.
        while (SDL_PollEvent(&e))
        {
            switch (mapper.translate(e, t))
            {
            case SDL2_0PadMapper::Result::PassThrough: out.push_back(e); break;
            case SDL2_0PadMapper::Result::Translated: out.push_back(t); break;
            case SDL2_0PadMapper::Result::Drop: break;
            }
        }
        return out;
    }
    static std::vector<SDL_Event> ofTypes(const std::vector<SDL_Event>& events, std::vector<Uint32> types)
    {
        std::vector<SDL_Event> out;
        // The outer loop runs over the events, so the result keeps queue order.
        for (const SDL_Event& e : events)
            for (Uint32 t : types)
                if (e.type == t)
                    out.push_back(e);
        return out;
    }

    SDL2_0PadMapper mapper;
    std::vector<SDL_Joystick*> raw;
};
}

TEST_F(SDL2_0PadMapperVirtual, ControllerArrivesInTheDefaultLayoutOnce)
{
    const int device = attach(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(device, 0) << SDL_GetError();
    SDL_Joystick* joy = openRaw(device);
    ASSERT_NE(joy, nullptr);
    const SDL_JoystickID id = SDL_JoystickInstanceID(joy);
    // openAll reports how many joysticks it took over; the raw handle opened above stays open
    // alongside.
    ASSERT_EQ(mapper.openAll(), 1);
    EXPECT_TRUE(mapper.isMapped(id));
    // Discards whatever events attaching and opening queued, so later drains see only the input
    // changes.
    drain();

    // Raw virtual axes: SDL's mapping for a virtual controller takes the
    // triggers over the full raw range, so raw -32768 is a released trigger.
    SDL_JoystickSetVirtualAxis(joy, SDL_CONTROLLER_AXIS_LEFTX, -20000);
    SDL_JoystickSetVirtualAxis(joy, SDL_CONTROLLER_AXIS_RIGHTY, 12345);
    SDL_JoystickSetVirtualAxis(joy, SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767);
    SDL_JoystickSetVirtualAxis(joy, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    SDL_JoystickSetVirtualButton(joy, SDL_CONTROLLER_BUTTON_A, SDL_PRESSED);
    SDL_JoystickSetVirtualButton(joy, SDL_CONTROLLER_BUTTON_DPAD_LEFT, SDL_PRESSED);
    // Turns the virtual state set above into queued events for drain to read.
    SDL_JoystickUpdate();
    std::vector<SDL_Event> events = drain();
    // Nothing of the controller's own event types, each input exactly once.
    EXPECT_TRUE(ofTypes(events, {SDL_CONTROLLERAXISMOTION, SDL_CONTROLLERBUTTONDOWN}).empty());
    std::vector<SDL_Event> axes = ofTypes(events, {SDL_JOYAXISMOTION});
    ASSERT_EQ(axes.size(), 4u);
    // Finds the one axis event for a controller axis number and checks it carries the joystick's
    // instance id; numbers follow SDL's controller axis order, so 3 is the right stick's Y and 4
    // and 5 are the triggers.
    auto valueOf = [&](int axis) {
        int found = 0, value = 0;
        for (const SDL_Event& e : axes)
            if (e.jaxis.axis == axis)
            {
                ++found;
                value = e.jaxis.value;
                EXPECT_EQ(e.jaxis.which, id);
            }
        EXPECT_EQ(found, 1) << "axis " << axis;
        return value;
    };
    EXPECT_EQ(valueOf(0), -20000);
    EXPECT_EQ(valueOf(3), 12345);
    EXPECT_EQ(valueOf(4), 32767);
    EXPECT_EQ(valueOf(5), 32767);
    std::vector<SDL_Event> buttons = ofTypes(events, {SDL_JOYBUTTONDOWN});
    ASSERT_EQ(buttons.size(), 2u);
    std::vector<int> numbers = {buttons[0].jbutton.button, buttons[1].jbutton.button};
    std::sort(numbers.begin(), numbers.end());
    // A is button 10 and D-pad left is button 2, as in the mapButton layout; the sort removes any
    // dependence on event order.
    EXPECT_EQ(numbers, (std::vector<int>{2, 10}));

    // Released triggers come back at exactly the bottom of the range.
    SDL_JoystickSetVirtualAxis(joy, SDL_CONTROLLER_AXIS_TRIGGERLEFT, -32768);
    SDL_JoystickSetVirtualButton(joy, SDL_CONTROLLER_BUTTON_A, SDL_RELEASED);
    SDL_JoystickUpdate();
    events = drain();
    axes = ofTypes(events, {SDL_JOYAXISMOTION});
    ASSERT_EQ(axes.size(), 1u);
    // Only the left trigger changed, so only axis 4 appears; a raw -32768 is a released trigger,
    // which the rescale sends to -32768.
    EXPECT_EQ(axes[0].jaxis.axis, 4);
    EXPECT_EQ(axes[0].jaxis.value, -32768);
    buttons = ofTypes(events, {SDL_JOYBUTTONUP});
    ASSERT_EQ(buttons.size(), 1u);
    EXPECT_EQ(buttons[0].jbutton.button, 10);
}

TEST_F(SDL2_0PadMapperVirtual, OtherJoysticksKeepTheirRawNumbering)
{
    const int device = attach(SDL_JOYSTICK_TYPE_UNKNOWN, 3, 2, 1);
    ASSERT_GE(device, 0) << SDL_GetError();
    SDL_Joystick* joy = openRaw(device);
    ASSERT_NE(joy, nullptr);
    // A joystick of unknown type is not taken over, so openAll counts 0 and its axis, button and
    // hat events pass through with their raw numbers and values.
    EXPECT_EQ(mapper.openAll(), 0);
    EXPECT_FALSE(mapper.isMapped(SDL_JoystickInstanceID(joy)));
    drain();

    SDL_JoystickSetVirtualAxis(joy, 2, 1000);
    SDL_JoystickSetVirtualButton(joy, 1, SDL_PRESSED);
    SDL_JoystickSetVirtualHat(joy, 0, SDL_HAT_LEFTUP);
    SDL_JoystickUpdate();
    std::vector<SDL_Event> events = drain();
    std::vector<SDL_Event> axes = ofTypes(events, {SDL_JOYAXISMOTION});
    ASSERT_EQ(axes.size(), 1u);
    EXPECT_EQ(axes[0].jaxis.axis, 2);
    EXPECT_EQ(axes[0].jaxis.value, 1000);
    std::vector<SDL_Event> buttons = ofTypes(events, {SDL_JOYBUTTONDOWN});
    ASSERT_EQ(buttons.size(), 1u);
    EXPECT_EQ(buttons[0].jbutton.button, 1);
    std::vector<SDL_Event> hats = ofTypes(events, {SDL_JOYHATMOTION});
    ASSERT_EQ(hats.size(), 1u);
    EXPECT_EQ(hats[0].jhat.value, SDL_HAT_LEFTUP);
}
