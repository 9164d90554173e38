/*
 * Checks how pictures circulate between a session and the pool of buffers beneath it. Three of the
 * tests drain the pool through Allocate, set flags by hand as decoding or display would, give
 * pictures back through Return or SweepLost, and look at what can be handed out again. The flags
 * decide whether a buffer counts as free. The last test only compares the size of a half buffer
 * with the bytes a picture takes.
 */
#include "video/session/SessionPictures.h"

#include "TestPlatform.h"
#include "video/api/Status.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

using video::DecodedPicture;
using video::PictureBuffer;
using video::PlayerPicture;

class SessionPicturesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const video::PicturePool::Services services { &platform_.Get().registry, 0, "" };
        // A clip list's pool: private buffers only, so the test owns every buffer.
        ASSERT_EQ(pool_.Create(true, services), video::status::kSuccess);
    }

    // Allocates until null comes back, so any picture that is free afterwards was freed by the
    // test itself.
    std::vector<DecodedPicture*> TakeAll()
    {
        std::vector<DecodedPicture*> taken;
        while (DecodedPicture* picture = pictures_.Allocate())
            taken.push_back(picture);
        return taken;
    }

    // Order matters: members are destroyed in reverse, so the pictures go before their pool, and
    // the pool before the platform whose registry it was given.
    testing_support::TestPlatform platform_ { "session-pictures" };
    video::PicturePool pool_;
    video::SessionPictures pictures_ { pool_ };
};

TEST_F(SessionPicturesTest, HandsOutFreshPicturesOverThePoolsBuffers)
{
    std::vector<DecodedPicture*> taken = TakeAll();
    ASSERT_EQ(taken.size(), static_cast<std::size_t>(video::PicturePool::kClipListPrivateBuffers));
    EXPECT_FALSE(pictures_.HasFree());
    DecodedPicture* picture = taken.front();
    picture->frameNumber = 12;
    picture->flags = PlayerPicture::kComplete | PlayerPicture::kExamined;
    picture->displayTime = 480;
    pictures_.Return(static_cast<PlayerPicture*>(picture));
    EXPECT_TRUE(pictures_.HasFree());
    // The buffer's own header tells the pool (and other processes) what it holds.
    const PictureBuffer buffer(picture->Data());
    EXPECT_EQ(buffer.FrameNumber(), 12);
    // The examined flag set above does not reach the header.
    EXPECT_EQ(buffer.Flags(), PictureBuffer::kComplete);

    // Every other buffer is still taken, so only the one just returned can come back.
    DecodedPicture* again = pictures_.Allocate();
    ASSERT_EQ(again, picture) << "the same buffer comes back as the same picture";
    EXPECT_EQ(again->frameNumber, -1);
    EXPECT_EQ(again->flags, 0u);
    EXPECT_EQ(again->displayTime, -1);
}

TEST_F(SessionPicturesTest, ABufferStillHeldStaysOutOfTheFreeRing)
{
    struct Case {
        const char* what;
        std::uint32_t flags;
        bool freed;
    };
    const Case cases[] = {
        { "decoded, nowhere else", PlayerPicture::kComplete, true },
        { "examined only", PlayerPicture::kExamined, true },
        { "queued", PlayerPicture::kQueued | PlayerPicture::kComplete, false },
        { "on screen", PlayerPicture::kOnScreen, false },
        { "newest reference", PlayerPicture::kNewestReference, false },
        { "previous reference", PlayerPicture::kPreviousReference, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<DecodedPicture*> taken = TakeAll();
        taken.front()->flags = c.flags;
        pictures_.Return(taken.front());
        EXPECT_EQ(pictures_.HasFree(), c.freed);
        // Refills the pool for the next case, whose TakeAll would otherwise leave front() to read
        // an empty vector.
        pictures_.ReleaseAll();
    }
}

TEST_F(SessionPicturesTest, SweepKeepsWhatIsQueuedOnScreenOrReferenced)
{
    std::vector<DecodedPicture*> taken = TakeAll();
    for (DecodedPicture* picture : taken)
        picture->flags = PlayerPicture::kOnScreen;
    taken[3]->flags = PlayerPicture::kComplete; // lost on the way
    pictures_.SweepLost();
    EXPECT_EQ(pictures_.Allocate(), taken[3]);
    // The null shows that the sweep freed none of the pictures marked as on screen.
    EXPECT_EQ(pictures_.Allocate(), nullptr);
}

TEST_F(SessionPicturesTest, HalfBuffersHoldEveryMacroblockRowTheDecoderWrites)
{
    // The decoder lays out whole macroblock rows whatever the height; a half buffer sized for the
    // bare height would let the last rows run into the next picture.
    for (const int height : { 16, 97, 100, 112, 113, 120, 240 }) {
        SCOPED_TRACE(height);
        pictures_.SetPictureSize(176, height);
        // Rounds up to whole rows: 97 and 112 both give 7, 113 gives 8.
        const std::size_t rows = static_cast<std::size_t>((height + 15) / 16);
        const std::size_t written
            = DecodedPicture::kDataAt + rows * (DecodedPicture::kMacroblockRowBytes + DecodedPicture::kChromaRowBytes);
        // Without dual pictures there is no half to overrun, but that is accepted only above a
        // height of 112.
        if (pool_.DualPictureMode())
            EXPECT_GE(pool_.HalfSize(), written);
        else
            EXPECT_GT(height, 112);
    }
}

} // namespace
