/*
 * Builds small MPEG system streams in memory, pulls video out of them with Demux::FetchVideo and
 * compares the result with the payloads that went in. Open puts a stream over a byte array and
 * attaches the recorder; Fetch then copies one video run, and FetchAll repeats that until the end
 * code arrives. Audio has no call of its own: it reaches the recorder while video is being
 * fetched, so audio checks have to come after the fetches. The block size given to Open sets how
 * often the read buffer is refilled, which is how the tests place refills inside headers and
 * payloads.
 */
#include "video/demux/Demux.h"

#include "MemorySource.h"
#include "StreamBuilder.h"
#include "video/api/SessionHandle.h"
#include "video/api/Status.h"
#include "video/demux/DemuxListener.h"
#include "video/demux/StartCode.h"
#include "video/stream/MpegStream.h"

#include <gtest/gtest.h>

namespace {

using testing_support::Counting;
using testing_support::MemorySource;
using testing_support::StreamBuilder;
using video::Demux;
using video::MpegStream;
using video::PayloadDescriptor;
using Bytes = std::vector<std::uint8_t>;
using Packet = StreamBuilder::Packet;

struct AudioPiece {
    Bytes bytes;
    std::uint32_t pts;
};

// Copies each audio span as it arrives, because a span is only a view of bytes that the
// demultiplexer owns.
class Recorder final : public video::DemuxListener {
public:
    void FeedAudio(std::span<const std::uint8_t> payload, std::uint32_t timeStamp) override
    {
        pieces.push_back({ Bytes(payload.begin(), payload.end()), timeStamp });
    }
    void AttemptToDisplay() override { ++displayAttempts; }
    Bytes Audio() const
    {
        Bytes all;
        for (const AudioPiece& piece : pieces)
            all.insert(all.end(), piece.bytes.begin(), piece.bytes.end());
        return all;
    }
    // One entry for each FeedAudio call, not for each packet: a packet split by a refill leaves
    // several entries with the same time stamp.
    std::vector<AudioPiece> pieces;
    int displayAttempts = 0;
};

// A copy of one PayloadDescriptor together with its bytes, so that it stays usable after later
// fetches have moved on in the buffer.
struct VideoRun {
    Bytes bytes;
    std::uint32_t videoPts;
    std::uint32_t audioPts;
    std::uint64_t position;
};

class DemuxTest : public ::testing::Test {
protected:
    // Has to return void, because ASSERT_EQ leaves the function it stands in with a plain return.
    // A test may call it repeatedly; each call makes a new stream with fresh counters, while the
    // recorder keeps its pieces until the test clears them.
    void Open(const Bytes& data, std::size_t block = 32768)
    {
        data_ = data;
        ASSERT_EQ(MpegStream::Create(std::make_unique<MemorySource>(data_.data(), data_.size(), block), 0, stream_),
            video::status::kSuccess);
        stream_->listener = &recorder_;
    }
    // The whole run must equal these four bytes. A video payload of exactly this content would
    // also count as the end, so test payloads must not consist of it alone.
    bool IsEndCode(const VideoRun& run) const { return run.bytes == Bytes { 0x00, 0x00, 0x01, 0xB9 }; }
    VideoRun Fetch()
    {
        const PayloadDescriptor* payload = nullptr;
        // EXPECT is used here since ASSERT cannot be used in a function that returns a value.
        EXPECT_EQ(Demux::FetchVideo(*stream_, &payload), video::status::kSuccess);
        // A run always lies inside the read buffer.
        EXPECT_GE(payload->start, stream_->BufferStart());
        EXPECT_LE(payload->start + payload->length, stream_->dataEnd);
        return { Bytes(payload->start, payload->start + payload->length), payload->videoTimeStamp,
            payload->audioTimeStamp, payload->sourcePosition };
    }
    // Every video run up to the end code.
    std::vector<VideoRun> FetchAll()
    {
        std::vector<VideoRun> runs;
        // The bound turns a demultiplexer that never delivers an end code into a failed test
        // instead of an endless loop.
        for (int guard = 0; guard < 10000; ++guard) {
            VideoRun run = Fetch();
            if (IsEndCode(run))
                return runs;
            runs.push_back(std::move(run));
        }
        ADD_FAILURE() << "no end code";
        return runs;
    }
    // Drops the borders between runs, so that a test can compare content without knowing where
    // refills split it.
    static Bytes Joined(const std::vector<VideoRun>& runs)
    {
        Bytes all;
        for (const VideoRun& run : runs)
            all.insert(all.end(), run.bytes.begin(), run.bytes.end());
        return all;
    }

