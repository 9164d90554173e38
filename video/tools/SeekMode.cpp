/*
 * Seeks with a SeekDecoder, decodes one more picture and checks that its number is the one asked
 * for.
 */
#include "video/tools/SeekMode.h"

#include "platform/progress/headless/HeadlessProgressDialog.h"
#include "video/api/Status.h"
#include "video/decoder/DecoderStatus.h"
#include "video/tools/SeekDecoder.h"

namespace video {

std::int32_t DecodePictureAt(std::span<const std::uint8_t> stream, const std::string& moviePath, std::int32_t frame,
    bool mmx, const ShowPicture& show, std::int32_t& last)
{
    // Declared before the decoder, so it outlives the decoder that holds its address.
    platform::headless::HeadlessProgressDialog dialog;
    SeekDecoder decoder(stream, moviePath, &dialog, nullptr);
    decoder.SetMmx(mmx);
    if (const std::int32_t opened = decoder.Open(); opened != status::kSuccess)
        return opened;
    const std::int32_t sought = decoder.Seek(frame);
    if (sought < 0)
        return sought;
    const DecodedPicture* shown = nullptr;
    const std::uint32_t stepped = decoder.Next(shown);
    // Without a picture, the decoder's own status is the answer.
    if (!shown)
        return static_cast<std::int32_t>(stepped);
    if (sought == status::kSeekPastEnd) {
        last = shown->frameNumber;
        return sought;
    }
    const DecoderState& state = decoder.Decoder().State();
    show(*shown, state.width, state.height);
    // The picture has been shown by now even if its number is wrong: asking for 100 and getting 99
    // shows 99 and answers kInvalidState.
    return shown->frameNumber == frame ? status::kSuccess : status::kInvalidState;
}

} // namespace video
