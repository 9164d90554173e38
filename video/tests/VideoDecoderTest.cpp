#include "video/decoder/VideoDecoder.h"

#include "video/decoder/FixedPicturePool.h"
#include "video/decoder/MemoryStreamInput.h"
#include "video/tests/BitStringWriter.h"
#include "video/tests/DecoderFixtures.h"
#include "video/tests/TestIpcNamespace.h"
#include "video/tools/DecodeLoop.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <span>
#include <string>
#include <vector>

namespace {

using video::DecodedPicture;
using video::DecoderState;
using video::PictureReport;
using video::test::BitStringWriter;
using video::test::DecoderFixture;

constexpr std::uint8_t kSequenceEnd[4] = { 0x00, 0x00, 0x01, 0xB7 };

// A decoder over a stream in memory, with its own pool, started afresh.
struct StreamDecoder {
    // Members are built in the order they are declared, not in the order written here: the input
    // reads from the stream member, and the decoder takes the input and the pool. Moving decoder
    // above pool would hand it a pool that is not yet built.
    explicit StreamDecoder(std::vector<std::uint8_t> bytes, std::size_t chunk = video::MemoryStreamInput::kDefaultChunk)
        : stream(std::move(bytes))
        , input(stream, chunk)
        , decoder(input, pool, testing_support::TestIpcNamespace())
    {
        decoder.ResetCounters();
    }
    std::vector<std::uint8_t> stream;
    video::MemoryStreamInput input;
    video::FixedPicturePool pool { 5 };
    video::VideoDecoder decoder;
};

// Sequence and picture headers for hand-made streams.
BitStringWriter& SequenceHeader(BitStringWriter& w, int width, int height, int rateCode = 3, bool matrices = false)
{
    w.StartCode(0xB3)
        .Field(width, 12)
        .Field(height, 12)
        .Field(1, 4) // aspect
        .Field(rateCode, 4)
        .Field(1000, 18) // bit rate
        .Field(1, 1) // marker
        .Field(10, 10) // VBV buffer size
        .Field(0, 1); // constrained
    // Two load flags follow, for the intra and then the non-intra matrix. If set, each is followed
    // by 64 bytes, 99 throughout for the first and 1 for the second, far from the default matrices
    // so that using them would change the pixels.
    for (int matrix = 0; matrix < 2; ++matrix) {
        w.Field(matrices, 1);
        for (int i = 0; matrices && i < 64; ++i)
            w.Field(matrix == 0 ? 99 : 1, 8);
    }
    return w;
}

// Types 1, 2 and 3 are I, P and B. P and B headers carry the forward full-pel flag and f code; a B
// header also gets a backward pair fixed at 0 and 1. The temporal reference is 0 in every header
// written here.
BitStringWriter& PictureHeader(BitStringWriter& w, int type, bool fullPel = false, int fCode = 1)
{
    w.StartCode(0x00).Field(0, 10).Field(type, 3).Field(0xFFFF, 16);
    if (type == 2 || type == 3)
        w.Field(fullPel, 1).Field(fCode, 3);
    if (type == 3)
        w.Field(0, 1).Field(1, 3);
    return w.Field(0, 1); // no extra information
}

// The row counts from 1 and is itself the last byte of the start code. The scale takes five bits,
// and the final 0 says that no extra information follows.
BitStringWriter& SliceHeader(BitStringWriter& w, int row, int scale)
{
    return w.StartCode(static_cast<std::uint8_t>(row)).Field(scale, 5).Field(0, 1);
}

// An intra macroblock whose six blocks are DC only; the first luminance block adds `step` to the DC.
BitStringWriter& FlatIntraMacroblock(BitStringWriter& w, bool plusOne = false)
{
    // The caller writes the address increment and the type first; only the six blocks are written
    // here. 100 is a luminance DC difference of zero, 00 1 a difference of +1, and 10 ends a
    // block. The other three luminance blocks add zero to the predictor, so after plusOne the
    // whole macroblock has the raised value.
    w.Bits(plusOne ? "00 1  10" : "100  10");
    for (int i = 0; i < 3; ++i)
        w.Bits("100  10");
    return w.Bits("00 10  00 10");
}

std::vector<std::uint8_t> Concat(std::vector<std::uint8_t> stream, std::span<const std::uint8_t> tail)
{
    stream.insert(stream.end(), tail.begin(), tail.end());
    return stream;
}

// Decodes a whole stream, collecting the display numbers and types of the pictures shown.
struct DecodeRun {
    // One status per DecodePicture call, including the last. The shown numbers and types run in
    // parallel, one entry per picture taken.
    std::vector<std::uint32_t> statuses;
    std::vector<int> shownNumbers;
    std::vector<int> shownTypes;
    std::vector<PictureReport> dropped;
};

// Calls the decoder until the stream ends, as the display side would: records what it shows and
// gives complete B pictures back to the pool.
DecodeRun Drive(video::VideoDecoder& decoder, video::PictureSupply& pool,
    const std::function<void(const DecodedPicture&)>& onShown = {}, const std::function<void(int)>& beforeCall = {})
{
    DecodeRun run;
    // The limit turns a decoder that never reports the end into a failed check instead of a
    // hanging test.
    for (int call = 0; call < 1000; ++call) {
        if (beforeCall)
            beforeCall(call);
        PictureReport report;
        const std::uint32_t status = decoder.DecodePicture(&report);
        run.statuses.push_back(status);
        if (status == video::kStatusPictureDropped)
            run.dropped.push_back(report);
        // Asked before the end-of-stream check, so a picture released by the last call would still
        // be recorded.
        if (DecodedPicture* ready = decoder.TakeReady()) {
            run.shownNumbers.push_back(ready->frameNumber);
            run.shownTypes.push_back(ready->codingType);
            if (onShown)
                onShown(*ready);
            if (ready->codingType == DecoderState::kTypeB)
                pool.Return(ready);
        }
        if (status == video::kStatusEndOfStream)
            break;
    }
    return run;
}

// The decoder and its pool are gone when this returns, so only numbers, types, statuses and
// reports come back. A test that needs pixels uses Drive with a callback, or DecodeStream.
DecodeRun DecodeAll(const std::vector<std::uint8_t>& stream, std::uint32_t options = 0,
    std::size_t chunk = video::MemoryStreamInput::kDefaultChunk)
{
    StreamDecoder run(stream, chunk);
    run.decoder.SetOptions(options);
    return Drive(run.decoder, run.pool);
}

TEST(VideoDecoder, FirstIncrementPlacesTheFirstMacroblock)
{
    BitStringWriter w;
    SequenceHeader(w, 96, 16);
    PictureHeader(w, 1);
    SliceHeader(w, 1, 1).Bits("0001 1  1"); // increment 6: column 5; type intra
    FlatIntraMacroblock(w);
    w.StartCode(0xB7);
    const std::vector<std::uint8_t> stream = w.Bytes();

    StreamDecoder run(stream);
    video::VideoDecoder& decoder = run.decoder;
    EXPECT_EQ(decoder.DecodePicture(nullptr), video::kStatusPictureHandled);
    EXPECT_EQ(decoder.TakeReady(), nullptr); // an I picture is shown when the next anchor comes
    EXPECT_EQ(decoder.DecodePicture(nullptr), video::kStatusPictureHandled);
    DecodedPicture* shown = decoder.TakeReady();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->frameNumber, 0);
    EXPECT_EQ(shown->types[5], DecodedPicture::kMbIntra);
    EXPECT_EQ(shown->types[4], 0);
    const std::uint8_t* luma = shown->Data() + DecodedPicture::kDataAt;
    // Luminance rows are 352 bytes apart whatever the picture width. Macroblock 5 starts at byte
    // 80 and its last pixel is 15 * 352 + 80 + 15 = 5375; byte 79 belongs to macroblock 4, which
    // was not coded and stays 0.
    EXPECT_EQ(luma[5 * 16], 128);
    EXPECT_EQ(luma[15 * 352 + 5 * 16 + 15], 128);
    EXPECT_EQ(luma[4 * 16 + 15], 0);
    EXPECT_EQ(decoder.DecodePicture(nullptr), video::kStatusEndOfStream);
    // Asking again after the end must give the same answer.
    EXPECT_EQ(decoder.DecodePicture(nullptr), video::kStatusEndOfStream);
    EXPECT_EQ(decoder.State().pictureCount, 1);
}

