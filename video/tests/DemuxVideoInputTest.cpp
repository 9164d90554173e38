#include "video/session/DemuxVideoInput.h"

#include "MemorySource.h"
#include "StreamBuilder.h"
#include "video/api/Status.h"
#include "video/decoder/DecodedPicture.h"
#include "video/decoder/DecoderStatus.h"
#include "video/decoder/FixedPicturePool.h"
#include "video/decoder/VideoDecoder.h"
#include "video/stream/MpegStream.h"
#include "video/tests/DecoderFixtures.h"
#include "video/tests/TestIpcNamespace.h"
#include "video/tools/DecodeLoop.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

using testing_support::Counting;
using testing_support::MemorySource;
using testing_support::StreamBuilder;
using video::test::DecoderFixture;
using video::test::PicturePlanes;
using Bytes = std::vector<std::uint8_t>;
using Pictures = std::vector<Bytes>;

// The visible luma and chroma of a picture.
// A system stream carrying `video` in packets of varying sizes (so start codes straddle packet
// ends), with audio, padding and time stamps between them.
Bytes Multiplex(const Bytes& video)
{
    StreamBuilder b;
    b.Pack().SystemHeader(1000);
    constexpr std::size_t kSizes[] = { 700, 13, 2000, 1, 301, 4096 };
    std::size_t at = 0;
    for (int i = 0; at < video.size(); ++i) {
        const std::size_t size = std::min(kSizes[i % std::size(kSizes)], video.size() - at);
        if (i % 4 == 0)
            b.Pack();
        StreamBuilder::Packet packet;
        packet.Payload(Bytes(
            video.begin() + static_cast<std::ptrdiff_t>(at), video.begin() + static_cast<std::ptrdiff_t>(at + size)));
        if (i % 3 == 0)
            packet.Pts(3600 * static_cast<std::uint32_t>(i));
        b.Add(packet);
        b.Add(StreamBuilder::Packet().Id(0xC0).Payload(Counting(200 + i)).Pts(1800 * static_cast<std::uint32_t>(i)));
        if (i % 5 == 0)
            b.Add(StreamBuilder::Packet().Id(0xBE).Payload(Bytes(64, 0xFF)));
        at += size;
    }
    return b.End().data;
}

struct Decoded {
    std::uint32_t status = 0;
    Pictures pictures;
};

std::unique_ptr<video::MpegStream> OpenSystem(const Bytes& system, std::size_t block)
{
    std::unique_ptr<video::MpegStream> stream;
    EXPECT_EQ(video::MpegStream::Create(std::make_unique<MemorySource>(system.data(), system.size(), block), 0, stream),
        video::status::kSuccess);
    EXPECT_TRUE(stream->HasSystemLayer());
    return stream;
}

Decoded DecodeSystem(const Bytes& system, std::size_t block)
{
    Decoded out;
    const std::unique_ptr<video::MpegStream> stream = OpenSystem(system, block);
    video::DemuxVideoInput input(*stream);
    out.status = video::DecodeStream(input, testing_support::TestIpcNamespace(), true,
        [&](const video::DecodedPicture& p, int w, int h) { out.pictures.push_back(PicturePlanes(p, w, h)); });
    return out;
}

Pictures DecodeBare(const Bytes& bare)
{
    Pictures pictures;
    EXPECT_EQ(video::DecodeStream(bare, true,
                  [&](const video::DecodedPicture& p, int w, int h) { pictures.push_back(PicturePlanes(p, w, h)); }),
        0u);
    return pictures;
}

// The demultiplexed stream decodes to exactly the pictures of the bare stream, whatever the read
// block size (refills inside packets and inside start codes).
TEST(DemuxVideoInput, SystemStreamDecodesLikeTheBareStream)
{
    for (const char* name : { "ibbp_352x240.m1v", "odd_66x50.m1v" }) {
        const Bytes bare = DecoderFixture(name);
        const Pictures expected = DecodeBare(bare);
        ASSERT_FALSE(expected.empty()) << name;
        const Bytes system = Multiplex(bare);
        for (const std::size_t block : { std::size_t { 32768 }, std::size_t { 1000 }, std::size_t { 97 } }) {
            SCOPED_TRACE(testing::Message() << name << " block " << block);
            const Decoded decoded = DecodeSystem(system, block);
            EXPECT_EQ(decoded.status, 0u);
            ASSERT_EQ(decoded.pictures.size(), expected.size());
            EXPECT_TRUE(decoded.pictures == expected);
        }
    }
}

// A stream that stops inside a video packet, or loses its end code, still ends: the decoder gets
// the demultiplexer's end code and then no more data.
TEST(DemuxVideoInput, TruncatedStreamsEnd)
{
    const Bytes bare = DecoderFixture("odd_66x50.m1v");
    const std::size_t pictures = DecodeBare(bare).size();
    const Bytes system = Multiplex(bare);
    for (const std::size_t cut : { system.size() - 4, system.size() / 2, std::size_t { 40 } }) {
        SCOPED_TRACE(cut);
        const Decoded decoded
            = DecodeSystem(Bytes(system.begin(), system.begin() + static_cast<std::ptrdiff_t>(cut)), 512);
        EXPECT_EQ(decoded.status, 0u);
        EXPECT_LE(decoded.pictures.size(), pictures);
    }
}

// The demultiplexer writes its end code again at every fetch after the source's end; the input
// hands it over once and then reports that no more data comes.
TEST(DemuxVideoInput, HandsTheSourceEndOverOnce)
{
    const Bytes system = Multiplex(DecoderFixture("odd_66x50.m1v"));
    const std::unique_ptr<video::MpegStream> stream = OpenSystem(system, 512);
    video::DemuxVideoInput input(*stream);
    video::BitReader reader;
    std::uint32_t offset = 0;
    std::size_t bytes = 0;
    Bytes last;
    for (std::size_t count; (count = input.Fetch(reader, offset)) > 0 && bytes < system.size() * 2;) {
        bytes += count;
        last.assign(reader.current, reader.current + count);
    }
    EXPECT_EQ(last, (Bytes { 0x00, 0x00, 0x01, 0xB9 }));
    EXPECT_EQ(input.Fetch(reader, offset), 0u);
}

// With end codes passed over, the decoder reads on after the system end code and ends only when
// the input runs dry, with every picture shown.
TEST(DemuxVideoInput, PassingOverEndCodesStillEnds)
{
    const Bytes bare = DecoderFixture("odd_66x50.m1v");
    const std::size_t expected = DecodeBare(bare).size();
    const Bytes system = Multiplex(bare);
    const std::unique_ptr<video::MpegStream> stream = OpenSystem(system, 512);
    video::DemuxVideoInput input(*stream);
    video::FixedPicturePool pool(5);
    video::VideoDecoder decoder(input, pool, testing_support::TestIpcNamespace());
    decoder.SetOptions(video::DecoderState::kPassEndCodes);
    decoder.ResetCounters();
    std::size_t shown = 0;
    std::uint32_t status = 0;
    for (int call = 0; call < 1000 && status != video::kStatusEndOfStream; ++call) {
        status = decoder.DecodePicture(nullptr);
        if (video::DecodedPicture* ready = decoder.TakeReady()) {
            ++shown;
            if (ready->codingType == video::DecoderState::kTypeB)
                pool.Return(ready);
        }
    }
    EXPECT_EQ(status, video::kStatusEndOfStream);
    EXPECT_EQ(shown, expected);
}

} // namespace
