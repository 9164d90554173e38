#include "video/decoder/ReferencePictures.h"

#include "video/decoder/FixedPicturePool.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using video::DecodedPicture;
using video::DecoderState;

// Feeds picture headers of the given coding types to ReferencePictures, as the picture layer does.
class ReferencePicturesTest : public ::testing::Test {
protected:
    ReferencePicturesTest()
    {
        state.pool = &pool;
        state.index = &index;
    }

    struct Outcome {
        bool decoded; // the slices are decoded
        std::uint32_t result;
        int number; // display number received or reported
    };

    // type: 'I', 'P' or 'B'.
    Outcome Header(char type)
    {
        const int coding = type == 'I' ? 1 : type == 'P' ? 2 : 3;
        DecodedPicture* fresh = pool.Allocate();
        EXPECT_NE(fresh, nullptr);
        fresh->flags = 0;
        fresh->frameNumber = -1;
        state.codingType = coding;
        if (!references.Handle(coding, fresh))
            pool.ReturnFront(fresh);
        Outcome outcome { state.codingType != DecoderState::kTypeNotDecoded, state.resultStatus, -1 };
        if (outcome.result == video::kStatusPictureDropped)
            outcome.number = state.displayCounter - 1;
        if (outcome.decoded && state.decodeTarget)
            state.decodeTarget->flags |= DecodedPicture::kComplete;
        // The display side: show the ready picture and give back complete B pictures.
        if (state.ready) {
            shown.push_back(state.ready->frameNumber);
            if (state.ready->codingType == DecoderState::kTypeB)
                pool.Return(state.ready);
            state.ready = nullptr;
        }
        return outcome;
    }

    video::FixedPicturePool pool { 6 };
    video::FrameIndexHooks index;
    DecoderState state;
    video::ReferencePictures references { state };
    std::vector<int> shown;
};

TEST_F(ReferencePicturesTest, DisplayNumbersFollowDisplayOrder)
{
    for (const char type : std::string("IPBBPBBI"))
        Header(type);
    // Coded I0 P3 B1 B2 P6 B4 B5 I7: each anchor is numbered and shown when the next one arrives,
    // so the pictures come out in display order.
    EXPECT_EQ(shown, std::vector<int>({ 0, 1, 2, 3, 4, 5, 6 }));
    EXPECT_EQ(state.displayCounter, 7);
}

TEST_F(ReferencePicturesTest, PSkipModeAtLevel18)
{
    state.strategy.level = 18;
    const std::string types = "IPPPPBPIBPP";
    std::vector<Outcome> outcomes;
    for (const char type : types)
        outcomes.push_back(Header(type));
    // Three P pictures after the I picture are decoded; the fourth starts P-skip mode.
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(outcomes[i].decoded) << i;
    EXPECT_FALSE(outcomes[4].decoded);
    EXPECT_TRUE(state.pSkipMode || outcomes[9].decoded);
    // The B and P pictures up to the I picture, and the B picture after it, are dropped with
    // consecutive numbers; the I picture goes into the buffer that the fourth P reserved.
    for (const int i : { 5, 6, 7, 8 })
        EXPECT_EQ(outcomes[i].result, video::kStatusPictureDropped) << i;
    EXPECT_EQ(outcomes[5].number, 4);
    EXPECT_EQ(outcomes[6].number, 5);
    EXPECT_EQ(outcomes[7].number, 6);
    EXPECT_EQ(outcomes[8].number, 7);
    EXPECT_TRUE(outcomes[7].decoded);
    EXPECT_FALSE(outcomes[8].decoded);
    // The first P picture after the I picture restores the caller's options and is decoded.
    EXPECT_TRUE(outcomes[9].decoded);
    EXPECT_EQ(outcomes[9].result, video::kStatusPictureHandled);
    EXPECT_EQ(state.options, 0u);
    EXPECT_FALSE(state.pSkipMode);
    // The I picture in the reserved buffer is shown as 8 when the next P picture arrives.
    EXPECT_EQ(shown, std::vector<int>({ 0, 1, 2, 3, 8, 9 }));
}