TEST(VideoDecoder, CustomMatricesAreReadPast)
{
    std::vector<std::uint8_t> luma[2];
    for (int i = 0; i < 2; ++i) {
        BitStringWriter w;
        // Both rounds write the same picture; only the second sequence header carries matrices.
        // Had their 128 bytes not been passed over correctly, the picture header behind them would
        // be missed.
        SequenceHeader(w, 32, 16, 3, i == 1);
        PictureHeader(w, 1);
        SliceHeader(w, 1, 5).Bits("1  1");
        w.Bits("101 111  0010 1 0  10"); // DC +7 and an AC coefficient: the matrix would matter
        for (int b = 0; b < 3; ++b)
            w.Bits("100  10");
        w.Bits("00 10  00 10");
        const std::vector<std::uint8_t> stream = w.Bytes();
        const DecodeRun run = DecodeAll(stream);
        ASSERT_EQ(run.shownNumbers.size(), 1u);
        video::DecodeStream(stream, true, [&](const DecodedPicture& p, int, int) {
            luma[i].assign(p.Data() + DecodedPicture::kDataAt, p.Data() + DecodedPicture::kDataAt + 16 * 352);
        });
    }
    EXPECT_EQ(luma[0], luma[1]);
    // The AC coefficient must make the block uneven. In a flat block the intra matrix would have
    // no effect, and the comparison above would prove nothing.
    EXPECT_NE(luma[0][0], luma[0][7]);
}