    Bytes data_;
    std::unique_ptr<MpegStream> stream_;
    Recorder recorder_;
};

TEST_F(DemuxTest, HandsStreamZeroVideoAndAudioWithTheirTimeStamps)
{
    StreamBuilder b;
    b.Pack().SystemHeader(1234);
    // The optional header fields differ from packet to packet: an STD field here, three stuffing
    // bytes in the audio packet below. None of them may show up in the payload.
    b.Add(Packet().Id(0xE0).Payload(Bytes { 1, 2, 3 }).Pts(3600).Std(true));
    b.Add(Packet().Id(0xC0).Payload(Bytes { 9, 8 }).Pts(1800).Stuffing(3));
    b.Add(Packet().Id(0xE1).Payload(Bytes { 0xE1, 0xE1 }).Pts(9999)); // a second video stream: skipped
    b.Add(Packet().Id(0xC1).Payload(Bytes { 0xC1 }).Pts(9999)); // a second audio stream: skipped
    b.Add(Packet().Id(0xBE).Payload(Bytes(20, 0xFF))); // padding
    b.Pack();
    b.Add(Packet().Id(0xE0).Payload(Bytes { 4, 5 }).Pts(7200).Dts(3600)); // PTS and DTS: the PTS counts
    b.Add(Packet().Id(0xE0).Payload(Bytes { 6 })); // no time stamp: 0
    b.End();
    Open(b.data);

    const std::vector<VideoRun> runs = FetchAll();
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].bytes, (Bytes { 1, 2, 3 }));
    EXPECT_EQ(runs[0].videoPts, 3600u);
    EXPECT_EQ(runs[1].bytes, (Bytes { 4, 5 }));
    EXPECT_EQ(runs[1].videoPts, 7200u);
    // A video run also carries the latest audio time stamp. The audio packet with 1800 lies
    // between the first and second run, and the skipped audio stream's 9999 must not replace it.
    EXPECT_EQ(runs[1].audioPts, 1800u);
    EXPECT_EQ(runs[2].bytes, (Bytes { 6 }));
    EXPECT_EQ(runs[2].videoPts, 0u);
    ASSERT_EQ(recorder_.pieces.size(), 1u);
    EXPECT_EQ(recorder_.pieces[0].bytes, (Bytes { 9, 8 }));
    EXPECT_EQ(recorder_.pieces[0].pts, 1800u);
    EXPECT_EQ(stream_->rateBound, 1234u);
    EXPECT_GT(recorder_.displayAttempts, 0);
    // The source position of a run is where its first byte lies in the file.
    const std::uint64_t at = runs[0].position;
    // Positions count from the start of the file, headers included, so the three payload bytes can
    // be read back from data_ at that offset.
    EXPECT_EQ(
        Bytes(data_.begin() + static_cast<std::ptrdiff_t>(at), data_.begin() + static_cast<std::ptrdiff_t>(at) + 3),
        runs[0].bytes);
}

TEST_F(DemuxTest, KeepsTheLow32BitsOfA33BitTimeStamp)
{
    StreamBuilder b;
    // The packet header splits a time stamp into pieces of 3, 15 and 15 bits. With the low 32 bits
    // all set, a bit lost in joining the pieces changes the result.
    b.Pack().Add(Packet().Id(0xE0).Payload(Bytes { 1 }).Pts(0xFFFFFFFF)).End();
    Open(b.data);
    EXPECT_EQ(Fetch().videoPts, 0xFFFFFFFFu);
}

TEST_F(DemuxTest, FeedsAnAudioPacketThatCrossesARefillInPiecesWithOneTimeStamp)
{
    const Bytes audio = Counting(300, 5);
    StreamBuilder b;
    b.Pack().Add(Packet().Id(0xC0).Payload(audio).Pts(4500)).Add(Packet().Id(0xE0).Payload(Bytes { 7 }).Pts(1)).End();
    // 300 bytes of audio cannot arrive in one 128-byte block, so at least two pieces are expected
    // below. The stamp stands once in the header and must be repeated for each piece.
    Open(b.data, 128);

    const std::vector<VideoRun> runs = FetchAll();
    ASSERT_EQ(runs.size(), 1u);
    ASSERT_GE(recorder_.pieces.size(), 2u);
    for (const AudioPiece& piece : recorder_.pieces)
        EXPECT_EQ(piece.pts, 4500u);
    EXPECT_EQ(recorder_.Audio(), audio);
}

