#include "video/tools/DecodeLoop.h"

#include "platform/Environment.h"
#include "platform/ipc/IpcName.h"
#include "video/decoder/DecoderStatus.h"
#include "video/decoder/FixedPicturePool.h"
#include "video/decoder/MemoryStreamInput.h"
#include "video/decoder/VideoDecoder.h"

#include <fstream>
#include <iterator>

namespace video {

namespace {

// Two references, the B picture on show, the picture being decoded and one spare.
constexpr int kPoolPictures = 5;

} // namespace

std::uint32_t DecodeStream(StreamInput& input, const std::string& ipcNamespace, bool mmx, const ShowPicture& show)
{
    FixedPicturePool pool(kPoolPictures);
    VideoDecoder decoder(input, pool, ipcNamespace);
    decoder.SetMmx(mmx);
    decoder.ResetCounters();
    for (;;) {
        PictureReport report;
        const std::uint32_t status = decoder.DecodePicture(&report);
        if (DecodedPicture* ready = decoder.TakeReady()) {
            const DecoderState& s = decoder.State();
            show(*ready, s.width, s.height);
            // Complete B pictures go back to the pool from the display side.
            if (ready->codingType == DecoderState::kTypeB)
                pool.Return(ready);
        }
        if (status == kStatusEndOfStream)
            return 0;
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
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

bool IsSystemStream(std::span<const std::uint8_t> stream)
{
    return stream.size() >= 4 && stream[0] == 0 && stream[1] == 0 && stream[2] == 1 && stream[3] == 0xBA;
}

} // namespace video
