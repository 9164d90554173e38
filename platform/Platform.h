#pragma once

#include "platform/Environment.h"
#include "platform/clock/Clock.h"
#include "platform/draw/Display.h"
#include "platform/input/InputSystem.h"
#include "platform/msgbox/MessageBox.h"
#include "platform/net/NetService.h"
#include "platform/process/DebugOutput.h"
#include "platform/process/Process.h"
#include "platform/process/SingleInstance.h"
#include "platform/progress/ProgressDialog.h"
#include "platform/registry/RegistryStore.h"
#include "platform/sound/SoundDevice.h"
#include "platform/sound/WaveOut.h"
#include "platform/window/AppWindow.h"

#include <memory>
#include <string>

namespace platform {

// Every service of the platform layer that a program uses, built once by `main` (or by a test)
// and handed to whatever needs it. Areas join as the program grows.
struct Platform {
    explicit Platform(Environment environment)
        : env(std::move(environment))
        , registry(RegistryStore::DefaultPath(env))
        , debugOutput(DebugOutput::FromEnvironment(env))
        , instance(registry.Path())
    {
    }

    Environment env;
    std::string backendName; // "sdl" or "headless", for logs
    RegistryStore registry;
    DebugOutput debugOutput;
    std::unique_ptr<Clock> clock;
    std::unique_ptr<MessageBox> messageBox;
    std::unique_ptr<Process> process;
    // Per user and registry file, so that private test installations do not meet.
    SingleInstance instance;
    std::unique_ptr<AppWindow> window;
    std::unique_ptr<Display> display;
    std::unique_ptr<SoundDevice> sound; // uses `clock`; declared after it
    std::unique_ptr<WaveOutDevices> waveOut;
    std::unique_ptr<InputSystem> input; // uses `clock`; declared after it
    std::unique_ptr<ProgressDialog> progress; // the index-building dialog, driven by the building thread
    // Makes the session service of network play each time the program asks for one.
    net::NetServiceFactory createNetService = net::CreateUdpNetService;
};

} // namespace platform
