#pragma once

#include "platform/Platform.h"

#include <functional>

namespace engine {

// Ends the program: runs the teardown once, then ends the process with the status. A second
// call from inside the teardown ends the process at once.
[[noreturn]] void ShutDownApplication(int exitStatus);

// The one place where engine code reaches the platform services. The program (or a test) attaches
// its platform once at start-up, before any other engine call, and keeps it alive for the run.
class Engine {
public:
    static void Attach(platform::Platform& platform);
    static void Detach();
    static bool IsAttached();
    // The attached platform; calling it before Attach is a programming error.
    static platform::Platform& Platform();
    // Whether a platform is attached and has a display.
    static bool HasDisplay();

    // What ShutDownApplication runs before the process ends (the application shell deletes the
    // application object there). Replaces the previous one; null runs nothing.
    static void SetTeardown(std::function<void()> teardown);

private:
    friend void ShutDownApplication(int exitStatus);
    static void RunTeardown();
};

} // namespace engine
