#include "platform/draw/DisplayConfig.h"

namespace platform {

namespace {
constexpr const char* kDriverDescription = "Software display driver";
constexpr const char* kDriverName = "display";
constexpr const char* kDeviceDescription = "Software 3D device";
constexpr const char* kDeviceName = "Software Rasteriser";
constexpr std::array<std::uint8_t, 16> kDeviceGuid
    = { 0x5a, 0x6f, 0x72, 0x62, 0x79, 0x53, 0x6f, 0x66, 0x74, 0x77, 0x61, 0x72, 0x65, 0x33, 0x44, 0x01 };
} // namespace

DisplayConfig DisplayConfig::ThisMachine()
{
    DisplayConfig config;
    DriverInfo driver;
    driver.primary = true;
    driver.description = kDriverDescription;
    driver.name = kDriverName;
    config.drivers.push_back(driver);

    DeviceInfo device;
    device.guid = kDeviceGuid;
    device.description = kDeviceDescription;
    device.name = kDeviceName;
    device.software.colourModel = DeviceDescription::kColourMono;
    device.software.zBufferBitDepth = DeviceDescription::kDepth16;
    config.devices.push_back(device);

    config.modes = { { 640, 480, 16 }, { 640, 480, 8 }, { 320, 200, 16 }, { 320, 200, 8 } };
    config.desktop = { 640, 480, 16 };
    return config;
}

} // namespace platform
