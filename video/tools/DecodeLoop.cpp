/*
 * Decodes a video stream picture by picture and passes each one that becomes ready to a callback,
 * until the stream ends or the decoder reports a status that stops the loop. The in-memory
 * overload only wraps its bytes as an input and calls the general one. The file reader and the
 * namespace helper serve the callers.
 */
#include "video/tools/DecodeLoop.h"

#include "platform/Environment.h"
#include "platform/fs/WholeFile.h"
#include "platform/ipc/IpcName.h"
#include "video/decoder/DecoderStatus.h"
#include "video/decoder/FixedPicturePool.h"
#include "video/decoder/MemoryStreamInput.h"
#include "video/decoder/VideoDecoder.h"

#include <limits>
#include <optional>

namespace video {

namespace {

// Two references, the B picture on show, the picture being decoded and one spare.
constexpr int kDecodePoolPictures = 5;

} // namespace

std::uint32_t DecodeStream(StreamInput& input, const std::string& ipcNamespace, bool mmx, const ShowPicture& show)
{
    FixedPicturePool pool(kDecodePoolPictures);
    VideoDecoder decoder(input, pool, ipcNamespace);
    decoder.SetMmx(mmx);
    decoder.ResetCounters();
    for (;;) {
        PictureReport report;
        const std::uint32_t status = decoder.DecodePicture(&report);
        // Taken before the status is looked at, so a picture that becomes ready in the same call
        // that reports the end is still shown.
        if (DecodedPicture* ready = decoder.TakeReady()) {
            const DecoderState& s = decoder.State();
            show(*ready, s.width, s.height);
            // Complete B pictures go back to the pool from the display side.
            if (ready->codingType == DecoderState::kTypeB)
                pool.Return(ready);
        }
        if (status == kStatusEndOfStream)
            return 0;
        // Any other status, errors included, lets the loop go on to the next picture.
        if (status == kStatusPictureTooLarge || status == kStatusTryLater)
            return status;
    }
}

std::uint32_t DecodeStream(std::span<const std::uint8_t> stream, bool mmx, const ShowPicture& show)
{
    MemoryStreamInput input(stream);
    return DecodeStream(input, ProcessIpcNamespace(), mmx, show);
}

std::string ProcessIpcNamespace()
{
    return platform::ipc::Namespace(platform::Environment::FromProcess());
}

bool ReadWholeFile(const std::string& path, std::vector<std::uint8_t>& bytes)
{
    std::optional<std::vector<std::uint8_t>> whole
        = platform::fs::ReadWholeFile(path, std::numeric_limits<std::int64_t>::max());
    if (!whole)
        return false;
    // The caller's vector is replaced only on success; a failed read leaves it as it was.
    bytes = std::move(*whole);
    return true;
}

} // namespace video
