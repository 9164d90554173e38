#pragma once

#include "video/index/FrameIndexData.h"

#include <cstdint>
#include <span>
#include <vector>

// The index file: 28 (the size of the fixed fields), the first time code, the flags word, the
// 16-bit value list, the picture count, the sequence count and the movie name, then each sequence
// record with its picture and GOP tables. Little-endian throughout.
namespace video {

inline constexpr std::uint32_t kIndexFixedSize = 28;

enum class IndexReadResult {
    Ok, // every record read and valid
    Damaged, // the fixed fields read, but a sequence record is missing or inconsistent
    BadHeader, // the first value is not 28
    Short, // the fixed fields or the value list run past the end
};

// Reads an index from its bytes. Every count is checked against the bytes left and every GOP entry
// against its picture table, so nothing read can send a later query outside a table.
[[nodiscard]] IndexReadResult ReadFrameIndex(std::span<const std::uint8_t> bytes, FrameIndexData& data);

// The bytes of an index; the mirror of ReadFrameIndex.
std::vector<std::uint8_t> WriteFrameIndex(const FrameIndexData& data);

} // namespace video
