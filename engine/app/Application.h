#pragma once

#include "engine/core/Device.h"
#include "platform/input/ScanCode.h"

#include <cstdint>

namespace engine {

// The engine's application: start-up and teardown, the registry paths and data folders, the
// window's activation and close, and the main loop. It answers the class id of Device. The game
// derives its one application object from it.
class Application : public Device {
public:
    static constexpr const char* kStudio = "Tessaron Studios";
    static constexpr const char* kStudioKeyFormat = "SOFTWARE\\%s\\";
    static constexpr const char* kPublisherKeyFormat = "SOFTWARE\\%s\\%s\\";
    static constexpr const char* kVersionKey = "1.0";
    static constexpr const char* kPublisherValue = "Publisher";
    static constexpr const char* kCdRomValue = "CDROM";
    static constexpr const char* kPathValue = "PATH";
    static constexpr const char* kSetupValue = "SETUP";
    static constexpr std::size_t kMaxPublisher = 32;
    static constexpr std::size_t kMaxPath = 260;
    static constexpr const char* kInvalidInstallType = "Invalid install type";
    static constexpr const char* kNoDataTree = "The program's data were not found: there is no folder ";
    static constexpr int kDisplayWidth = 640;
    static constexpr int kDisplayHeight = 480;
    static constexpr std::uint32_t kDefaultInstallType = 4;
    static constexpr std::uint32_t kScreenShotKey = platform::dik::kF12;

    Application() = default;
    // Runs the teardown.
    ~Application() override;

    // Engine start-up: Configure, then the window. Nothing while an error is set; a data folder
    // that is not there ends the program with a box that names it.
    void Activate() override;
    // Engine teardown: leaves the lists, deactivates every item of every list on NamedListChain,
    // closes the window.
    void Deactivate() override;

    // ReadModulePath, then SetDataFolders.
    virtual void Configure();
    // InstallPath becomes the program's folder.
    virtual void ReadModulePath();
    // Reads the publisher, then the CD-ROM path, the installation path and the install type.
    // A missing key leaves the values as they are; a missing value ends the program.
    virtual void ReadRegistry();
    // Builds the data folders for InstallType; another type ends the program.
    virtual void SetDataFolders();
    // Asked when the window is closed; true lets the program end.
    virtual bool ConfirmClose();
    // Sets InstallType to its default and registers the window class; a failure goes to the
    // error word.
    virtual void RegisterWindowClass();
    // The window became active: state running, device data restored.
    virtual void Resume();
    // The window became inactive: state paused, device data released.
    virtual void Pause();
    virtual void IdleUpdate();
    // The main loop; returns on the quit message, at state quit, or at once while an error is set.
    virtual void Run();

    std::uint32_t InstallType = 0;

protected:
    // One pass of the main loop: the waiting window messages, then one frame; false when the loop
    // is to end (the quit message, or state quit).
    bool Step();

private:
    // One frame of the main loop after the messages: false when the loop is to end.
    bool Frame();
    // How long the loop may sleep after Frame before anything is due.
    std::uint32_t TimeToNextFrame() const;

    // With PLATFORM_DEBUG_FRAMES=1 (and the debug output on) every frame names its number once it
    // has read the input devices: a test that drives the window with real input waits for frames,
    // which a busy machine slows down, rather than for time.
    bool traceFrames_ = false;
    std::uint32_t framesRun_ = 0;
};

} // namespace engine
