/*
 * Walks an elementary stream from start code to start code and feeds the index the header fields
 * behind each one. Every start code found gets a fresh bit reader placed just after its code byte,
 * and the code decides which fields are taken and which hook of the index is called. Fields must
 * be taken in stream order, since the reader has no way to skip except by taking bits. The index
 * is in building mode for the whole scan, and both ways out of it switch that mode off.
 */
#include "video/index/IndexBuilder.h"

#include "video/api/Status.h"
#include "video/bitstream/PictureRate.h"
#include "video/bitstream/StartCodes.h"
#include "video/index/FrameIndex.h"
#include "video/index/IndexProgress.h"

namespace video {
namespace {

// The position of the next start code prefix 00 00 01 at or after `from`, or the stream size.
std::size_t NextStartCode(std::span<const std::uint8_t> stream, std::size_t from)
{
    // Stops while a code byte still follows the prefix, so callers may read the byte at +3. A bare
    // 00 00 01 at the very end is not reported.
    for (std::size_t at = from; at + 3 < stream.size(); ++at)
        if (stream[at] == 0 && stream[at + 1] == 0 && stream[at + 2] == 1)
            return at;
    return stream.size();
}

// Big-endian bits of the header that follows a start code; missing bytes read as 0.
class HeaderBits {
public:
    HeaderBits(std::span<const std::uint8_t> stream, std::size_t at)
        : stream_(stream)
        , bit_(at * 8)
    {
    }
    std::uint32_t Take(int count)
    {
        std::uint32_t value = 0;
        for (int n = 0; n < count; ++n, ++bit_) {
            const std::size_t byte = bit_ / 8;
            // The highest bit of a byte comes first: four bits taken from the start of 0xB3 give
            // 1011, that is 11.
            const std::uint32_t bit = byte < stream_.size() ? (stream_[byte] >> (7 - bit_ % 8)) & 1 : 0;
            value = value << 1 | bit;
        }
        return value;
    }

private:
    std::span<const std::uint8_t> stream_;
    // Counted in bits from the start of the stream, not from the header.
    std::size_t bit_;
};

} // namespace

bool IndexBuilder::Build(std::span<const std::uint8_t> stream, IndexProgress* progress)
{
    index_.SetBuilding(true);
    for (std::size_t at = NextStartCode(stream, 0); at < stream.size(); at = NextStartCode(stream, at + 4)) {
        const std::uint8_t code = stream[at + 3];
        const auto offset = static_cast<std::uint32_t>(at);
        HeaderBits bits(stream, at + 4);
        if (code == startcode::kSequenceHeader) {
            const int width = static_cast<int>(bits.Take(12));
            const int height = static_cast<int>(bits.Take(12));
            const int aspect = static_cast<int>(bits.Take(4));
            const int rate = PictureRate100(bits.Take(4));
            const std::uint32_t bitRate = bits.Take(18);
            bits.Take(1); // marker
            const std::uint32_t vbv = bits.Take(10);
            // The earlier fields sit in named variables because C++ leaves the order of argument
            // evaluation open; only one read may stay inside the call.
            index_.OnSequenceHeader(width, height, aspect, rate, bitRate, vbv, bits.Take(1) != 0);
        } else if (code == startcode::kGroupStart) {
            // The parser stops at a start code that closed a GOP and meets it again.
            if (index_.OnGopStart(offset) == status::kInvalidState)
                static_cast<void>(index_.OnGopStart(offset));
            bits.Take(1); // drop-frame flag
            const int hours = static_cast<int>(bits.Take(5));
            const int minutes = static_cast<int>(bits.Take(6));
            bits.Take(1); // marker
            const int seconds = static_cast<int>(bits.Take(6));
            const int pictures = static_cast<int>(bits.Take(6));
            // Measured from start code to start code, or to the end of the stream when none
            // follows: a GOP at 100 with the next code at 108 gives 8.
            const auto distance = static_cast<std::uint32_t>(NextStartCode(stream, at + 4) - at);
            index_.OnGop(distance, hours, minutes, seconds, pictures);
        } else if (code == startcode::kPictureStart) {
            bits.Take(10); // temporal reference
            const int type = static_cast<int>(bits.Take(3));
            index_.OnPicture(type, offset, 0);
            if (progress) {
                // Turns the count into a zero-based frame number: a count of 1 is shown as frame
                // 0.
                progress->Update(static_cast<std::int32_t>(index_.Data().pictureCount) - 1);
                if (progress->Cancelled()) {
                    // A cancelled scan skips the end-of-stream hook, and the entries made so far
                    // are not removed here.
                    index_.SetBuilding(false);
                    return false;
                }
            }
        } else if (code == startcode::kSequenceEnd) {
            static_cast<void>(index_.OnEndOfSequence(offset));
        }
    }
    index_.OnEndOfStream(static_cast<std::uint32_t>(stream.size()));
    index_.SetBuilding(false);
    return true;
}

} // namespace video
