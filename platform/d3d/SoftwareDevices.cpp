/*
 * Builds the lists that enumeration reports: three device records, each filled on either its
 * software or its hardware side, and a fixed table of texture formats.
 */
#include "platform/d3d/SoftwareDevices.h"

namespace platform {

std::vector<DeviceInfo> SoftwareDevices()
{
    DeviceInfo ramp;
    ramp.guid = kRampDeviceGuid;
    ramp.description = "Software ramp device";
    ramp.name = "Ramp Emulation";
    ramp.software.colourModel = DeviceDescription::kColourMono;
    ramp.software.zBufferBitDepth = DeviceDescription::kDepth16;

    DeviceInfo rgb;
    rgb.guid = kRgbDeviceGuid;
    rgb.description = "Software RGB device";
    rgb.name = "RGB Emulation";
    rgb.software.colourModel = DeviceDescription::kColourRgb;
    rgb.software.zBufferBitDepth = DeviceDescription::kDepth16;

    // Only the hardware description is filled; the software one keeps its defaults, the reverse of
    // the two records above.
    DeviceInfo hardware;
    hardware.guid = kHardwareDeviceGuid;
    hardware.description = "Accelerated RGB device";
    hardware.name = "Direct3D HAL";
    hardware.hardware.colourModel = DeviceDescription::kColourRgb;
    hardware.hardware.zBufferBitDepth = DeviceDescription::kDepth16;
    hardware.hardware.deviceCaps = DeviceDescription::kCapsTextureVideoMemory;

    return { ramp, rgb, hardware };
}

std::span<const TextureFormat> SoftwareTextureFormats()
{
    // Static storage keeps the returned span valid after the call, and callers need not copy the
    // table.
    static constexpr TextureFormat kFormats[] = {
        { PixelFormat::Rgb565(), TextureFormat::kRgb },
        { PixelFormat::Rgb555(), TextureFormat::kRgb },
        { PixelFormat::Palette8(), TextureFormat::kPaletteIndexed8 },
    };
    return kFormats;
}

} // namespace platform
