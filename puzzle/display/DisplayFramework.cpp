/*
 * Chooses a driver and device from a list in memory, builds a 16-bit back buffer with a 3D device
 * on it, and hands finished frames to a callback. Enumerate has to succeed before Initialise,
 * because the selection reads as null until then. The count of shown frames, restarted by a
 * successful Initialise, also decides when a full-screen display is reported as taken.
 */
#include "puzzle/display/DisplayFramework.h"

#include "puzzle/display/DisplayError.h"

namespace puzzle {

std::vector<DisplayDriver> DisplayFramework::SoftwareDrivers()
{
    DisplayDriver driver;
    driver.name = "Software rasterizer";
    DisplayDevice hardware;
    hardware.name = "Hardware-described RGB device";
    hardware.guid = platform::kHardwareDeviceGuid;
    hardware.hardware = true;
    DisplayDevice emulation;
    emulation.name = "RGB Emulation";
    emulation.guid = platform::kRgbDeviceGuid;
    driver.devices = { hardware, emulation };
    return { driver };
}

DisplayFramework::DisplayFramework(std::vector<DisplayDriver> drivers)
    : drivers_(std::move(drivers))
{
}

std::uint32_t DisplayFramework::Enumerate()
{
    enumerated_ = false;
    for (const auto& driver : drivers_)
        if (!driver.devices.empty())
            enumerated_ = true;
    if (!enumerated_)
        return displayerror::kNoCompatibleDevices;
    SelectDefaultDriver(false);
    return displayerror::kOk;
}

void DisplayFramework::SelectDefaultDriver(bool softwareOnly)
{
    for (std::size_t d = 0; d < drivers_.size(); ++d) {
        const auto& devices = drivers_[d].devices;
        // Both kinds are tried within one driver before the next is looked at, so an emulation
        // device of driver 0 wins over a hardware device of driver 1. With SoftwareDrivers this
        // picks device 0, or device 1 for softwareOnly. Without a match the earlier selection
        // stays.
        for (bool wantHardware : { true, false }) {
            if (wantHardware && softwareOnly)
                continue;
            for (std::size_t v = 0; v < devices.size(); ++v)
                if (devices[v].hardware == wantHardware) {
                    driver_ = d;
                    deviceIndex_ = v;
                    return;
                }
        }
    }
}

DisplayDriver* DisplayFramework::SelectedDriver()
{
    return enumerated_ && driver_ < drivers_.size() ? &drivers_[driver_] : nullptr;
}

DisplayDevice* DisplayFramework::SelectedDevice()
{
    DisplayDriver* driver = SelectedDriver();
    return driver && deviceIndex_ < driver->devices.size() ? &driver->devices[deviceIndex_] : nullptr;
}

void DisplayFramework::Select(std::size_t driver, std::size_t device)
{
    // A pair out of range is ignored. A valid one leaves the present 3D device alone and counts
    // from the next Initialise.
    if (driver < drivers_.size() && device < drivers_[driver].devices.size()) {
        driver_ = driver;
        deviceIndex_ = device;
    }
}

std::uint32_t DisplayFramework::Initialise(
    std::uint32_t windowWidth, std::uint32_t windowHeight, const DisplayMode* mode, std::uint32_t flags)
{
    // The old device goes first, so a failure further down leaves neither a device nor a back
    // buffer.
    Destroy();
    const DisplayDevice* device = SelectedDevice();
    if (!device)
        return displayerror::kNo3DDevice;
    if (device->failure != 0)
        return device->failure;
    fullScreen_ = (flags & kFullScreen) != 0;
    if (fullScreen_ && !mode)
        return displayerror::kBadDisplayMode;
    const std::uint32_t width = fullScreen_ ? mode->width : windowWidth;
    const std::uint32_t height = fullScreen_ ? mode->height : windowHeight;
    if (width == 0 || height == 0 || width > 4096 || height > 4096)
        return displayerror::kBadDisplayMode;
    renderer_ = std::make_unique<platform::Renderer3D>();
    backBuffer_ = std::make_shared<platform::MemorySurface>(width, height, platform::PixelFormat::Rgb565());
    const std::uint32_t result = renderer_->CreateDevice(device->guid, backBuffer_, device_);
    if (result != platform::result3d::kOk) {
        Destroy();
        return displayerror::kNo3DDevice;
    }
    framesShown_ = 0;
    return displayerror::kOk;
}

void DisplayFramework::Destroy()
{
    // Released in the reverse order of creation, the device before the buffer it was made on.
    device_.reset();
    backBuffer_.reset();
    renderer_.reset();
}

std::uint32_t DisplayFramework::ShowFrame()
{
    if (!backBuffer_)
        return displayerror::kNoBackBuffer;
    if (backBuffer_->IsLost())
        return displayerror::kSurfaceLost;
    ++framesShown_;
    if (presenter_)
        presenter_(*backBuffer_, fullScreen_);
    return displayerror::kOk;
}

std::uint32_t DisplayFramework::RestoreSurfaces()
{
    return backBuffer_ ? backBuffer_->Restore() : displayerror::kNoBackBuffer;
}

void DisplayFramework::Move(std::int16_t x, std::int16_t y)
{
    position_ = { x, y };
}

void DisplayFramework::FreeLists()
{
    // drivers_ keeps its entries; the selection just reads as null until Enumerate runs again,
    // which also goes back to the default device.
    enumerated_ = false;
}

bool DisplayFramework::CooperativeLevelOk() const
{
    const auto& driver = drivers_[driver_];
    // With loseDisplayAfterFrames at 3 the answer is true after 0, 1 and 2 frames and false from
    // the third on.
    return !fullScreen_ || driver.loseDisplayAfterFrames == 0 || framesShown_ < driver.loseDisplayAfterFrames;
}

} // namespace puzzle
