#pragma once

#include <cstdint>
#include <string>

namespace puzzle {

// Result codes of the display framework, with those of the 3D device and system it passes on.
namespace displayerror {
inline constexpr std::uint32_t kOk = 0;
inline constexpr std::uint32_t kGenericFailure = 0x80004005;
inline constexpr std::uint32_t kOutOfMemory = 0x8007000E;
inline constexpr std::uint32_t kOldDirectX = 0x81000001;
inline constexpr std::uint32_t kNoCompatibleDevices = 0x81000002;
inline constexpr std::uint32_t kNoCompatible3DDevices = 0x81000003;
inline constexpr std::uint32_t kInitialization = 0x82000000;
inline constexpr std::uint32_t kNoDirectDraw = 0x82000001;
inline constexpr std::uint32_t kCooperativeLevel = 0x82000002;
inline constexpr std::uint32_t kNoDirect3D = 0x82000003;
inline constexpr std::uint32_t kNo3DDevice = 0x82000004;
inline constexpr std::uint32_t kNoZBuffer = 0x82000005;
inline constexpr std::uint32_t kNoViewport = 0x82000006;
inline constexpr std::uint32_t kNoPrimary = 0x82000007;
inline constexpr std::uint32_t kNoClipper = 0x82000008;
inline constexpr std::uint32_t kBadDisplayMode = 0x82000009;
inline constexpr std::uint32_t kNoBackBuffer = 0x8200000A;
inline constexpr std::uint32_t kNonZeroRefCount = 0x8200000B;
inline constexpr std::uint32_t kNoRenderTarget = 0x8200000C;
inline constexpr std::uint32_t kNeeds16BitDesktop = 0x8200000D;
inline constexpr std::uint32_t kNoVideoMemory = 0x8876017C;
inline constexpr std::uint32_t kSurfaceLost = 0x887601C2;
} // namespace displayerror

// How a display error is reported: fatal (the program ends) or a fall-back to the software device.
enum class ErrorKind { Fatal = 1, FallingBackToSoftware = 2 };

// The message for a code ("Application error" for any code not in the table), with
// "\nSwitching to software rasterizer." added for a fall-back.
std::string DisplayErrorMessage(std::uint32_t code, ErrorKind kind);

} // namespace puzzle
