// Feeds arbitrary bytes as a movie through the demultiplexer into the picture decoder, with a
// small read block so that refills move the buffer under the decoder often, and decodes until the
// stream ends.

#include "video/decoder/CoefficientTables.h"
#include "video/decoder/DecoderStatus.h"
#include "video/decoder/FixedPicturePool.h"
#include "video/decoder/VideoDecoder.h"
#include "video/session/DemuxVideoInput.h"
#include "video/stream/MpegStream.h"
#include "video/tests/MemorySource.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <unistd.h>

namespace {

// The coefficient tables stay attached for the whole run, so each decoder shares them.
struct Kept {
    std::string ipcNamespace = "systemfuzz-" + std::to_string(getpid());
    video::CoefficientTables tables;
    Kept() { tables.Attach(ipcNamespace); }
};

const Kept& KeptTables()
{
    static const Kept kept;
    return kept;
}

} // namespace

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
    video::FixedPicturePool pool(5);
    video::VideoDecoder decoder(input, pool, KeptTables().ipcNamespace);
    decoder.SetMmx(data[0] & 0x80);
    decoder.ResetCounters();
    for (int call = 0; call < 10'000; ++call) {
        const std::uint32_t status = decoder.DecodePicture(nullptr);
        if (video::DecodedPicture* ready = decoder.TakeReady(); ready && ready->codingType == 3)
            pool.Return(ready);
        if (status == video::kStatusEndOfStream || status == video::kStatusTryLater)
            break;
    }
    return 0;
}