TEST(VideoDecoder, IncrementEscapesAndStuffing)
{
    struct Case {
        const char* increment;
        int address;
    };
    // The address is the sum of the increments minus one, as counting starts before the first
    // macroblock. In the last case two escapes and the code for 33 give 33 + 33 + 33 - 1 = 98,
    // which is row 4, column 10 in a picture 22 macroblocks wide.
    const Case cases[] = {
        { "0001 1", 5 },
        { "0000 0001 000  1", 33 }, // an escape adds 33
        { "0000 0001 111  0000 0001 000  011", 34 }, // stuffing is passed over
        { "0000 0001 000  0000 0001 000  0000 0011 000", 98 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.increment);
        BitStringWriter w;
        SequenceHeader(w, 352, 80);
        PictureHeader(w, 1);
        SliceHeader(w, 1, 1).Bits(c.increment).Bits("1");
        FlatIntraMacroblock(w);
        // Stays -1 if no macroblock is intra, which matches none of the cases. The loop covers the
        // 22 x 5 = 110 macroblocks of a 352 x 80 picture.
        int intra = -1;
        video::DecodeStream(w.Bytes(), true, [&](const DecodedPicture& p, int, int) {
            for (int a = 0; a < 110; ++a) {
                if (p.types[a] == DecodedPicture::kMbIntra)
                    intra = a;
            }
        });
        EXPECT_EQ(intra, c.address);
    }
}

