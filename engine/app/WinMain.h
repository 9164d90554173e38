#pragma once

#include "platform/Platform.h"

#include <functional>
#include <string>

namespace engine {

class Application;

// What the game hands the program entry: its title and the factory of its application object.
struct ProgramEntry {
    std::string title;
    std::function<Application*()> createApplication;
};

// The program entry: reads the switches, sets the title, leaves at once (returning 0) when the
// program already runs after asking that copy to raise its window, makes the program's folder
// current, creates the application and runs Activate and Run until the application quits or an
// error box is not answered with Retry. Ends the process through ShutDownApplication.
int WinMain(platform::Platform& platform, const std::string& commandLine, const ProgramEntry& entry);

} // namespace engine
