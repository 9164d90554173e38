// Reads the keyboard, the mouse, the first joystick, a virtual joystick mapped from them and a
// program-driven input over that virtual joystick, and logs to standard output what each shows
// every frame: its direction, its axes and the edges of its buttons and keys. Runs until the
// window is closed or the given number of frames has passed (--frames N, 600 by default).
//
// The program presses button 20 of its program-driven input for kHoldMs whenever Z goes down.

#include "engine/core/Engine.h"
#include "engine/core/FrameClock.h"
#include "engine/core/GlobalLists.h"
#include "engine/input/InputAI.h"
#include "engine/input/InputDevices.h"
#include "engine/input/InputGlobals.h"
#include "engine/input/Joystick.h"
#include "engine/input/JoystickTable.h"
#include "engine/input/Keyboard.h"
#include "engine/input/Mouse.h"
#include "engine/input/VJoystick.h"
#include "platform/Backend.h"
#include "platform/input/ScanCode.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

using namespace engine;

constexpr std::uint32_t kFrameMs = 16;
constexpr std::uint32_t kHoldMs = 300;
constexpr std::uint32_t kHeldButton = 20;

void LogEdges(const char* name, const Input& input, std::uint32_t codes)
{
    for (std::uint32_t code = 0; code < codes; ++code) {
        if (input.WasPressed(code))
            std::printf("press %s %u\n", name, code);
        if (input.WasReleased(code))
            std::printf("release %s %u\n", name, code);
    }
}

struct Axes {
    float x = 0.0f;
    float y = 0.0f;
};

Axes AxesOf(const Input* input)
{
    Axes axes;
    if (input)
        input->GetAxis(axes.x, axes.y);
    return axes;
}

int Run(int frames)
{
    const std::unique_ptr<platform::Platform> platform = platform::CreatePlatform(platform::Environment::FromProcess());
    if (!platform) {
        std::fprintf(stderr, "input_demo: the platform could not start\n");
        return 2;
    }
    Engine::Attach(*platform);
    platform->window->Create("Input demo", Mouse::kDefaultScreenWidth, Mouse::kDefaultScreenHeight);

    CreateInputDevices();
    Keyboard* keyboard = TheKeyboard;
    Mouse* mouse = TheMouse;
    Joystick* joystick = TheJoystick;
    std::printf("joysticks %u\n", TheJoystickTable.count);
    if (joystick)
        std::printf(
            "joystick \"%s\" buttons %u\n", joystick->Instance().productName.c_str(), joystick->GetButtonCount());

    VJoystick pad;
    auto ai = std::make_unique<InputAI>();
    ai->SetDirectionSource(new VJoystick());
    ai->Activate();

    bool closed = false;
    for (int frame = 0; frame < frames && !closed; ++frame) {
        platform::WindowMessage message;
        while (platform->window->PeekMessage(message)) {
            if (message.message == platform::wm::kClose || message.message == platform::wm::kQuit)
                closed = true;
        }
        CurrentTime = platform->clock->Milliseconds();
        DeviceList().UpdateAll();

        if (keyboard->WasPressed(platform::dik::kZ))
            ai->SetButton(kHeldButton, 1, kHoldMs);
        const Axes mouseAxes = AxesOf(mouse);
        const Axes joyAxes = AxesOf(joystick);
        std::printf("frame %d t %u kb %u mouse %u joy %u vj %u ai %u point %d,%d delta %d,%d mouseaxis %.2f,%.2f "
                    "joyaxis %.2f,%.2f\n",
            frame, CurrentTime, keyboard->GetDirection(), mouse->GetDirection(),
            joystick ? joystick->GetDirection() : 0u, pad.GetDirection(), ai->GetDirection(), MousePoint.x,
            MousePoint.y, MouseDelta.x, MouseDelta.y, mouseAxes.x, mouseAxes.y, joyAxes.x, joyAxes.y);
        LogEdges("kb", *keyboard, 256);
        LogEdges("mouse", *mouse, 4);
        if (joystick)
            LogEdges("joy", *joystick, 32);
        LogEdges("vj", pad, 32);
        LogEdges("ai", *ai, 32);
        platform->clock->Sleep(kFrameMs);
    }
    std::printf("end\n");
    std::fflush(stdout);

    ai->Deactivate();
    DeleteInputDevices();
    Engine::Detach();
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // A test in the window reads the log while the program runs, line by line.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    int frames = 600;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--frames") == 0)
            frames = std::atoi(argv[i + 1]);
    }
    return Run(frames);
}
