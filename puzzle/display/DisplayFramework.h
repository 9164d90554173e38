#pragma once

#include "platform/d3d/Device3D.h"
#include "platform/d3d/Renderer3D.h"
#include "platform/draw/Surface.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace puzzle {

struct DisplayMode {
    std::uint32_t width = 640;
    std::uint32_t height = 480;
    friend bool operator==(const DisplayMode&, const DisplayMode&) = default;
};

struct DisplayDevice {
    std::string name;
    platform::DeviceGuid guid {};
    bool hardware = false;
    // What the user chose for it in the driver dialog.
    bool windowed = true;
    DisplayMode mode;
    // Makes initialisation on this device fail with the code (0: it does not fail): for drivers
    // that stand in for hardware that refuses, in tests.
    std::uint32_t failure = 0;
};

struct DisplayDriver {
    static constexpr std::uint32_t kCanRenderWindowed = 0x00080000;
    std::string name;
    std::uint32_t caps2 = kCanRenderWindowed;
    std::vector<DisplayDevice> devices;
    // Its full-screen display is taken by another program after this many frames (0: never).
    int loseDisplayAfterFrames = 0;
};

// The display of the puzzle's view: its drivers and devices, the back buffer and 3D device made on
// a window or for full screen, and the frames shown. All drawing is the software 3D device's; full
// screen is a borderless window of the mode's size, so no real mode changes happen. Frames are
// shown by handing the back buffer to the presenter the window sets.
class DisplayFramework {
public:
    static constexpr std::uint32_t kFullScreen = 1;
    static constexpr std::uint32_t kBackBuffer = 2;
    static constexpr std::uint32_t kZBuffer = 4;

    using Presenter = std::function<void(const platform::MemorySurface& frame, bool fullScreen)>;

    // The one driver of this system: the software rasteriser, which renders in a window and full
    // screen, with a hardware-described and an emulation device.
    static std::vector<DisplayDriver> SoftwareDrivers();

    explicit DisplayFramework(std::vector<DisplayDriver> drivers = SoftwareDrivers());

    // Lists drivers, devices and modes; an error when there is no driver with a device.
    std::uint32_t Enumerate();
    // The first driver's first hardware device (or first device); only software devices when asked.
    void SelectDefaultDriver(bool softwareOnly);
    DisplayDriver* SelectedDriver();
    DisplayDevice* SelectedDevice();
    std::vector<DisplayDriver>& Drivers() { return drivers_; }
    void Select(std::size_t driver, std::size_t device);

    // Makes the back buffer (the window's client size, or the mode in full screen) and the 3D
    // device on it. kBadDisplayMode for a zero size or no mode in full screen.
    std::uint32_t Initialise(
        std::uint32_t windowWidth, std::uint32_t windowHeight, const DisplayMode* mode, std::uint32_t flags);
    void Destroy();
    // Hands the back buffer to the presenter; kSurfaceLost when the surfaces were lost.
    std::uint32_t ShowFrame();
    std::uint32_t RestoreSurfaces();
    // The window's client area moved to (x, y) on the screen.
    void Move(std::int16_t x, std::int16_t y);
    void FreeLists();
    // False once another program has taken the full-screen display.
    bool CooperativeLevelOk() const;

    void SetPresenter(Presenter presenter) { presenter_ = std::move(presenter); }
    platform::Device3D* Device() const { return device_.get(); }
    const std::shared_ptr<platform::MemorySurface>& BackBuffer() const { return backBuffer_; }
    std::pair<std::int16_t, std::int16_t> ScreenPosition() const { return position_; }

private:
    std::vector<DisplayDriver> drivers_;
    std::size_t driver_ = 0;
    std::size_t deviceIndex_ = 0;
    bool enumerated_ = false;
    std::unique_ptr<platform::Renderer3D> renderer_;
    std::shared_ptr<platform::MemorySurface> backBuffer_;
    std::unique_ptr<platform::Device3D> device_;
    bool fullScreen_ = false;
    int framesShown_ = 0;
    std::pair<std::int16_t, std::int16_t> position_ { 0, 0 };
    Presenter presenter_;
};

} // namespace puzzle
