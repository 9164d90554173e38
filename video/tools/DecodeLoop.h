#pragma once

#include "video/decoder/DecodedPicture.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace video {

class StreamInput;

// Decodes everything `input` gives and hands every picture to `show` in display order, as the
// player's display side would. The coefficient tables are shared in `ipcNamespace`. Answers 0, or
// the decoder status that stopped it.
using ShowPicture = std::function<void(const DecodedPicture& picture, int width, int height)>;
std::uint32_t DecodeStream(StreamInput& input, const std::string& ipcNamespace, bool mmx, const ShowPicture& show);
// The same for a whole bare video stream in memory, sharing the tables in ProcessIpcNamespace().
std::uint32_t DecodeStream(std::span<const std::uint8_t> stream, bool mmx, const ShowPicture& show);

// The IPC namespace that the process environment names (PLATFORM_IPC_NAMESPACE, else the user's).
std::string ProcessIpcNamespace();

// Reads a whole file; false when it cannot be read (missing, a folder, a read error).
bool ReadWholeFile(const std::string& path, std::vector<std::uint8_t>& bytes);

} // namespace video
