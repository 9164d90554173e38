#pragma once

namespace video {

// The library's settings live under this HKEY_LOCAL_MACHINE key.
inline constexpr char kProductKey[] = "SOFTWARE\\Cordavine Interactive\\Quillstone PRO\\2.0\\";

} // namespace video
