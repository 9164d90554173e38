#pragma once

#include <cstdint>

namespace platform {

// A window message with the Windows numbers, so that a window procedure written against them
// keeps its meaning.
struct WindowMessage {
    std::uint32_t message = 0;
    std::uint32_t wParam = 0;
    std::int64_t lParam = 0;
};

namespace wm {
inline constexpr std::uint32_t kDestroy = 0x0002;
inline constexpr std::uint32_t kClose = 0x0010;
inline constexpr std::uint32_t kQuit = 0x0012;
// wParam non-zero: the program became active; zero: it became inactive.
inline constexpr std::uint32_t kActivateApp = 0x001C;
// wParam: the virtual key.
inline constexpr std::uint32_t kKeyDown = 0x0100;
inline constexpr std::uint32_t kKeyUp = 0x0101;
} // namespace wm

// Virtual keys with the Windows numbers.
namespace vk {
inline constexpr std::uint32_t kEscape = 0x1B;
inline constexpr std::uint32_t kSpace = 0x20;
inline constexpr std::uint32_t kF1 = 0x70;
inline constexpr std::uint32_t kF12 = 0x7B;
} // namespace vk

} // namespace platform
