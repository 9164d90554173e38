#include "video/pool/PicturePool.h"

#include "platform/registry/RegistryStore.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempFolder.h"
#include "video/api/ProductKey.h"
#include "video/api/Status.h"
#include "video/pool/PoolSizing.h"

#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using video::PictureBuffer;
using video::PicturePool;
using video::PoolSizing;

constexpr std::uint64_t kMB = 1024 * 1024;

TEST(PoolSizing, FollowsTheRegistryValueOrTheMachinesMemory)
{
    struct Case {
        const char* name;
        std::optional<std::vector<std::uint8_t>> value;
        std::uint64_t memory;
        PoolSizing expected;
    };
    const Case cases[] = {
        { "{12, 20}", std::vector<std::uint8_t> { 12, 20 }, 0, { true, 20, 12 } },
        { "{40}: capped at 30", std::vector<std::uint8_t> { 40 }, 0, { true, 30, 30 } },
        { "{8, 0}: no shared pool", std::vector<std::uint8_t> { 8, 0 }, 0, { false, 0, 0 } },
        { "{25, 10}: initial at most the capacity", std::vector<std::uint8_t> { 25, 10 }, 0, { true, 10, 10 } },
        { "{5, 7, 9}: extra bytes ignored", std::vector<std::uint8_t> { 5, 7, 9 }, 0, { true, 7, 5 } },
        { "empty value: by memory", std::vector<std::uint8_t> {}, 64 * kMB, { true, 30, 24 } },
        { "16 MB", std::nullopt, 16 * kMB, { true, 18, 12 } },
        { "24 MB", std::nullopt, 24 * kMB, { true, 24, 18 } },
        { "32 MB", std::nullopt, 32 * kMB, { true, 24, 18 } },
        { "32 MB and a byte", std::nullopt, 32 * kMB + 1, { true, 30, 24 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PoolSizing got = PoolSizing::Choose(c.value, c.memory);
        EXPECT_EQ(got.shared, c.expected.shared);
        EXPECT_EQ(got.capacity, c.expected.capacity);
        EXPECT_EQ(got.initial, c.expected.initial);
    }
}

// Each test gets its own names for the shared objects and its own registry file.
class PicturePoolTest : public ::testing::Test {
protected:
    PicturePoolTest()
        : registry_(folder_.File("registry.txt"))
    {
        services_.registry = &registry_;
        services_.physicalMemory = 64 * kMB;
        services_.ipcNamespace = "pooltest-" + std::to_string(getpid()) + "-"
            + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    }

    void SetVideoBuffers(std::vector<std::uint8_t> value)
    {
        ASSERT_EQ(registry_.WriteBinary(
                      platform::RegistryRoot::LocalMachine, video::kProductKey, PicturePool::kVideoBuffersValue, value),
            0u);
    }
    static void Complete(PictureBuffer buffer, std::int32_t frame)
    {
        buffer.SetFrameNumber(frame);
        buffer.SetFlags(PictureBuffer::kComplete);
    }

    testsupport::TempFolder folder_;
    platform::RegistryStore registry_;
    PicturePool::Services services_;
};

TEST_F(PicturePoolTest, SetsUpTheRegisteredCountAndGrowsToTheCapacity)
{
    SetVideoBuffers({ 12, 20 });
    PicturePool pool;
    ASSERT_EQ(pool.Create(false, services_), video::status::kSuccess);
    ASSERT_TRUE(pool.HasSharedPool());
    EXPECT_EQ(pool.OwnerNumber(), 1);
    auto header = *pool.SharedHeader();
    EXPECT_EQ(header.SetUpCount(), 12);
    EXPECT_EQ(header.Capacity(), 20);
    EXPECT_EQ(header.RingCount(), 12);

    std::vector<PictureBuffer> taken;
    for (int i = 0; i < 20; ++i)
        taken.push_back(pool.Allocate());
    EXPECT_EQ(header.SetUpCount(), 20);
    // The shared buffers are used up; the six private ones come next, then nothing.
    for (int i = 0; i < PicturePool::kPrivateBuffers; ++i)
        EXPECT_TRUE(pool.Allocate().Valid());
    EXPECT_FALSE(pool.Allocate().Valid());
    EXPECT_FALSE(pool.HasFree());
    for (const PictureBuffer buffer : taken) {
        EXPECT_EQ(buffer.FrameNumber(), PictureBuffer::kUnnumbered);
        EXPECT_EQ(buffer.Owner(), 1);
    }
}

TEST_F(PicturePoolTest, ZeroCapacityMeansPrivateBuffersOnly)
{
    SetVideoBuffers({ 8, 0 });
    PicturePool pool;
    ASSERT_EQ(pool.Create(false, services_), video::status::kSuccess);
    EXPECT_FALSE(pool.HasSharedPool());
    EXPECT_EQ(pool.PrivateBufferCount(), 6);
}

TEST_F(PicturePoolTest, AClipListPoolHasTwelvePrivateBuffers)
{
    PicturePool pool;
    ASSERT_EQ(pool.Create(true, services_), video::status::kSuccess);
    EXPECT_FALSE(pool.HasSharedPool());
    EXPECT_EQ(pool.PrivateBufferCount(), 12);
}

TEST_F(PicturePoolTest, ReturnKeepsBuffersStillInUseAndOrdersTheRing)
{
    SetVideoBuffers({ 3, 3 });
    PicturePool pool;
    ASSERT_EQ(pool.Create(false, services_), video::status::kSuccess);
    PictureBuffer a = pool.Allocate();
    PictureBuffer b = pool.Allocate();
    PictureBuffer c = pool.Allocate();
    auto header = *pool.SharedHeader();
    EXPECT_TRUE(header.RingEmpty());
    EXPECT_EQ(header.Ring(0), -0 - 100); // a taken slot remembers its index

    for (const std::uint16_t flags :
        { PictureBuffer::kQueued, PictureBuffer::kOnScreen, PictureBuffer::kNewestReference }) {
        SCOPED_TRACE(flags);
        a.SetFlags(flags | PictureBuffer::kComplete);
        pool.Return(a);
        EXPECT_TRUE(header.RingEmpty());
    }
    a.SetFlags(PictureBuffer::kComplete);
    pool.Return(a);
    pool.Return(a); // twice: still one entry
    pool.Return(b);
    pool.ReturnFront(c);
    EXPECT_EQ(header.RingCount(), 3);
    EXPECT_EQ(a.Mark1(), PictureBuffer::kInRingMark);
    // c went to the front, so it comes out first, then a, then b.
    EXPECT_EQ(pool.Allocate(), c);
    EXPECT_EQ(pool.Allocate(), a);
    EXPECT_EQ(pool.Allocate(), b);
    EXPECT_NE(b.Mark1(), PictureBuffer::kInRingMark);
}

TEST_F(PicturePoolTest, FindsCachedPicturesUntilTheyAreTakenOrInvalidated)
{
    SetVideoBuffers({ 4, 4 });
    PicturePool pool;
    ASSERT_EQ(pool.Create(false, services_), video::status::kSuccess);
    std::vector<PictureBuffer> buffers;
    for (int frame = 10; frame < 14; ++frame) {
        buffers.push_back(pool.Allocate());
        Complete(buffers.back(), frame);
    }
    for (const PictureBuffer buffer : buffers)
        pool.Return(buffer);

    const PictureBuffer found = pool.FindCached(12);
    EXPECT_EQ(found, buffers[2]);
    EXPECT_EQ(found.Flags(), PictureBuffer::kComplete);
    EXPECT_EQ(pool.SharedHeader()->RingCount(), 3);
    EXPECT_FALSE(pool.FindCached(12).Valid()); // taken out of the ring
    EXPECT_FALSE(pool.FindCached(99).Valid());

    pool.InvalidateAfter(10);
    EXPECT_FALSE(pool.FindCached(11).Valid());
    EXPECT_EQ(buffers[1].FrameNumber(), PictureBuffer::kInvalidated);
    EXPECT_EQ(buffers[3].Owner(), PictureBuffer::kNoOwner);
    EXPECT_EQ(pool.FindCached(10), buffers[0]);
}

TEST_F(PicturePoolTest, FindsCachedPrivatePictures)
{
    SetVideoBuffers({ 0 });
    PicturePool pool;
    ASSERT_EQ(pool.Create(false, services_), video::status::kSuccess);
    PictureBuffer buffer = pool.Allocate();
    Complete(buffer, 5);
    pool.Return(buffer);
    EXPECT_EQ(pool.FindCached(5), buffer);
    EXPECT_FALSE(pool.FindCached(5).Valid());
}

TEST_F(PicturePoolTest, SweepRecoversLostBuffersAndReleaseAllFreesEverything)
{
    SetVideoBuffers({ 2, 2 });
    PicturePool pool;
    ASSERT_EQ(pool.Create(false, services_), video::status::kSuccess);
    const PictureBuffer kept = pool.Allocate();
    pool.Allocate(); // lost: never returned
    const PictureBuffer privateKept = pool.Allocate();
    pool.Allocate(); // a private one, lost too
    auto header = *pool.SharedHeader();
    EXPECT_TRUE(header.RingEmpty());

    const PictureBuffer inUse[] = { kept, privateKept };
    pool.Sweep(inUse);
    EXPECT_EQ(header.RingCount(), 1);
    EXPECT_FALSE(header.InRing(0));
    EXPECT_TRUE(header.InRing(1));
    int privateFree = 0;
    for (PictureBuffer b = pool.Allocate(); b.Valid(); b = pool.Allocate())
        ++privateFree;
    EXPECT_EQ(privateFree, 1 + 5); // the recovered shared buffer, then five private ones

    pool.ReleaseAll();
    EXPECT_EQ(header.RingCount(), 2);
    EXPECT_EQ(kept.FrameNumber(), PictureBuffer::kFree);
    EXPECT_TRUE(pool.HasFree());
}

TEST_F(PicturePoolTest, PutsTwoSmallPicturesInOneBuffer)
{
    struct Case {
        int height;
        bool dual;
    };
    for (const Case c : { Case { 112, true }, Case { 113, true }, Case { 114, false }, Case { 120, false } }) {
        SCOPED_TRACE(c.height);
        PicturePool pool;
        pool.SetPictureSize(176, c.height);
        EXPECT_EQ(pool.DualPictureMode(), c.dual);
    }

    SetVideoBuffers({ 1, 1 });
    PicturePool pool;
    ASSERT_EQ(pool.Create(false, services_), video::status::kSuccess);
    pool.SetPictureSize(176, 112);
    const PictureBuffer first = pool.Allocate();
    const PictureBuffer second = pool.Allocate();
    EXPECT_EQ(second.Base(), first.Base() + pool.HalfSize());
    EXPECT_EQ(pool.HalfSize(), 528u * 112 + PictureBuffer::kHeaderSize);
    auto header = *pool.SharedHeader();
    pool.Return(first);
    EXPECT_TRUE(header.RingEmpty()); // the other half is still in use
    EXPECT_EQ(pool.Allocate(), first); // the free half is handed out again
    pool.Return(first);
    pool.Return(second);
    EXPECT_EQ(header.RingCount(), 1); // both halves free: the whole buffer goes back
}

// Takes every picture the pool hands out, until it has none.
std::vector<PictureBuffer> TakeAll(PicturePool& pool)
{
    std::vector<PictureBuffer> taken;
    for (PictureBuffer b = pool.Allocate(); b.Valid(); b = pool.Allocate())
        taken.push_back(b);
    return taken;
}

// A stream whose sequence headers change the picture size while pictures of the old size are
// still out (in the display queue, on screen, as references): once they are all back, the pool
// hands out as many pictures of the new size as it has room for. A split buffer whose second
// half could not be given back stayed out for good, and a movie alternating sizes ran the pool
// dry.
TEST_F(PicturePoolTest, PicturesOfTheOldSizeComeBackAfterTheSizeChanges)
{
    struct Case {
        const char* name;
        int before;
        int after;
        std::size_t room; // pictures of the new size in the six private buffers
    };
    const Case cases[] = {
        { "split to whole", 16, 240, 6 },
        { "split, larger halves", 16, 32, 12 },
        { "split, smaller halves", 112, 16, 12 },
        { "whole to split", 240, 16, 12 },
    };
    SetVideoBuffers({ 0, 0 }); // private buffers only: six
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PicturePool pool;
        ASSERT_EQ(pool.Create(false, services_), video::status::kSuccess);
        pool.SetPictureSize(352, c.before);
        const std::vector<PictureBuffer> old = TakeAll(pool);
        pool.SetPictureSize(352, c.after);
        for (const PictureBuffer b : old)
            pool.Return(b);
        const std::vector<PictureBuffer> fresh = TakeAll(pool);
        EXPECT_EQ(fresh.size(), c.room);
        EXPECT_FALSE(pool.HasFree());
        for (const PictureBuffer b : fresh)
            pool.Return(b);
        EXPECT_EQ(TakeAll(pool).size(), c.room);
    }
}

// Pictures of the new size never share memory with pictures of the old size still out.
TEST_F(PicturePoolTest, NewHalvesNeverOverlapOldOnesStillOut)
{
    SetVideoBuffers({ 0, 0 });
    PicturePool pool;
    ASSERT_EQ(pool.Create(false, services_), video::status::kSuccess);
    pool.SetPictureSize(352, 16);
    const std::size_t oldHalf = pool.HalfSize();
    PictureBuffer first = pool.Allocate();
    PictureBuffer second = pool.Allocate(); // the second half of the same buffer
    ASSERT_EQ(second.Base(), first.Base() + oldHalf);
    pool.Return(first); // the buffer's first half is free again, its second still out
    pool.SetPictureSize(352, 96);
    const std::size_t newHalf = pool.HalfSize();
    for (const PictureBuffer b : TakeAll(pool)) {
        const bool overlaps = b.Base() < second.Base() + oldHalf && second.Base() < b.Base() + newHalf;
        EXPECT_FALSE(overlaps) << "a new picture at " << static_cast<const void*>(b.Base())
                               << " overlaps the old one still out";
    }
}

// Releasing everything (a new position) frees the halves of split buffers too: a half left
// marked as taken was lost, and a half left marked as free was handed out again together with
// its whole buffer, so two pictures shared memory.
TEST_F(PicturePoolTest, ReleaseAllFreesTheHalvesOfSplitBuffers)
{
    SetVideoBuffers({ 0, 0 });
    PicturePool pool;
    ASSERT_EQ(pool.Create(false, services_), video::status::kSuccess);
    pool.SetPictureSize(352, 16);
    pool.Allocate(); // half of the first buffer taken, the other half free
    pool.ReleaseAll();
    const std::vector<PictureBuffer> taken = TakeAll(pool);
    EXPECT_EQ(taken.size(), 12u);
    std::set<std::uint8_t*> seen;
    for (const PictureBuffer b : taken)
        EXPECT_TRUE(seen.insert(b.Base()).second) << "handed out twice";
}

// Any process of the user can write the shared head; damaged values must not lead outside it.
TEST_F(PicturePoolTest, NeverHandsOutABufferOutsideTheSharedMemory)
{
    SetVideoBuffers({ 2, 3 });
    PicturePool pool;
    ASSERT_EQ(pool.Create(false, services_), video::status::kSuccess);
    auto header = *pool.SharedHeader();
    header.SetCapacity(1000);
    header.SetSetUpCount(-5);
    header.SetRing(0, 77);
    header.SetRing(1, -3);
    header.SetHead(0); // slots 0 and 1 hold the bad entries 77 and -3
    header.SetTail(2);
    std::set<std::uint8_t*> seen;
    for (PictureBuffer b = pool.Allocate(); b.Valid(); b = pool.Allocate())
        ASSERT_TRUE(seen.insert(b.Base()).second) << "handed out twice";
    // The bad entries are passed over; three shared buffers fit the memory (the mapping was made
    // for 3), then the six private ones.
    EXPECT_EQ(seen.size(), 3u + 6u);
}

TEST_F(PicturePoolTest, TheLastUserRemovesTheSharedPool)
{
    SetVideoBuffers({ 2, 3 });
    {
        PicturePool first;
        PicturePool second;
        ASSERT_EQ(first.Create(false, services_), video::status::kSuccess);
        ASSERT_EQ(second.Create(false, services_), video::status::kSuccess);
        EXPECT_EQ(second.OwnerNumber(), 2);
    }
    SetVideoBuffers({ 5, 5 });
    PicturePool again;
    ASSERT_EQ(again.Create(false, services_), video::status::kSuccess);
    EXPECT_EQ(again.OwnerNumber(), 1);
    EXPECT_EQ(again.SharedHeader()->Capacity(), 5);
}

// A second process attaches to the same pool and ring; neither takes the other's cached pictures.
TEST_F(PicturePoolTest, ASecondProcessSharesTheRingButNotTheCachedPictures)
{
    SetVideoBuffers({ 4, 6 });
    PicturePool pool;
    ASSERT_EQ(pool.Create(false, services_), video::status::kSuccess);
    PictureBuffer mine = pool.Allocate();
    Complete(mine, 7);
    pool.Return(mine);

    int toChild[2];
    int toParent[2];
    ASSERT_EQ(pipe(toChild), 0);
    ASSERT_EQ(pipe(toParent), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The exit code tells the parent which check failed; the pool is closed before the exit.
        const auto run = [&]() -> int {
            PicturePool other;
            if (other.Create(false, services_) != video::status::kSuccess || !other.HasSharedPool())
                return 10;
            if (other.OwnerNumber() != 2)
                return 11;
            if (other.FindCached(7).Valid())
                return 12;
            PictureBuffer theirs = other.Allocate();
            if (!theirs.Valid() || theirs.Owner() != 2)
                return 13;
            Complete(theirs, 8);
            other.Return(theirs);
            char ready = 'r';
            if (write(toParent[1], &ready, 1) != 1)
                return 14;
            char done = 0;
            if (read(toChild[0], &done, 1) != 1) // stay attached until the parent has looked
                return 15;
            return 0;
        };
        _exit(run());
    }
    char ready = 0;
    ASSERT_EQ(read(toParent[0], &ready, 1), 1);
    EXPECT_EQ(pool.SharedHeader()->AttachCount(), 2);
    EXPECT_FALSE(pool.FindCached(8).Valid()); // the child's picture
    EXPECT_EQ(pool.FindCached(7), mine);
    char done = 'd';
    ASSERT_EQ(write(toChild[1], &done, 1), 1);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    for (const int fd : { toChild[0], toChild[1], toParent[0], toParent[1] })
        close(fd);
}

// A player killed in the middle of play leaves its pool, with its buffers taken and perhaps the
// mutex held. The next player, alone, gets a new pool: owner 1, every buffer free, nothing waited for.
TEST_F(PicturePoolTest, APlayerAfterAKilledOneGetsAFreshPool)
{
    SetVideoBuffers({ 3, 3 });
    {
        testsupport::ChildProcess killed([&](testsupport::ChildProcess& self) {
            PicturePool pool;
            if (pool.Create(false, services_) != video::status::kSuccess || !pool.HasSharedPool())
                return 10;
            while (pool.Allocate().Valid()) { }
            self.Tell('t');
            pause();
            return 0;
        });
        ASSERT_EQ(killed.Heard(), 't');
        killed.Kill();
    }
    PicturePool next;
    ASSERT_EQ(next.Create(false, services_), video::status::kSuccess);
    ASSERT_TRUE(next.HasSharedPool());
    EXPECT_EQ(next.OwnerNumber(), 1);
    int taken = 0;
    while (next.Allocate().Valid())
        ++taken;
    EXPECT_EQ(taken, PicturePool::kPrivateBuffers + 3);
}

TEST(PictureBuffer, KeepsEveryFieldAtItsOffset)
{
    std::vector<std::uint8_t> memory(PictureBuffer::kSize, 0);
    PictureBuffer buffer(memory.data());
    buffer.SetFrameNumber(-42);
    buffer.SetOwner(3);
    buffer.SetCodingType(2);
    buffer.SetFlags(0x21);
    buffer.SetSkippedCount(-2);
    buffer.SetDisplayTime(1000);
    buffer.SetVideoTimeStamp(0x11223344);
    buffer.SetVector(PictureBuffer::VectorArray::BackwardY, 329, 77);
    buffer.SetVector(PictureBuffer::VectorArray::BackwardY, 330, 99); // outside: ignored
    buffer.SetMark2(PictureBuffer::kInRingMark);
    std::int32_t frame = 0;
    std::memcpy(&frame, memory.data(), 4);
    EXPECT_EQ(frame, -42);
    EXPECT_EQ(memory[8], 2);
    std::uint16_t flags = 0;
    std::memcpy(&flags, memory.data() + 12, 2);
    EXPECT_EQ(flags, 0x21);
    std::int32_t vector = 0;
    std::memcpy(&vector, memory.data() + 3996 + 329 * 4, 4);
    EXPECT_EQ(vector, 77);
    EXPECT_EQ(memory[5316], 0); // the next array is untouched
    std::uint32_t mark = 0;
    std::memcpy(&mark, memory.data() + 6640, 4);
    EXPECT_EQ(mark, PictureBuffer::kInRingMark);
    EXPECT_EQ(buffer.Chrominance(240) - buffer.Luminance(), 15 * 5632);
    EXPECT_EQ(buffer.Chrominance(240) + 8 * 15 * 352, memory.data() + PictureBuffer::kSize);
}

} // namespace
