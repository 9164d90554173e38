#pragma once

// The 3D devices and texture formats that the software device offers, as enumeration reports them.

#include "platform/draw/DisplayConfig.h"
#include "platform/draw/Surface.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace platform {

using DeviceGuid = std::array<std::uint8_t, 16>;

// Three devices, in the order enumeration lists them. All three draw with the same software
// rasteriser; they differ in what they report:
// - "ramp": a software description with the mono colour model (the device of 8-bit modes);
// - "RGB emulation": a software description with the RGB colour model;
// - "hardware": a hardware description with the RGB colour model, a 16-bit depth buffer and
//   textures in video memory.
inline constexpr DeviceGuid kRampDeviceGuid
    = { 0x5a, 0x6f, 0x72, 0x62, 0x79, 0x53, 0x6f, 0x66, 0x74, 0x77, 0x61, 0x72, 0x65, 0x33, 0x44, 0x01 };
inline constexpr DeviceGuid kRgbDeviceGuid
    = { 0x5a, 0x6f, 0x72, 0x62, 0x79, 0x53, 0x6f, 0x66, 0x74, 0x77, 0x61, 0x72, 0x65, 0x33, 0x44, 0x02 };
inline constexpr DeviceGuid kHardwareDeviceGuid
    = { 0x5a, 0x6f, 0x72, 0x62, 0x79, 0x53, 0x6f, 0x66, 0x74, 0x77, 0x61, 0x72, 0x65, 0x33, 0x44, 0x03 };

std::vector<DeviceInfo> SoftwareDevices();

// A pixel format in which textures can be made, with what kind of format it is.
struct TextureFormat {
    static constexpr std::uint32_t kAlphaPixels = 0x01;
    static constexpr std::uint32_t kAlphaOnly = 0x02;
    static constexpr std::uint32_t kPaletteIndexed4 = 0x08;
    static constexpr std::uint32_t kPaletteIndexed8 = 0x20;
    static constexpr std::uint32_t kRgb = 0x40;

    PixelFormat format;
    std::uint32_t flags = 0;
};

// RGB565 (the display's own layout, drawn fastest), RGB555 and 8-bit palettised, in that order;
// every device offers them all.
std::span<const TextureFormat> SoftwareTextureFormats();

} // namespace platform