TEST_F(DemuxTest, DeliversAVideoPacketLargerThanTheBufferInRuns)
{
    // Larger than one 32768-byte block, yet still within the 16-bit packet length field.
    const Bytes video = Counting(60000, 1);
    StreamBuilder b;
    b.Pack().Add(Packet().Id(0xE0).Payload(video).Pts(90)).End();
    Open(b.data);

    const std::vector<VideoRun> runs = FetchAll();
    ASSERT_GE(runs.size(), 2u);
    EXPECT_EQ(Joined(runs), video);
    // Counts payload only; the time stamp bytes, which the packet's length field includes, are
    // already taken off.
    EXPECT_EQ(stream_->declaredLength, 60000u);
    for (const VideoRun& run : runs) {
        const auto at = static_cast<std::ptrdiff_t>(run.position);
        // Checked first, so that the comparison below cannot read past the end of data_.
        ASSERT_LE(run.position + run.bytes.size(), data_.size());
        EXPECT_TRUE(std::equal(run.bytes.begin(), run.bytes.end(), data_.begin() + at));
    }
}

TEST_F(DemuxTest, WalksPacketsAcrossManySmallRefills)
{
    StreamBuilder b;
    b.Pack().SystemHeader(10);
    Bytes expectedVideo;
    Bytes expectedAudio;
    // Video payloads grow from 37 to 246 bytes and audio payloads from 23 to 118, while stuffing,
    // STD fields and pack headers come and go. Refills therefore fall at many different places in
    // headers and payloads.
    for (int i = 0; i < 20; ++i) {
        const Bytes v = Counting(37 + i * 11, static_cast<std::uint8_t>(i));
        const Bytes a = Counting(23 + i * 5, static_cast<std::uint8_t>(100 + i));
        b.Add(Packet().Id(0xE0).Payload(v).Pts(static_cast<std::uint32_t>(1000 + i)).Stuffing(i % 4));
        b.Add(Packet().Id(0xC0).Payload(a).Pts(static_cast<std::uint32_t>(2000 + i)).Std(i % 2 == 0));
        // The first of these, at i = 0, has an empty payload.
        b.Add(Packet().Id(0xBD).Payload(Bytes(static_cast<std::size_t>(i), 0x00))); // a private stream
        if (i % 3 == 0)
            b.Pack();
        expectedVideo.insert(expectedVideo.end(), v.begin(), v.end());
        expectedAudio.insert(expectedAudio.end(), a.begin(), a.end());
    }
    b.End();
    // From 48 bytes, less than most of the packets, up to more than the whole stream.
    for (const std::size_t block : { 48, 100, 1024, 32768 }) {
        SCOPED_TRACE(block);
        recorder_.pieces.clear();
        Open(b.data, block);
        EXPECT_EQ(Joined(FetchAll()), expectedVideo);
        EXPECT_EQ(recorder_.Audio(), expectedAudio);
        // Each Open starts a new stream, so the count is 20 in every round. Private packets add to
        // neither counter.
        EXPECT_EQ(stream_->counters.videoPackets, 20u);
        EXPECT_EQ(stream_->counters.audioPackets, 20u);
    }
}

