#pragma once

#include "video/aggregate/AggregateFile.h"
#include "video/index/ByteSink.h"

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace video::test {

// One sub-file of an aggregate made by the tests: its bytes inside the archive, or, in
// separate-files mode, the path its descriptor names.
struct AggregateEntry {
    std::vector<std::uint8_t> data;
    std::string path;
};

// The bytes of an aggregate archive: header, descriptors, then the sub-files' data in order.
inline std::vector<std::uint8_t> BuildAggregate(
    const std::vector<AggregateEntry>& entries, bool separateFiles = false, std::uint32_t version = kAggregateVersion)
{
    ByteSink sink;
    sink.U32(version);
    for (int n = 0; n < 256; ++n)
        sink.U8(0);
    sink.U32(separateFiles ? 1 : 0);
    sink.U32(0);
    sink.U32(static_cast<std::uint32_t>(entries.size()));
    std::uint32_t offset = static_cast<std::uint32_t>(kAggregateHeaderSize + entries.size() * kAggregateDescriptorSize);
    for (const AggregateEntry& entry : entries) {
        sink.U32(offset);
        sink.U32(static_cast<std::uint32_t>(entry.data.size()));
        sink.U32(0);
        sink.U32(0);
        std::string path = entry.path;
        path.resize(kAggregatePathSize, '\0');
        sink.Text(path);
        sink.U32(0);
        offset += static_cast<std::uint32_t>(entry.data.size());
    }
    std::vector<std::uint8_t> bytes = sink.Bytes();
    for (const AggregateEntry& entry : entries)
        bytes.insert(bytes.end(), entry.data.begin(), entry.data.end());
    return bytes;
}

inline void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

} // namespace video::test
