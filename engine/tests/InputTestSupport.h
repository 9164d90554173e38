#pragma once

#include "engine/input/InputGlobals.h"
#include "engine/input/InputMgr.h"
#include "engine/input/Joystick.h"
#include "engine/input/JoystickTable.h"
#include "engine/input/Keyboard.h"
#include "engine/input/Mouse.h"
#include "engine/testing/TestPlatform.h"
#include "platform/input/headless/HeadlessInput.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace engine::test {

// The application's input set-up on the headless input system, driven by an input script on the
// test's manual clock: the input manager, the mouse, the keyboard and the first joystick, each in
// its global, made as the application makes them. Frame() moves the clock on and updates every device as the main loop
// would.
class InputRig {
public:
    explicit InputRig(const std::string& script = {});
    ~InputRig();

    // Moves the clock to `time` and updates the devices; the clock moves 10 ms when no time is given.
    void Frame();
    void FrameAt(std::uint32_t time);
    // The keyboard's keys: these go down (when up) and every other key goes up (when down).
    void Hold(const std::vector<std::uint32_t>& keys);

    TestPlatform test;
    platform::headless::HeadlessInput* input = nullptr;
    // The globals, for short.
    InputMgr* manager = nullptr;
    Mouse* mouse = nullptr;
    Keyboard* keyboard = nullptr;
    Joystick* joystick = nullptr;
};

// Puts the input globals and the joystick table back to their start.
void ResetInputGlobals();

} // namespace engine::test
