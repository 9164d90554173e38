#pragma once

#include "platform/Environment.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// A display driver as enumeration reports it.
struct DriverInfo {
    static constexpr std::uint32_t kCaps3D = 0x00000001; // 3D acceleration in hardware

    std::array<std::uint8_t, 16> guid {};
    bool primary = false; // the primary display driver has no GUID of its own
    std::string description;
    std::string name;
    std::uint32_t caps = 0;
};

// What a 3D device can do, in the hardware or in the software description of a device.
struct DeviceDescription {
    static constexpr std::uint32_t kColourMono = 1;
    static constexpr std::uint32_t kColourRgb = 2;
    static constexpr std::uint32_t kCapsTextureVideoMemory = 0x00000200;
    static constexpr std::uint32_t kCapsTextureNonLocalVideoMemory = 0x00001000;
    static constexpr std::uint32_t kDepth16 = 0x00000400; // z-buffer bit depth flag for 16 bits

    std::uint32_t colourModel = 0; // 0: the description does not apply
    std::uint32_t deviceCaps = 0;
    std::uint32_t zBufferBitDepth = 0;
};

// A 3D device as enumeration reports it.
struct DeviceInfo {
    std::array<std::uint8_t, 16> guid {};
    std::string description;
    std::string name;
    DeviceDescription hardware;
    DeviceDescription software;
};

struct DisplayMode {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t bitsPerPixel = 0;
    friend bool operator==(const DisplayMode&, const DisplayMode&) = default;
};

// What the display offers: drivers, 3D devices, full-screen modes and the desktop (the mode of a
// windowed program). Tests inject their own lists; ThisMachine is what the program reports.
struct DisplayConfig {
    std::vector<DriverInfo> drivers;
    std::vector<DeviceInfo> devices;
    std::vector<DisplayMode> modes;
    DisplayMode desktop;

    // One display driver that reports 3D, and the three kinds of the software 3D device (ramp,
    // RGB emulation and the "hardware" RGB device with a 16-bit depth buffer), so that every render
    // mode finds its device and draws through the software device. Modes: 640x480 and 320x200 at
    // 8 and 16 bits; the desktop is 640x480 at 16 bits.
    static DisplayConfig ThisMachine();

    // ThisMachine, with the full-screen modes narrowed to those listed in PLATFORM_DISPLAY_MODES
    // when it is set (as a card without some modes would offer): "640x480x16,640x480x8".
    // An unreadable list is reported on stderr and ignored.
    static DisplayConfig FromEnvironment(const Environment& env);
};

// Reads a comma-separated list of WIDTHxHEIGHTxBITS modes; none when any entry is malformed.
std::optional<std::vector<DisplayMode>> ParseDisplayModes(std::string_view text);

} // namespace platform