TEST(VideoDecoder, SkippedAndFullPelPredictedMacroblocks)
{
    BitStringWriter w;
    SequenceHeader(w, 96, 16);
    PictureHeader(w, 1);
    SliceHeader(w, 1, 1).Bits("1  1");
    FlatIntraMacroblock(w); // column 0: 128
    w.Bits("1  1");
    FlatIntraMacroblock(w, true); // column 1: 129
    for (int column = 2; column < 6; ++column) {
        w.Bits("1  1");
        FlatIntraMacroblock(w);
    }
    PictureHeader(w, 2, true);
    // The first increment 3 skips nothing: columns 0 and 1 stay as they were.
    SliceHeader(w, 1, 1).Bits("010  001  0001 0  1"); // column 2: forward, full pel x 3, y 0
    w.Bits("011  001  1  1"); // increment 2: column 3 skipped, column 4 forward (0, 0)
    w.StartCode(0xB7);
    const std::vector<std::uint8_t> stream = w.Bytes();

    StreamDecoder run(stream);
    video::VideoDecoder& decoder = run.decoder;
    EXPECT_EQ(decoder.DecodePicture(nullptr), video::kStatusPictureHandled);
    EXPECT_EQ(decoder.DecodePicture(nullptr), video::kStatusPictureHandled);
    EXPECT_NE(decoder.TakeReady(), nullptr); // the I picture
    EXPECT_EQ(decoder.DecodePicture(nullptr), video::kStatusPictureHandled);
    DecodedPicture* p = decoder.TakeReady();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->codingType, DecoderState::kTypeP);
    EXPECT_EQ(p->types[0], 0);
    EXPECT_EQ(p->types[2], DecodedPicture::kMbForward);
    EXPECT_EQ(p->forwardX[2], 6); // full-pel 3 is used and stored as 6 half pixels
    // A skipped macroblock in a P picture is still marked as forward predicted, with the skipped
    // flag added to tell it from a coded one.
    EXPECT_EQ(p->types[3], DecodedPicture::kMbForward | DecodedPicture::kMbSkipped);
    EXPECT_EQ(p->types[4], DecodedPicture::kMbForward);
    const std::uint8_t* luma = p->Data() + DecodedPicture::kDataAt;
    EXPECT_EQ(luma[0], 0);
    // The DC predictor carries the +1 of column 1 into the columns after it: all 129.
    EXPECT_EQ(luma[2 * 16], 129);
    EXPECT_EQ(luma[3 * 16], 129); // the skipped column 3 is a copy
    EXPECT_EQ(luma[4 * 16], 129);
    EXPECT_EQ(luma[5 * 16], 0); // never coded

    // Shifting column 1 (129) by 3 pixels: what the I picture holds 3 pixels to the right.
    BitStringWriter shift;
    SequenceHeader(shift, 32, 16);
    PictureHeader(shift, 1);
    SliceHeader(shift, 1, 1).Bits("1  1");
    FlatIntraMacroblock(shift);
    shift.Bits("1  1");
    FlatIntraMacroblock(shift, true);
    PictureHeader(shift, 2, true);
    SliceHeader(shift, 1, 1).Bits("1  001  0001 0  1");
    shift.StartCode(0xB7);
    const std::vector<std::uint8_t> shiftStream = shift.Bytes();
    StreamDecoder shifterRun(shiftStream);
    video::VideoDecoder& shifter = shifterRun.decoder;
    for (int i = 0; i < 3; ++i)
        shifter.DecodePicture(nullptr);
    DecodedPicture* shifted = shifter.TakeReady();
    ASSERT_NE(shifted, nullptr);
    const std::uint8_t* row = shifted->Data() + DecodedPicture::kDataAt;
    // With a vector of 3 whole pixels, pixel 12 comes from column 15, the last one at 128, and
    // pixel 13 from column 16, the first one at 129.
    EXPECT_EQ(row[12], 128);
    EXPECT_EQ(row[13], 129);
}

TEST(VideoDecoder, ForbiddenFCodeZeroReadsAsOne)
{
    std::int32_t vectors[2] = {};
    // Both rounds use identical slice bits. An f code of 1 means that no residual bits follow a
    // motion code, so a decoder that expected some for 0 would read a different vector.
    for (const int fCode : { 1, 0 }) {
        BitStringWriter w;
        SequenceHeader(w, 32, 16);
        PictureHeader(w, 1);
        SliceHeader(w, 1, 1).Bits("1  1");
        FlatIntraMacroblock(w);
        w.Bits("1  1");
        FlatIntraMacroblock(w);
        PictureHeader(w, 2, false, fCode);
        SliceHeader(w, 1, 1).Bits("1  001  0001 0  1"); // forward, x = motion code 3, y = 0
        const std::vector<std::uint8_t> stream = w.Bytes();
        video::DecodeStream(stream, true, [&](const DecodedPicture& p, int, int) {
            if (p.codingType == DecoderState::kTypeP)
                vectors[fCode] = p.forwardX[0];
        });
    }
    // Checked against 3 and not just against each other, because the array starts at zero and two
    // vectors that were never stored would be equal too.
    EXPECT_EQ(vectors[1], 3);
    EXPECT_EQ(vectors[0], vectors[1]);
}

TEST(VideoDecoder, SequenceHeaderFields)
{
    struct Case {
        int rateCode, rate;
    };
    // Rates are in hundredths of a frame per second, so code 3 gives 2500 for 25 frames. Codes 0,
    // 10 and 15 give -1.
    const Case cases[] = { { 9, 1500 }, { 0, -1 }, { 10, -1 }, { 15, -1 }, { 3, 2500 }, { 1, 2398 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rateCode);
        BitStringWriter w;
        SequenceHeader(w, 64, 48, c.rateCode);
        const std::vector<std::uint8_t> stream = w.Bytes();
        StreamDecoder run(stream);
        video::VideoDecoder& decoder = run.decoder;
        decoder.DecodePicture(nullptr);
        const DecoderState& s = decoder.State();
        EXPECT_EQ(s.rate, c.rate);
        // The period counts 90 kHz ticks: 9,000,000 / 2500 = 3600. An unknown rate of -1 keeps the
        // division defined and gives a negative period.
        EXPECT_EQ(s.framePeriod, 9'000'000 / c.rate);
        // 64 x 48 pixels make 4 columns and 3 rows of macroblocks, hence the count of 12.
        EXPECT_EQ(s.mbColumns, 4);
        EXPECT_EQ(s.mbCount, 12);
        EXPECT_EQ(s.bitRate, 1000);
    }
}

