// Feeds arbitrary bytes as a movie through the demultiplexer into the picture decoder, with a
// small read block so that refills move the buffer under the decoder often, and decodes until the
// stream ends.

#include "video/fuzz/FuzzDecoding.h"
#include "video/session/DemuxVideoInput.h"
#include "video/stream/MpegStream.h"
#include "video/tests/MemorySource.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The first byte picks the block size and the arithmetic form.
    if (size < 1)
        return 0;
    const std::size_t block = 16 + (data[0] & 0x7F) * 32;
    std::unique_ptr<video::MpegStream> stream;
    if (video::MpegStream::Create(std::make_unique<testing_support::MemorySource>(data + 1, size - 1, block), 0, stream)
            != 0
        || stream->GetKind() == video::MpegStream::Kind::Unrecognised)
        return 0;
    video::DemuxVideoInput input(*stream);
    fuzzing::DecodeAll(input, data[0] & 0x80);
    return 0;
}
