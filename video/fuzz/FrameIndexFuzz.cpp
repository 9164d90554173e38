// Reads arbitrary bytes twice: as an aggregate archive whose sub-files are read through its
// handles, and as an index stored in an aggregate, over which every query then runs.
#include "video/aggregate/AggregateFile.h"
#include "video/index/ByteSink.h"
#include "video/index/FrameIndex.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Opening with "wb" empties an existing file, so the second write of a run leaves nothing of the
// first. If the open fails, nothing is written and nothing is reported.
void WriteFile(const std::string& path, const std::uint8_t* data, std::size_t size)
{
    if (std::FILE* file = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, file);
        std::fclose(file);
    }
}

void ReadAsAggregate(const std::string& path)
{
    video::AggregateFile* aggregate = video::AggFileInit(path, 2);
    for (int n = 0; aggregate && n < 4; ++n) {
        video::AggregateHandle* handle = video::AggFileOpen(aggregate, n);
        std::uint8_t buffer[512];
        // Reads until the call gives 0 or less. The handle is closed before the next number is
        // opened, so only one is in use at a time.
        while (handle && video::AggFileRead(handle, buffer, sizeof buffer) > 0) { }
        video::AggFileClose(handle);
    }
    video::AggFileTerm(aggregate);
}

// An archive holding the bytes as its one sub-file.
std::vector<std::uint8_t> Wrap(const std::uint8_t* data, std::size_t size)
{
    video::ByteSink sink;
    sink.U32(video::kAggregateVersion);
    // Zeros fill the header between the version in its first four bytes and the sub-file count in
    // its last four.
    for (std::size_t n = 4; n < video::kAggregateHeaderSize - 4; ++n)
        sink.U8(0);
    sink.U32(1);
    // The data starts right after the header and the single descriptor.
    sink.U32(video::kAggregateHeaderSize + video::kAggregateDescriptorSize);
    sink.U32(static_cast<std::uint32_t>(size));
    // Offset and size have taken eight bytes of the descriptor; zeros make up the rest.
    for (std::size_t n = 8; n < video::kAggregateDescriptorSize; ++n)
        sink.U8(0);
    std::vector<std::uint8_t> bytes = sink.Bytes();
    bytes.insert(bytes.end(), data, data + size);
    return bytes;
}

void QueryIndex(const std::string& path)
{
    video::FrameIndex index;
    // The movie name is only stored. The hooks are not called here, so changed_ stays false and
    // the destructor writes no index.
    if (index.InitFromAggregate("movie.mpg", path) != 0 || index.LoadFromAggregate(0) != 0)
        return;
    const int count = index.Data().sequences.empty() ? 0 : static_cast<int>(index.Data().sequences[0].pictures.size());
    std::vector<video::ReadPlanItem> plan;
    // The cap bounds the work for one input, as each PlanRead may walk much of the table.
    for (int n = 0; n < count && n < 64; ++n) {
        video::PictureCursor cursor;
        video::GopAnswer gop;
        if (index.GetPicture(n, cursor) != 0)
            continue;
        if (index.FindGop(n, gop) == 0)
            static_cast<void>(index.GopStartOffset(gop));
        static_cast<void>(index.PictureLength(cursor, true));
        static_cast<void>(index.PlanRead(plan, true, cursor));
    }
    static_cast<void>(index.LastInStream());
    static_cast<void>(index.LastGopPictures());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The process id keeps fuzzers running side by side from overwriting each other's file.
    const std::string path = "/tmp/fuzz_frame_index_" + std::to_string(::getpid()) + ".agg";
    WriteFile(path, data, size);
    ReadAsAggregate(path);
    const std::vector<std::uint8_t> wrapped = Wrap(data, size);
    WriteFile(path, wrapped.data(), wrapped.size());
    QueryIndex(path);
    std::remove(path.c_str());
    return 0;
}