TEST(VideoDecoder, RefusesPicturesLargerThanTheBuffers)
{
    const std::vector<std::uint8_t> stream = DecoderFixture("too_large_352x288.m1v");
    StreamDecoder run(stream);
    video::VideoDecoder& decoder = run.decoder;
    EXPECT_EQ(decoder.DecodePicture(nullptr), video::kStatusPictureTooLarge);
    // The refused size must not remain in the state, so width and height are still zero after the
    // call.
    EXPECT_EQ(decoder.State().width, 0);
    EXPECT_EQ(decoder.State().height, 0);
}

TEST(VideoDecoder, DisplayOrderAndNumbering)
{
    const DecodeRun run = DecodeAll(DecoderFixture("ibbp_352x240.m1v"));
    ASSERT_EQ(run.shownNumbers.size(), 13u);
    for (int i = 0; i < 13; ++i)
        EXPECT_EQ(run.shownNumbers[i], i);
    // Coded I P B B P B B ... is shown I B B P B B P ...
    const std::vector<int> types = { 1, 3, 3, 2, 3, 3, 2, 3, 3, 2, 3, 3, 2 };
    EXPECT_EQ(run.shownTypes, types);
    EXPECT_EQ(run.statuses.back(), video::kStatusEndOfStream);
}

TEST(VideoDecoder, DropOptions)
{
    const std::vector<std::uint8_t> stream = DecoderFixture("ibbp_352x240.m1v");
    // Every B picture dropped: reported with type 3; with the anchors, every number exactly once.
    const DecodeRun noB = DecodeAll(stream, DecoderState::kDropB);
    ASSERT_EQ(noB.dropped.size(), 8u);
    std::vector<int> numbers = noB.shownNumbers;
    for (const PictureReport& r : noB.dropped) {
        EXPECT_EQ(r.type, 3);
        numbers.push_back(r.frameNumber);
    }
    std::sort(numbers.begin(), numbers.end());
    for (int i = 0; i < 13; ++i)
        EXPECT_EQ(numbers[i], i);
    EXPECT_EQ(noB.dropped[0].frameNumber, 1);
    EXPECT_EQ(noB.dropped[1].frameNumber, 2);

    // Every P picture dropped: only the I picture is decoded and shown.
    const DecodeRun noP = DecodeAll(stream, DecoderState::kDropP);
    // The B pictures do not appear either, although only the P option is set.
    EXPECT_EQ(noP.shownTypes, std::vector<int>({ 1 }));
}