TEST_F(DemuxTest, ResynchronisesAfterHeadersLongerThanTheirPacket)
{
    // Each damaged packet's length cannot hold its own header; none may produce a run, and the
    // good packet behind them must still be found.
    struct Case {
        const char* name;
        StreamBuilder::Packet packet;
    };
    // Declared overrides the length field. A PTS needs 5 bytes but gets 3, PTS with DTS needs 10
    // but gets 6, four stuffing bytes get 2, the STD field needs 2 but gets 1, and the single
    // marker byte gets none.
    const Case cases[] = {
        { "pts in a 3-byte packet", Packet().Id(0xE0).Payload(Bytes { 1, 2 }).Pts(5).Declared(3) },
        { "pts and dts in a 6-byte packet", Packet().Id(0xC0).Payload(Bytes {}).Pts(5).Dts(4).Declared(6) },
        { "stuffing only", Packet().Id(0xE0).Payload(Bytes {}).Stuffing(4).Declared(2) },
        { "std field in a 1-byte packet", Packet().Id(0xE0).Payload(Bytes {}).Std(true).Declared(1) },
        { "marker in an empty packet", Packet().Id(0xC0).Payload(Bytes {}).Declared(0) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StreamBuilder b;
        b.Pack().Add(c.packet).Add(Packet().Id(0xE0).Payload(Bytes { 0x42, 0x43 }).Pts(77)).End();
        recorder_.pieces.clear();
        Open(b.data);
        const std::vector<VideoRun> runs = FetchAll();
        // Has to stop the test here, because back() on an empty vector is undefined.
        ASSERT_FALSE(runs.empty());
        EXPECT_EQ(runs.back().bytes, (Bytes { 0x42, 0x43 }));
        EXPECT_EQ(runs.back().videoPts, 77u);
        // The damaged packet counts once; neither the search for the next start code nor the good
        // packet adds to it.
        EXPECT_EQ(stream_->counters.corruptPackets, 1u);
    }
}

TEST_F(DemuxTest, EndsATruncatedStreamWithTheEndCode)
{
    const Bytes video = Counting(5000);
    StreamBuilder b;
    b.Pack().Add(Packet().Id(0xE0).Payload(video).Pts(1));
    // The cuts leave 4000 payload bytes, then 10, then none: byte 20 still lies in the headers,
    // which take 12 bytes for the pack, 6 for start code and length and 5 for the time stamp.
    for (const std::size_t cut : { b.data.size() - 1000, b.data.size() - 4990, std::size_t { 20 } }) {
        SCOPED_TRACE(cut);
        Open(Bytes(b.data.begin(), b.data.begin() + static_cast<std::ptrdiff_t>(cut)), 512);
        const std::vector<VideoRun> runs = FetchAll();
        const Bytes got = Joined(runs);
        // Asks only for a correct beginning; how much of the cut packet comes through is left
        // open, and nothing at all passes too.
        EXPECT_TRUE(std::equal(got.begin(), got.end(), video.begin()));
        // The end code repeats on every later fetch.
        EXPECT_TRUE(IsEndCode(Fetch()));
    }
}

TEST_F(DemuxTest, ADeclaredLengthPastTheEndOfDataStopsAtTheEnd)
{
    StreamBuilder b;
    // The length claims 65535 bytes where 100 follow, and no end code is written, so both the stop
    // and the end code must come from the end of the data.
    b.Pack().Add(Packet().Id(0xE0).Payload(Counting(100)).Pts(1).Declared(0xFFFF));
    Open(b.data, 64);
    const Bytes got = Joined(FetchAll());
    EXPECT_EQ(got, Counting(100));
}

TEST_F(DemuxTest, AChoppedStreamEndsOnAPackStartCode)
{
    StreamBuilder b;
    b.Pack().Add(Packet().Id(0xE0).Payload(Bytes { 1 }).Pts(1)).Add(Packet().Id(0xE0).Payload(Bytes { 2 })).End();
    Open(b.data);
    EXPECT_EQ(Fetch().bytes, (Bytes { 1 }));
    // Set between two fetches: the next one must answer with a pack start code of four bytes,
    // although a video packet is still waiting.
    stream_->flags |= 0x4;
    const PayloadDescriptor* payload = nullptr;
    ASSERT_EQ(Demux::FetchVideo(*stream_, &payload), video::status::kSuccess);
    EXPECT_EQ(video::ReadStartCode(payload->start), MpegStream::kPackStartCode);
    EXPECT_EQ(payload->length, 4u);
}

TEST_F(DemuxTest, HandsABareVideoStreamOverBlockByBlock)
{
    // Starting with a sequence header code instead of a pack start code is what marks the data as
    // bare video.
    Bytes data { 0x00, 0x00, 0x01, 0xB3 };
    const Bytes rest = Counting(3000);
    data.insert(data.end(), rest.begin(), rest.end());
    Open(data, 1024);
    ASSERT_FALSE(stream_->HasSystemLayer());
    // 3004 bytes in blocks of 1024 arrive as 1024, 1024 and 956; the leading start code belongs to
    // the first run.
    const std::vector<VideoRun> runs = FetchAll();
    EXPECT_EQ(Joined(runs), data);
    EXPECT_EQ(runs[0].position, 0u);
    EXPECT_EQ(runs[1].position, 1024u);
}

TEST(DemuxHandle, AnswersNotOpenWithoutAStream)
{
    // A zero-filled handle has no stream attached, which must be answered with a status.
    unsigned char handle[video::SessionHandle::kSize] = {};
    const PayloadDescriptor* payload = nullptr;
    EXPECT_EQ(Demux::FetchVideo(handle, &payload), video::status::kNotOpen);
}

} // namespace
