// Feeds arbitrary bytes to the picture decoder as a bare video stream, in small chunks so that
// codes and start codes straddle chunk ends, and decodes until the stream ends.

#include "video/decoder/DecoderStatus.h"
#include "video/decoder/FixedPicturePool.h"
#include "video/decoder/MemoryStreamInput.h"
#include "video/decoder/VideoDecoder.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <unistd.h>

namespace {

// The coefficient tables stay attached for the whole run, so each decoder shares them instead of
// filling them again for every input.
struct Kept {
    std::string ipcNamespace = "decoderfuzz-" + std::to_string(getpid());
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
    if (size < 1)
        return 0;
    // The first byte picks the chunk size and the arithmetic form.
    const std::size_t chunk = 1 + (data[0] & 0x7F) * 8;
    video::MemoryStreamInput input({ data + 1, size - 1 }, chunk);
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