TEST(VideoDecoder, InputWithoutEndCodeEndsTheSame)
{
    // The encoder writes no sequence end code; a copy with one must decode the same, and so must
    // one that ends in the system end code alone (the demultiplexer's end of data): the last
    // reference picture is shown either way.
    const std::vector<std::uint8_t> cut = DecoderFixture("skips_160x112.m1v");
    constexpr std::uint8_t kSystemEnd[4] = { 0x00, 0x00, 0x01, 0xB9 };
    const DecodeRun withEnd = DecodeAll(Concat(cut, kSequenceEnd));
    EXPECT_EQ(withEnd.shownNumbers.size(), 10u);
    const struct {
        const char* name;
        std::vector<std::uint8_t> stream;
    } cases[] = {
        { "no end code", cut },
        { "system end code", Concat(cut, kSystemEnd) },
        { "sequence and system end codes", Concat(Concat(cut, kSequenceEnd), kSystemEnd) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const DecodeRun run = DecodeAll(c.stream);
        // Comparing the whole status lists also demands the same number of calls, not just the
        // same pictures.
        EXPECT_EQ(run.statuses, withEnd.statuses);
        EXPECT_EQ(run.shownNumbers, withEnd.shownNumbers);
    }
}

TEST(VideoDecoder, ASystemEndCodeWithoutSequenceEndStillShowsTheLastPicture)
{
    // A system stream's video often stops without a sequence end code; the demultiplexer then
    // hands over the system end code 00 00 01 B9 behind the data.
    const std::vector<std::uint8_t> cut = DecoderFixture("ibbp_352x240.m1v");
    std::vector<std::uint8_t> systemEnded = cut;
    const std::uint8_t systemEnd[] = { 0x00, 0x00, 0x01, 0xB9 };
    systemEnded.insert(systemEnded.end(), systemEnd, systemEnd + 4);
    const DecodeRun run = DecodeAll(systemEnded);
    EXPECT_EQ(run.shownNumbers, DecodeAll(cut).shownNumbers);
    EXPECT_EQ(run.shownNumbers.size(), 13u);
    EXPECT_EQ(run.statuses.back(), video::kStatusEndOfStream);
}

TEST(VideoDecoder, ChunkSizeDoesNotChangeThePictures)
{
    const std::vector<std::uint8_t> stream = DecoderFixture("odd_66x50.m1v");
    std::vector<std::vector<std::uint8_t>> pictures[2];
    for (int i = 0; i < 2; ++i) {
        // Chunks of 7 bytes make start codes and headers fall across the edges of the input
        // buffer, which 4096-byte chunks seldom do.
        StreamDecoder run(stream, i == 0 ? 4096 : 7);
        video::VideoDecoder& decoder = run.decoder;
        video::FixedPicturePool& pool = run.pool;
        Drive(decoder, pool, [&](const DecodedPicture& picture) {
            // The data is copied because the picture's buffer may be reused once Drive has
            // returned it. The copy runs to the end of the buffer, so bytes outside the visible 66
            // x 50 area are compared as well.
            pictures[i].emplace_back(picture.Data() + DecodedPicture::kDataAt, picture.Data() + DecodedPicture::kBytes);
        });
    }
    EXPECT_EQ(pictures[0].size(), 8u);
    EXPECT_TRUE(pictures[0] == pictures[1]);
}

// A supply that refuses a number of allocations, as a full pool does.
class RefusingPool final : public video::PictureSupply {
public:
    // Every call lowers the counter, also when nothing is refused. Below zero it goes on allowing,
    // and the test sets it afresh before each DecodePicture call.
    DecodedPicture* Allocate() override { return refusals-- > 0 ? nullptr : pool.Allocate(); }
    void Return(DecodedPicture* p) override { pool.Return(p); }
    void ReturnFront(DecodedPicture* p) override { pool.ReturnFront(p); }
    void SetPictureSize(int, int) override { }
    video::FixedPicturePool pool { 5 };
    int refusals = 0;
};

TEST(VideoDecoder, FullPoolMeansTryLaterWithNothingLost)
{
    const std::vector<std::uint8_t> stream = DecoderFixture("odd_66x50.m1v");
    video::MemoryStreamInput input(stream);
    RefusingPool pool;
    video::VideoDecoder decoder(input, pool, testing_support::TestIpcNamespace());
    decoder.ResetCounters();
    // Calls 1, 4, 7 and so on find their first allocation refused; the calls between them succeed.
    const DecodeRun run = Drive(decoder, pool, {}, [&](int call) { pool.refusals = call % 3 == 1 ? 1 : 0; });
    // The last status is left out because it is the end of the stream, whichever place it falls
    // on.
    for (std::size_t call = 1; call + 1 < run.statuses.size(); call += 3)
        EXPECT_EQ(run.statuses[call], video::kStatusTryLater) << call;
    const std::vector<int>& shown = run.shownNumbers;
    // No number is missing or repeated: the picture that could not get a buffer is decoded by a
    // later call.
    EXPECT_EQ(shown, std::vector<int>({ 0, 1, 2, 3, 4, 5, 6, 7 }));
}

TEST(VideoDecoder, FixturesHoldWhatTheyAreFor)
{
    struct Case {
        const char* name;
        std::int32_t flag; // a macroblock type flag that some picture must use
    };
    const Case cases[] = {
        { "skips_160x112.m1v", DecodedPicture::kMbSkipped },
        { "quant_176x120.m1v", DecodedPicture::kMbQuant },
        { "ibbp_352x240.m1v", DecodedPicture::kMbBackward },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool seen = false;
        const std::uint32_t status
            = video::DecodeStream(DecoderFixture(c.name), true, [&](const DecodedPicture& p, int w, int h) {
                  // Sizes round up to whole macroblocks: 176 x 120 gives 11 columns and 8 rows, 88
                  // in all. Type entries beyond that do not belong to the picture.
                  const int count = ((w + 15) / 16) * ((h + 15) / 16);
                  for (int a = 0; a < count; ++a)
                      seen = seen || (p.types[a] & c.flag);
              });
        EXPECT_EQ(status, 0u);
        // Without the flag in the stream, the tests that use these fixtures could pass without
        // reaching the code they are meant for.
        EXPECT_TRUE(seen);
    }
}

TEST(VideoDecoder, DamagedStreamsResynchroniseAtStartCodes)
{
    const std::vector<std::uint8_t> clean = DecoderFixture("skips_160x112.m1v");
    const DecodeRun reference = DecodeAll(clean);

    // Garbage without zero bytes inserted before every picture start code is passed over.
    std::vector<std::uint8_t> garbage;
    for (std::size_t i = 0; i < clean.size(); ++i) {
        // Finds the picture start code 00 00 01 00. The inserted bytes contain no zero, so they
        // cannot form a start code themselves, even with 01 at the end.
        if (i + 4 <= clean.size() && clean[i] == 0 && clean[i + 1] == 0 && clean[i + 2] == 1 && clean[i + 3] == 0)
            garbage.insert(garbage.end(), { 0x55, 0xAA, 0x17, 0xFF, 0x01 });
        garbage.push_back(clean[i]);
    }
    EXPECT_EQ(DecodeAll(garbage).shownNumbers, reference.shownNumbers);

    // Flipped bits inside the slices and a cut stream still end normally.
    std::vector<std::uint8_t> flipped = clean;
    // The first 200 bytes stay intact, so the sequence header at the front can still be read. The
    // mask 0x24 flips two bits in every 97th byte after that. The damage may change what is shown,
    // so only the final status is checked.
    for (std::size_t i = 200; i < flipped.size(); i += 97)
        flipped[i] ^= 0x24;
    EXPECT_EQ(DecodeAll(flipped).statuses.back(), video::kStatusEndOfStream);
    std::vector<std::uint8_t> cut(clean.begin(), clean.begin() + clean.size() / 2);
    EXPECT_EQ(DecodeAll(cut).statuses.back(), video::kStatusEndOfStream);

    // Without its I picture, as after a seek: the P and B pictures have no references, their
    // slices end at once, and decoding still reaches the end.
    std::vector<std::size_t> pictureStarts;
    for (std::size_t i = 0; i + 4 <= clean.size(); ++i) {
        if (clean[i] == 0 && clean[i + 1] == 0 && clean[i + 2] == 1 && clean[i + 3] == 0)
            pictureStarts.push_back(i);
    }
    ASSERT_GE(pictureStarts.size(), 3u);
    // Keeps the bytes in front of the first picture, with the sequence header, and goes on at the
    // second picture start code, which cuts out exactly the first picture.
    std::vector<std::uint8_t> headless(clean.begin(), clean.begin() + pictureStarts[0]);
    headless.insert(headless.end(), clean.begin() + pictureStarts[1], clean.end());
    const DecodeRun noReference = DecodeAll(headless);
    EXPECT_EQ(noReference.statuses.back(), video::kStatusEndOfStream);
    // Pictures without references are still counted and shown, so just the removed one is missing.
    EXPECT_EQ(noReference.shownNumbers.size(), reference.shownNumbers.size() - 1);
}

TEST(VideoDecoder, QuantiserScaleZeroIsBadDataThenDecodingGoesOn)
{
    BitStringWriter w;
    SequenceHeader(w, 32, 16);
    PictureHeader(w, 1);
    SliceHeader(w, 1, 0).Bits("1  1");
    FlatIntraMacroblock(w);
    SliceHeader(w, 1, 1).Bits("01  1"); // the same row again, from column 1
    FlatIntraMacroblock(w);
    w.StartCode(0xB7);
    const std::vector<std::uint8_t> stream = w.Bytes();
    StreamDecoder run(stream);
    video::VideoDecoder& decoder = run.decoder;
    // The first call stops at the slice with scale 0, the second goes on with the slice after it
    // and finishes the picture, and the third meets the end code and releases it.
    EXPECT_EQ(decoder.DecodePicture(nullptr), video::kStatusBadData);
    EXPECT_EQ(decoder.DecodePicture(nullptr), video::kStatusPictureHandled);
    EXPECT_EQ(decoder.DecodePicture(nullptr), video::kStatusPictureHandled);
    DecodedPicture* shown = decoder.TakeReady();
    ASSERT_NE(shown, nullptr);
    // The macroblock in the refused slice was not decoded, so its type is still zero.
    EXPECT_EQ(shown->types[0], 0);
    EXPECT_EQ(shown->types[1], DecodedPicture::kMbIntra);
}

TEST(VideoDecoder, PassOverEndCodesContinuesIntoTheNextSequence)
{
    std::vector<std::uint8_t> stream = DecoderFixture("odd_66x50.m1v");
    const std::vector<std::uint8_t> once = stream;
    stream.insert(stream.end(), kSequenceEnd, kSequenceEnd + 4);
    stream.insert(stream.end(), once.begin(), once.end());
    // By default decoding stops at the end code between the two copies, which leaves the 8
    // pictures of the first. With the option set, the second copy adds another 8.
    EXPECT_EQ(DecodeAll(stream).shownNumbers.size(), 8u);
    const DecodeRun both = DecodeAll(stream, DecoderState::kPassEndCodes);
    EXPECT_EQ(both.shownNumbers.size(), 16u);
    EXPECT_EQ(both.statuses.back(), video::kStatusEndOfStream);
}

// Records the index hooks; refuses the first group start once, as an index closing a group does.
class RecordingIndex final : public video::FrameIndexHooks {
public:
    // The offset is stored before the answer is chosen, so a refused group start is recorded as
    // well. The refusal hangs on the count being 1, so each decoder run needs a new object.
    std::uint32_t OnGopStart(std::uint32_t offset, std::int32_t) override
    {
        gopStarts.push_back(offset);
        return gopStarts.size() == 1 ? video::kStatusBadData : 0;
    }
    void OnGop(std::uint32_t bytes, std::int32_t, int, int, int, int) override { gopBytes.push_back(bytes); }
    void OnPicture(int type, std::uint32_t offset, std::uint32_t, std::int32_t) override
    {
        pictureTypes.push_back(type);
        pictureOffsets.push_back(offset);
    }
    std::vector<std::uint32_t> gopStarts, gopBytes, pictureOffsets;
    std::vector<int> pictureTypes;
};

TEST(VideoDecoder, IndexHooksSeeStartCodeOffsetsAcrossChunks)
{
    const std::vector<std::uint8_t> stream = DecoderFixture("odd_66x50.m1v");
    std::vector<std::uint32_t> pictureStarts;
    // Zero stands for "not found yet", which works because the group header does not come first in
    // the stream. afterGop becomes the first start code behind it, so their difference is the byte
    // count expected from OnGop.
    std::uint32_t gopStart = 0, afterGop = 0;
    for (std::size_t i = 0; i + 4 <= stream.size(); ++i) {
        if (stream[i] != 0 || stream[i + 1] != 0 || stream[i + 2] != 1)
            continue;
        if (stream[i + 3] == 0x00)
            pictureStarts.push_back(static_cast<std::uint32_t>(i));
        if (stream[i + 3] == 0xB8)
            gopStart = static_cast<std::uint32_t>(i);
        else if (gopStart && !afterGop)
            afterGop = static_cast<std::uint32_t>(i);
    }
    // A chunk of 2 bytes is shorter than a start code, so each of them spans at least two chunks;
    // the offsets must still count from the start of the stream.
    for (const std::size_t chunk : { std::size_t { 4096 }, std::size_t { 7 }, std::size_t { 2 } }) {
        SCOPED_TRACE(chunk);
        video::MemoryStreamInput input(stream, chunk);
        video::FixedPicturePool pool(5);
        RecordingIndex index;
        video::VideoDecoder decoder(input, pool, testing_support::TestIpcNamespace(), nullptr, &index);
        decoder.ResetCounters();
        // The refused group start returns 0 and is handled again by the next call.
        EXPECT_EQ(decoder.DecodePicture(nullptr), 0u);
        EXPECT_TRUE(index.pictureOffsets.empty());
        Drive(decoder, pool);
        // The same offset appears twice, once from the refused call and once from the repeat.
        // OnGop is reported a single time, so the refused attempt left no group behind.
        EXPECT_EQ(index.gopStarts, std::vector<std::uint32_t>({ gopStart, gopStart }));
        EXPECT_EQ(index.gopBytes, std::vector<std::uint32_t>({ afterGop - gopStart }));
        EXPECT_EQ(index.pictureOffsets, pictureStarts);
        EXPECT_EQ(index.pictureTypes.front(), 1);
    }
}

} // namespace
