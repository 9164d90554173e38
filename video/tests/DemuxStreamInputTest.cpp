/*
 * Checks that video taken out of an MPEG system stream decodes to the same pictures as the bare
 * video. A bare fixture is cut into packets and mixed with audio, padding and time stamps, then
 * read back through the stream, the demultiplexer input and the decoder. The same fixture decoded
 * directly gives the expected pictures. Different read block sizes move the places where the
 * reader has to refill, and a second test cuts the stream short.
 */
#include "video/demux/DemuxStreamInput.h"

#include "MemorySource.h"
#include "StreamBuilder.h"
#include "video/api/Status.h"
#include "video/decoder/DecodedPicture.h"
#include "video/stream/MpegStream.h"
#include "video/tests/TestIpcNamespace.h"
#include "video/tools/DecodeLoop.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

using testing_support::Counting;
using testing_support::MemorySource;
using testing_support::StreamBuilder;
using Bytes = std::vector<std::uint8_t>;
using Pictures = std::vector<Bytes>;

// A failed read marks the test as failed but does not stop it, and the caller goes on with the
// bytes read so far.
Bytes Fixture(const std::string& name)
{
    Bytes bytes;
    EXPECT_TRUE(video::ReadWholeFile("tests/fixtures/decoder/" + name, bytes)) << name;
    return bytes;
}

// The visible luma and chroma of a picture.
Bytes Planes(const video::DecodedPicture& p, int width, int height)
{
    Bytes planes;
    const std::uint8_t* data = p.Data();
    const auto copy = [&](const std::uint8_t* plane, int w, int h) {
        for (int y = 0; y < h; ++y)
            planes.insert(planes.end(), plane + y * video::DecodedPicture::kStride,
                plane + y * video::DecodedPicture::kStride + w);
    };
    // Chroma sizes round up, so the 66 x 50 fixture has planes of 33 x 25. Rows are copied without
    // the rest of the stride, whose content is not part of the picture.
    const int cw = (width + 1) / 2, ch = (height + 1) / 2;
    copy(data + video::DecodedPicture::kDataAt, width, height);
    copy(data + p.chromaBase, cw, ch);
    copy(data + p.chromaBase + video::DecodedPicture::kChromaHalf, cw, ch);
    return planes;
}

// A system stream carrying `video` in packets of varying sizes (so start codes straddle packet
// ends), with audio, padding and time stamps between them.
Bytes Multiplex(const Bytes& video)
{
    StreamBuilder b;
    b.Pack().SystemHeader(1000);
    // The one-byte packet splits any four-byte start code that it falls into over several packets,
    // and 4096 puts many codes into one.
    constexpr std::size_t kSizes[] = { 700, 13, 2000, 1, 301, 4096 };
    std::size_t at = 0;
    for (int i = 0; at < video.size(); ++i) {
        // The last packet takes only what is left, so the packets together carry each byte of the
        // video once and in order.
        const std::size_t size = std::min(kSizes[i % std::size(kSizes)], video.size() - at);
        if (i % 4 == 0)
            b.Pack();
        StreamBuilder::Packet packet;
        packet.Payload(Bytes(
            video.begin() + static_cast<std::ptrdiff_t>(at), video.begin() + static_cast<std::ptrdiff_t>(at + size)));
        // Time stamps count at 90 kHz, so 3600 is 40 ms. Only every third video packet has one,
        // which makes the header length vary.
        if (i % 3 == 0)
            packet.Pts(3600 * static_cast<std::uint32_t>(i));
        b.Add(packet);
        b.Add(StreamBuilder::Packet().Id(0xC0).Payload(Counting(200 + i)).Pts(1800 * static_cast<std::uint32_t>(i)));
        // Stream 0xBE is padding; its bytes must not reach the decoder.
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

// The block size limits how much the source gives at a time. The input refers to the stream, so
// the stream has to live until decoding is done. Each picture is copied as it arrives, so the
// comparison does not depend on the decoder's buffers.
Decoded DecodeSystem(const Bytes& system, std::size_t block)
{
    Decoded out;
    std::unique_ptr<video::MpegStream> stream;
    EXPECT_EQ(video::MpegStream::Create(std::make_unique<MemorySource>(system.data(), system.size(), block), 0, stream),
        video::status::kSuccess);
    EXPECT_TRUE(stream->HasSystemLayer());
    video::DemuxStreamInput input(*stream);
    out.status = video::DecodeStream(input, testing_support::TestIpcNamespace(), true,
        [&](const video::DecodedPicture& p, int w, int h) { out.pictures.push_back(Planes(p, w, h)); });
    return out;
}

Pictures DecodeBare(const Bytes& bare)
{
    Pictures pictures;
    EXPECT_EQ(video::DecodeStream(bare, true,
                  [&](const video::DecodedPicture& p, int w, int h) { pictures.push_back(Planes(p, w, h)); }),
        0u);
    return pictures;
}

// The demultiplexed stream decodes to exactly the pictures of the bare stream, whatever the read
// block size (refills inside packets and inside start codes).
TEST(DemuxStreamInput, SystemStreamDecodesLikeTheBareStream)
{
    for (const char* name : { "ibbp_352x240.m1v", "odd_66x50.m1v" }) {
        const Bytes bare = Fixture(name);
        const Pictures expected = DecodeBare(bare);
        ASSERT_FALSE(expected.empty()) << name;
        const Bytes system = Multiplex(bare);
        // 32768 is larger than any packet here, while 97 forces several refills inside most video
        // packets.
        for (const std::size_t block : { std::size_t { 32768 }, std::size_t { 1000 }, std::size_t { 97 } }) {
            SCOPED_TRACE(testing::Message() << name << " block " << block);
            const Decoded decoded = DecodeSystem(system, block);
            EXPECT_EQ(decoded.status, 0u);
            ASSERT_EQ(decoded.pictures.size(), expected.size());
            // The plain comparison keeps a failure from printing whole pictures as bytes.
            EXPECT_TRUE(decoded.pictures == expected);
        }
    }
}

// A stream that stops inside a video packet, or loses its end code, still ends: the decoder gets
// the demultiplexer's end code and then no more data.
TEST(DemuxStreamInput, TruncatedStreamsEnd)
{
    const Bytes bare = Fixture("odd_66x50.m1v");
    const std::size_t pictures = DecodeBare(bare).size();
    const Bytes system = Multiplex(bare);
    // The cuts take off the end code, stop about halfway, and leave little more than the opening
    // headers. A short stream may give fewer pictures, even none, but the status must still be 0.
    for (const std::size_t cut : { system.size() - 4, system.size() / 2, std::size_t { 40 } }) {
        SCOPED_TRACE(cut);
        const Decoded decoded
            = DecodeSystem(Bytes(system.begin(), system.begin() + static_cast<std::ptrdiff_t>(cut)), 512);
        EXPECT_EQ(decoded.status, 0u);
        EXPECT_LE(decoded.pictures.size(), pictures);
    }
}

} // namespace
