#pragma once

#include "engine/core/Engine.h"
#include "platform/Platform.h"
#include "platform/clock/Clock.h"
#include "tests/support/TempFolder.h"

#include <string>
#include <vector>

namespace platform::headless {
class HeadlessPresenter;
}

namespace engine::test {

// Thrown by the test process instead of ending the test runner.
struct ProcessExited {
    int status;
};

class RecordingProcess final : public platform::Process {
public:
    [[noreturn]] void Exit(int status) override { throw ProcessExited { status }; }
};

// Answers every box with the next scripted answer (the box's default when none is left) and keeps
// what was shown.
class ScriptedMessageBox final : public platform::MessageBox {
public:
    platform::MessageAnswer Show(const std::string& title, const std::string& text, platform::MessageButtons buttons,
        platform::MessageIcon icon) override;

    struct Shown {
        std::string title;
        std::string text;
        platform::MessageButtons buttons;
        platform::MessageIcon icon;
    };
    std::vector<Shown> shown;
    std::vector<platform::MessageAnswer> answers;
};

using testsupport::TempFolder;

// A window whose every look at the queue moves the manual clock on by one millisecond, so that a
// main loop waiting for its next frame always gets there; scripted messages come at their times.
class TickingWindow final : public platform::AppWindow {
public:
    explicit TickingWindow(platform::ManualClock& clock)
        : clock_(clock)
    {
    }
    std::uint32_t RegisterClass(const std::string&) override { return registerResult; }
    bool Create(const std::string&, int, int) override { return true; }
    void Destroy() override { ++destroyed; }
    void Raise() override { ++raised; }

    // Delivers the message at the first look at or after the time.
    void At(std::uint32_t time, platform::WindowMessage message) { script.push_back({ time, message }); }

    std::uint32_t registerResult = 0;
    int destroyed = 0;
    int raised = 0;
    std::vector<std::pair<std::uint32_t, platform::WindowMessage>> script;

protected:
    void Pump(std::deque<platform::WindowMessage>& incoming) override;

private:
    platform::ManualClock& clock_;
};

// A platform with a manual clock, a ticking window, a scripted message box, a test process and a
// private registry file, attached to the engine for the life of the object.
class TestPlatform {
public:
    TestPlatform();
    ~TestPlatform();

    TempFolder folder;
    platform::Platform platform;
    platform::ManualClock* clock;
    ScriptedMessageBox* messageBox;
    TickingWindow* window;
    platform::headless::HeadlessPresenter* presenter;
};

} // namespace engine::test
