// Feeds arbitrary bytes through stream opening and the demultiplexer: every run handed out must
// lie inside the read buffer, and the walk must end.

#include "video/demux/Demux.h"
#include "video/demux/DemuxListener.h"
#include "video/stream/InputSource.h"
#include "video/stream/MpegStream.h"
#include "video/tests/MemorySource.h"

#include <cstdlib>

namespace {

class Touch final : public video::DemuxListener {
public:
    void FeedAudio(std::span<const std::uint8_t> payload, std::uint32_t) override
    {
        for (const std::uint8_t byte : payload)
            sum += byte;
    }
    void AttemptToDisplay() override { }
    unsigned sum = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The first byte picks a small block size, so refills happen often.
    const std::size_t block = size > 0 ? 16 + data[0] % 64 * 16 : 1024;
    std::unique_ptr<video::MpegStream> stream;
    if (video::MpegStream::Create(std::make_unique<testing_support::MemorySource>(data, size, block), 0, stream) != 0)
        return 0;
    if (stream->GetKind() == video::MpegStream::Kind::Unrecognised)
        return 0;
    Touch touch;
    stream->listener = &touch;
    for (int i = 0; i < 4096; ++i) {
        const video::PayloadDescriptor* run = nullptr;
        if (video::Demux::FetchVideo(*stream, &run) != 0)
            break;
        const std::uint8_t* first = stream->BufferStart();
        const bool inside = run->start >= first && run->start + run->length <= stream->dataEnd;
        if (!inside)
            std::abort();
        for (std::uint32_t k = 0; k < run->length; ++k)
            touch.sum += run->start[k];
        if (stream->bufferEndPosition >= size && run->length == 4 && run->start[3] == 0xB9)
            break;
    }
    return 0;
}