TEST_F(ReferencePicturesTest, LevelDecidesHowManyPPicturesAreDecoded)
{
    struct Case {
        std::uint16_t level;
        int decodedP; // of six P pictures after an I picture
    };
    const Case cases[] = { { 0, 6 }, { 17, 6 }, { 18, 3 }, { 19, 2 }, { 20, 1 }, { 21, 0 }, { 30, 0 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        DecoderState s;
        video::FixedPicturePool p(6);
        s.pool = &p;
        s.index = &index;
        s.strategy.level = c.level;
        video::ReferencePictures r(s);
        int decoded = 0;
        for (const char type : std::string("IPPPPPP")) {
            const int coding = type == 'I' ? 1 : 2;
            DecodedPicture* fresh = p.Allocate();
            ASSERT_NE(fresh, nullptr);
            s.codingType = coding;
            if (!r.Handle(coding, fresh))
                p.ReturnFront(fresh);
            decoded += coding == 2 && s.codingType == 2;
        }
        EXPECT_EQ(decoded, c.decodedP);
    }
}

TEST_F(ReferencePicturesTest, WalkingBitDropsBPicturesByMask)
{
    struct Case {
        std::uint32_t mask;
        int dropped; // of forty B pictures
    };
    const Case cases[] = { { 0x80000, 2 }, { 0x80200, 4 }, { 0, 0 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mask);
        state.strategy = { 0, 0x80000, c.mask, 0x80000 };
        Header('I');
        Header('P');
        int dropped = 0;
        for (int i = 0; i < 40; ++i)
            dropped += Header('B').result == video::kStatusPictureDropped;
        EXPECT_EQ(dropped, c.dropped);
    }
}

TEST_F(ReferencePicturesTest, OptionsDropBOrPPictures)
{
    state.options = state.savedOptions = DecoderState::kDropB;
    Header('I');
    Header('P');
    const Outcome b1 = Header('B');
    const Outcome b2 = Header('B');
    EXPECT_EQ(b1.result, video::kStatusPictureDropped);
    EXPECT_EQ(state.reportedType, 3);
    EXPECT_EQ(b2.number, b1.number + 1);

    DecoderState s;
    video::FixedPicturePool p(6);
    s.pool = &p;
    s.index = &index;
    s.options = s.savedOptions = DecoderState::kDropP;
    video::ReferencePictures r(s);
    int decoded = 0;
    for (const char type : std::string("IPBBPBBIPBB")) {
        const int coding = type == 'I' ? 1 : type == 'P' ? 2 : 3;
        DecodedPicture* fresh = p.Allocate();
        ASSERT_NE(fresh, nullptr);
        s.codingType = coding;
        if (!r.Handle(coding, fresh))
            p.ReturnFront(fresh);
        if (s.codingType != DecoderState::kTypeNotDecoded) {
            ++decoded;
            EXPECT_EQ(coding, 1);
        }
    }
    EXPECT_EQ(decoded, 2);
}

// After a seek the seek code numbers the next picture from the index; a B picture dropped there
// takes that number too, and the pictures after it follow on from it.
TEST_F(ReferencePicturesTest, DroppedBPictureAfterASeekIsNumberedFromTheIndex)
{
    struct PositionedIndex : video::FrameIndexHooks {
        std::int32_t CurrentPictureNumber() const override { return 5; }
    } positioned;
    state.index = &positioned;
    for (const char type : std::string("IP"))
        Header(type);
    state.options = state.savedOptions = DecoderState::kDropB;
    state.numberFromIndex = true; // positioned at picture 5, a B picture
    const Outcome dropped = Header('B');
    EXPECT_EQ(dropped.result, video::kStatusPictureDropped);
    EXPECT_EQ(dropped.number, 5);
    state.numberFromIndex = false;
    EXPECT_EQ(Header('B').number, 6);
    state.index = &index;
}

TEST_F(ReferencePicturesTest, HeldBPictureIsNotGivenBack)
{
    Header('I');
    Header('P');
    DecodedPicture* first = pool.Allocate();
    state.codingType = 3;
    ASSERT_TRUE(references.Handle(3, first));
    state.ready = nullptr;
    // Still queued for display: the next B picture must not give it back.
    first->flags = DecodedPicture::kQueued;
    const int freeBefore = pool.FreeCount();
    DecodedPicture* second = pool.Allocate();
    ASSERT_TRUE(references.Handle(3, second));
    EXPECT_EQ(pool.FreeCount(), freeBefore - 1);
    // Neither queued, nor on screen, nor complete: it goes back.
    second->flags = 0;
    DecodedPicture* third = pool.Allocate();
    ASSERT_TRUE(references.Handle(3, third));
    EXPECT_EQ(pool.FreeCount(), freeBefore - 1);
}

} // namespace
