#pragma once

namespace video {

// The library's settings key under HKEY_LOCAL_MACHINE.
inline constexpr const char* kProductKey = "SOFTWARE\\Cordavine Interactive\\Quillstone PRO\\2.0";

} // namespace video
