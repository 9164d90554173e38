#pragma once

#include "engine/core/Engine.h"
#include "platform/Platform.h"
#include "platform/win/Clock.h"

#include <filesystem>
#include <string>
#include <vector>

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

// A temporary folder, removed with everything in it at the end of the test.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    const std::filesystem::path& Path() const { return path_; }
    // The folder as a Windows-style prefix ending in a separator.
    std::string Prefix() const { return path_.string() + "/"; }
    void Write(const std::string& name, const std::string& bytes) const;
    std::string ReadAll(const std::string& name) const;

private:
    std::filesystem::path path_;
};

// A platform with a manual clock, a scripted message box, a test process and a private registry
// file, attached to the engine for the life of the object.
class TestPlatform {
public:
    TestPlatform();
    ~TestPlatform();

    platform::Platform platform;
    TempFolder folder;
    platform::ManualClock* clock;
    ScriptedMessageBox* messageBox;
};

} // namespace engine::test
