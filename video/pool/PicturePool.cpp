/*
 * Hands out fixed-size picture buffers from a ring in shared memory, and from a private array once
 * the ring and its spare capacity yield nothing. Create sets up both sources; Destroy gives back
 * what the pool owns before unmapping. Allocation takes from the ring's head, and returned buffers
 * rejoin at either end with header and picture intact, so FindCached can pull one out again by
 * frame number. For small pictures a layer of split slots on top deals in halves. The ring and its
 * counters change under the named mutex, while the private free list and the split slots belong to
 * this object and have no lock.
 */
#include "video/pool/PicturePool.h"

#include "platform/ipc/IpcName.h"
#include "platform/registry/RegistryStore.h"
#include "video/api/ProductKey.h"
#include "video/api/Status.h"
#include "video/pool/PoolSizing.h"

#include <algorithm>
#include <atomic>
#include <new>

namespace video {

namespace {

// Ring slots taken by an allocation hold this encoding of the index.
std::int32_t TakenSlot(std::int32_t index)
{
    // Index 0 becomes -100 and index 5 becomes -105, so a taken slot is always negative and the
    // `entry >= 0` tests pass over it.
    return -index - 100;
}

// Owner marks identify the taking pool within its process; never the in-ring mark.
std::uint32_t NextIdentity()
{
    // Steps by two because a pool uses two marks, this value and the next: the first pool gets
    // 0x51500000 and 0x51500001, the second starts at 0x51500002.
    static std::atomic<std::uint32_t> counter { 0x51500000 };
    return counter.fetch_add(2);
}

// Ties the mutex to a scope, so the early returns in the methods below release it as well.
class Locked {
public:
    explicit Locked(platform::ipc::NamedMutex& mutex)
        : mutex_(mutex)
    {
        mutex_.Lock();
    }
    ~Locked() { mutex_.Unlock(); }
    Locked(const Locked&) = delete;
    Locked& operator=(const Locked&) = delete;

private:
    platform::ipc::NamedMutex& mutex_;
};

// Tests a range, not equality: the second half of a split buffer starts inside the whole one, so
// listing either half counts as listing the whole.
bool Listed(std::span<const PictureBuffer> inUse, PictureBuffer buffer)
{
    return std::any_of(inUse.begin(), inUse.end(), [buffer](PictureBuffer used) {
        return used.Base() >= buffer.Base() && used.Base() < buffer.Base() + PictureBuffer::kSize;
    });
}

// Clearing the flags drops "complete", without which FindCached does not match. Mark1 and Mark2
// stay untouched, so a buffer already resting in the ring keeps its in-ring marks.
void MarkFree(PictureBuffer buffer, std::int32_t frameNumber)
{
    buffer.SetFrameNumber(frameNumber);
    buffer.SetOwner(PictureBuffer::kNoOwner);
    buffer.SetFlags(0);
}

} // namespace

std::int32_t PicturePool::Create(bool localOnly, const Services& services)
{
    // This also resets dual-picture mode, so SetPictureSize has to be called after Create, not
    // before.
    Destroy();
    identity1_ = NextIdentity();
    identity2_ = identity1_ + 1;
    if (localOnly) {
        if (!AllocatePrivate(kClipListPrivateBuffers) && !AllocatePrivate(kPrivateBuffers))
            return status::kOutOfMemory;
        return status::kSuccess;
    }
    if (!AllocatePrivate(kPrivateBuffers))
        return status::kOutOfMemory;
    bool existed = false;
    if (!mutex_.Create(platform::ipc::PosixName(services.ipcNamespace, kMutexName), true, existed)) {
        // Sharing is optional: without the mutex the pool carries on with private buffers alone,
        // and Create still succeeds.
        GiveUpShared(true);
        return status::kSuccess;
    }
    if (existed)
        AttachShared(services);
    else
        CreateShared(services);
    return status::kSuccess;
}

void PicturePool::AttachShared(const Services& services)
{
    mutex_.Lock();
    const auto result = memory_.Open(platform::ipc::PosixName(services.ipcNamespace, kMemoryName), 0, false, nullptr);
    // The header may be read only if the mapping reaches past it. UsableCapacity relies on the
    // same minimum, because it subtracts kBuffersOffset from an unsigned size.
    if (result == platform::ipc::SharedMemory::Result::Failed || memory_.Size() < SharedPoolHeader::kBuffersOffset) {
        memory_.Close();
        mutex_.Unlock();
        mutex_.Close();
        return;
    }
    SharedPoolHeader header(memory_.Data());
    // Counting under the mutex gives each pool its own number: the creator gets 1, the next pool
    // 2. Destroy does not lower the count, so a later pool cannot take an earlier one's pictures
    // for its own.
    owner_ = header.AttachCount() + 1;
    header.SetAttachCount(owner_);
    mutex_.Unlock();
}

void PicturePool::CreateShared(const Services& services)
{
    // The new mutex is ours until the pool is filled, so attachers wait for a complete pool.
    std::optional<std::vector<std::uint8_t>> value;
    std::vector<std::uint8_t> bytes;
    if (services.registry
        && services.registry->ReadBinary(platform::RegistryRoot::LocalMachine, kProductKey, kVideoBuffersValue, bytes)
            == 0)
        value = bytes;
    const PoolSizing sizing = PoolSizing::Choose(value, services.physicalMemory);
    // This is a choice, not a failure: the six private buffers stay as they are and are not raised
    // to twelve as GiveUpShared(true) would do.
    if (!sizing.shared) {
        mutex_.Unlock();
        mutex_.Close();
        return;
    }
    // Tried in order until one can be mapped: first with room to grow, then with no spare
    // capacity, last with the fixed fallback count.
    const std::pair<int, int> attempts[] = {
        { sizing.capacity, sizing.initial },
        { sizing.initial, sizing.initial },
        { kFallbackSharedBuffers, kFallbackSharedBuffers },
    };
    const std::string name = platform::ipc::PosixName(services.ipcNamespace, kMemoryName);
    for (const auto& attempt : attempts) {
        const int capacity = attempt.first;
        const int initial = attempt.second;
        const auto fill = [capacity, initial](std::uint8_t* data, std::size_t) {
            SharedPoolHeader header(data);
            header.SetAttachCount(0);
            header.SetSetUpCount(initial);
            header.SetCapacity(capacity);
            // Only the first `initial` buffers get a header and a ring slot. With capacity 20 and
            // initial 12, buffers 12 to 19 stay untouched until AllocateWhole finds no usable ring
            // entry and raises the set-up count.
            for (int i = 0; i < initial; ++i) {
                header.SetRing(i, i);
                MarkFree(PictureBuffer(data + SharedPoolHeader::BytesFor(i)), PictureBuffer::kFree);
            }
            header.SetHead(0);
            header.SetTail(initial);
        };
        const auto result = memory_.Open(name, SharedPoolHeader::BytesFor(capacity), true, fill);
        if (result != platform::ipc::SharedMemory::Result::Failed
            && memory_.Size() >= SharedPoolHeader::kBuffersOffset) {
            SharedPoolHeader header(memory_.Data());
            owner_ = header.AttachCount() + 1;
            header.SetAttachCount(owner_);
            mutex_.Unlock();
            return;
        }
        memory_.Close();
    }
    GiveUpShared(true);
}

// Growing replaces the private array, so this may run only inside Create, before any private
// buffer has been handed out.
void PicturePool::GiveUpShared(bool morePrivate)
{
    mutex_.Unlock();
    mutex_.Close();
    memory_.Close();
    if (morePrivate && privateCount_ < kClipListPrivateBuffers) {
        // AllocatePrivate overwrites the array, the count and the free list even when it fails, so
        // the working set is put aside first and restored if the larger one cannot be had.
        const int had = privateCount_;
        std::unique_ptr<std::uint8_t[]> kept = std::move(private_);
        std::vector<bool> keptFree = std::move(privateFree_);
        if (!AllocatePrivate(kClipListPrivateBuffers)) {
            private_ = std::move(kept);
            privateFree_ = std::move(keptFree);
            privateCount_ = had;
        }
    }
}

bool PicturePool::AllocatePrivate(int count)
{
    // The nothrow form turns a lack of memory into null, which the callers answer with a smaller
    // count or an error code. Twelve buffers take 12 x 133,384 = 1,600,608 bytes.
    private_.reset(new (std::nothrow) std::uint8_t[static_cast<std::size_t>(count) * PictureBuffer::kSize]());
    if (!private_) {
        privateCount_ = 0;
        privateFree_.clear();
        return false;
    }
    privateCount_ = count;
    privateFree_.assign(static_cast<std::size_t>(count), true);
    for (int i = 0; i < count; ++i)
        MarkFree(PrivateBuffer(i), PictureBuffer::kFree);
    return true;
}

void PicturePool::Destroy()
{
    // Must come before both closes: it writes to the mapped block under the mutex, and without it
    // the shared buffers still held here would stay out of the ring.
    ReleaseAll();
    memory_.Close();
    mutex_.Close();
    private_.reset();
    privateCount_ = 0;
    privateFree_.clear();
    owner_ = 0;
    dual_ = false;
    halfSize_ = 0;
}

std::optional<SharedPoolHeader> PicturePool::SharedHeader() const
{
    if (!memory_.IsOpen())
        return std::nullopt;
    return SharedPoolHeader(memory_.Data());
}

PictureBuffer PicturePool::PrivateBuffer(int index) const
{
    return PictureBuffer(private_.get() + static_cast<std::size_t>(index) * PictureBuffer::kSize);
}

PictureBuffer PicturePool::SharedBuffer(int index) const
{
    return PictureBuffer(memory_.Data() + SharedPoolHeader::BytesFor(index));
}

namespace {

// The capacity as far as the mapped memory really holds it.
int UsableCapacity(const SharedPoolHeader& header, std::size_t memorySize)
{
    // The header's count is writable by other processes, so it is limited by what is really
    // mapped. A capacity of 20 over room for 12 gives 12, and a negative one gives 0.
    const auto fits = static_cast<int>((memorySize - SharedPoolHeader::kBuffersOffset) / PictureBuffer::kSize);
    return std::clamp(header.Capacity(), 0, std::min(fits, PoolSizing::kMaxCapacity));
}

int UsableSetUpCount(const SharedPoolHeader& header, std::size_t memorySize)
{
    return std::clamp(header.SetUpCount(), 0, UsableCapacity(header, memorySize));
}

} // namespace

int PicturePool::SharedIndex(PictureBuffer buffer) const
{
    if (!memory_.IsOpen() || !buffer.Valid())
        return -1;
    const std::uint8_t* first = memory_.Data() + SharedPoolHeader::kBuffersOffset;
    if (buffer.Base() < first)
        return -1;
    const auto offset = static_cast<std::size_t>(buffer.Base() - first);
    const int capacity = UsableCapacity(SharedPoolHeader(memory_.Data()), memory_.Size());
    // Only the exact start of a buffer counts: offset 266,768 is 2 x 133,384 and gives index 2,
    // while a second half, lying inside a buffer, gives -1.
    if (offset % PictureBuffer::kSize != 0 || offset / PictureBuffer::kSize >= static_cast<std::size_t>(capacity))
        return -1;
    return static_cast<int>(offset / PictureBuffer::kSize);
}

int PicturePool::PrivateIndex(PictureBuffer buffer) const
{
    if (!private_ || !buffer.Valid() || buffer.Base() < private_.get())
        return -1;
    const auto offset = static_cast<std::size_t>(buffer.Base() - private_.get());
    if (offset % PictureBuffer::kSize != 0 || offset / PictureBuffer::kSize >= static_cast<std::size_t>(privateCount_))
        return -1;
    return static_cast<int>(offset / PictureBuffer::kSize);
}

// Touches the header only. The owner number lets ForEachOwnSharedBuffer find the buffer later, and
// the two identities replace the in-ring marks.
void PicturePool::Stamp(PictureBuffer buffer) const
{
    buffer.SetFrameNumber(PictureBuffer::kUnnumbered);
    buffer.SetOwner(owner_);
    buffer.SetFlags(0);
    buffer.SetMark1(identity1_);
    buffer.SetMark2(identity2_);
}

PictureBuffer PicturePool::Allocate()
{
    if (!dual_)
        return AllocateWhole();
    // Fill up buffers that are already split before splitting another. Slots of a different half
    // size are passed over, since their second half starts elsewhere.
    for (DualSlot& slot : dualSlots_) {
        if (!slot.whole.Valid() || slot.halfSize != halfSize_)
            continue;
        for (int half = 0; half < 2; ++half) {
            if (!slot.halfInUse[half]) {
                slot.halfInUse[half] = true;
                PictureBuffer piece(slot.whole.Base() + static_cast<std::size_t>(half) * halfSize_);
                Stamp(piece);
                return piece;
            }
        }
    }
    for (DualSlot& slot : dualSlots_) {
        if (slot.whole.Valid())
            continue;
        const PictureBuffer whole = AllocateWhole();
        if (!whole.Valid())
            return whole;
        // The first half begins where the whole buffer does, so the stamp from AllocateWhole
        // already serves it.
        slot = { whole, { true, false }, halfSize_ };
        return whole;
    }
    return {};
}

PictureBuffer PicturePool::AllocateWhole()
{
    if (memory_.IsOpen()) {
        Locked lock(mutex_);
        SharedPoolHeader header(memory_.Data());
        const int capacity = UsableCapacity(header, memory_.Size());
        int index = -1;
        // Taking from the head reuses the longest-waiting buffer first, which keeps recently
        // returned pictures findable longer. The head also moves past taken or out-of-range
        // entries, so they are dropped for good.
        while (index < 0 && !header.RingEmpty()) {
            const int slot = header.Head();
            const std::int32_t entry = header.Ring(slot);
            header.SetHead(slot + 1);
            if (entry >= 0 && entry < capacity) {
                header.SetRing(slot, TakenSlot(entry));
                index = entry;
            }
        }
        const int setUp = UsableSetUpCount(header, memory_.Size());
        // No usable entry was left, so one more buffer is set up: with 12 of 20 in use, index 12
        // is handed out and the count becomes 13.
        if (index < 0 && setUp < capacity) {
            index = setUp;
            header.SetSetUpCount(setUp + 1);
        }
        if (index >= 0) {
            PictureBuffer buffer = SharedBuffer(index);
            Stamp(buffer);
            return buffer;
        }
    }
    for (int i = 0; i < privateCount_; ++i) {
        if (privateFree_[static_cast<std::size_t>(i)]) {
            privateFree_[static_cast<std::size_t>(i)] = false;
            PictureBuffer buffer = PrivateBuffer(i);
            Stamp(buffer);
            return buffer;
        }
    }
    return {};
}

void PicturePool::Return(PictureBuffer buffer)
{
    ReturnHalf(buffer, End::Back);
}

void PicturePool::ReturnFront(PictureBuffer buffer)
{
    ReturnHalf(buffer, End::Front);
}

void PicturePool::ReturnHalf(PictureBuffer piece, End end)
{
    // Searched even when dual-picture mode is off now, because halves of an earlier picture size
    // may still be out. The slot's own half size is used for the same reason.
    for (DualSlot& slot : dualSlots_) {
        if (!slot.whole.Valid())
            continue;
        int half = -1;
        if (piece.Base() == slot.whole.Base())
            half = 0;
        else if (piece.Base() == slot.whole.Base() + slot.halfSize)
            half = 1;
        if (half < 0)
            continue;
        // The half stays in use, so the caller has to return it again once the other flags are
        // cleared.
        if (piece.Flags() & ~PictureBuffer::kComplete)
            return;
        slot.halfInUse[static_cast<std::size_t>(half)] = false;
        if (!slot.halfInUse[0] && !slot.halfInUse[1]) {
            PictureBuffer whole = slot.whole;
            slot = {};
            // Without "complete", FindCached cannot mistake the first half's header for a whole
            // cached picture.
            whole.SetFlags(0);
            ReturnWhole(whole, end);
        }
        return;
    }
    ReturnWhole(piece, end);
}

void PicturePool::ReturnWhole(PictureBuffer buffer, End end)
{
    if (!buffer.Valid() || (buffer.Flags() & ~PictureBuffer::kComplete))
        return;
    // Private buffers have no ring, so `end` makes no difference to them.
    if (const int index = PrivateIndex(buffer); index >= 0) {
        privateFree_[static_cast<std::size_t>(index)] = true;
        return;
    }
    const int index = SharedIndex(buffer);
    if (index < 0)
        return;
    Locked lock(mutex_);
    SharedPoolHeader header(memory_.Data());
    PutInRing(header, index, end);
}

void PicturePool::PutInRing(SharedPoolHeader& header, int index, End end) const
{
    // A buffer returned twice must not sit in the ring twice: two allocations would share it.
    if (header.InRing(index))
        return;
    PictureBuffer buffer = SharedBuffer(index);
    buffer.SetMark1(PictureBuffer::kInRingMark);
    buffer.SetMark2(PictureBuffer::kInRingMark);
    if (end == End::Back)
        header.PushBack(index);
    else
        header.PushFront(index);
}

// Returns a ring slot, not a buffer index. The mutex must be held, as the ring could otherwise
// shift during the walk.
template <typename Match> int PicturePool::FindInRing(const SharedPoolHeader& header, Match match) const
{
    const int capacity = UsableCapacity(header, memory_.Size());
    for (int slot = header.Head(); slot != header.Tail(); slot = SharedPoolHeader::Slot(slot + 1)) {
        const std::int32_t entry = header.Ring(slot);
        if (entry >= 0 && entry < capacity && match(SharedBuffer(entry)))
            return slot;
    }
    return -1;
}

PictureBuffer PicturePool::FindCached(std::int32_t frame)
{
    if (dual_)
        return {};
    for (int i = 0; i < privateCount_; ++i) {
        PictureBuffer buffer = PrivateBuffer(i);
        if (privateFree_[static_cast<std::size_t>(i)] && (buffer.Flags() & PictureBuffer::kComplete)
            && buffer.FrameNumber() == frame) {
            privateFree_[static_cast<std::size_t>(i)] = false;
            buffer.SetFlags(PictureBuffer::kComplete);
            return buffer;
        }
    }
    if (!memory_.IsOpen())
        return {};
    Locked lock(mutex_);
    SharedPoolHeader header(memory_.Data());
    const int slot = FindInRing(header, [this, frame](PictureBuffer buffer) {
        return (buffer.Flags() & PictureBuffer::kComplete) && buffer.Owner() == owner_ && buffer.FrameNumber() == frame;
    });
    if (slot < 0)
        return {};
    // Read before the shift below overwrites this slot.
    PictureBuffer buffer = SharedBuffer(header.Ring(slot));
    // Close the gap from the nearer end of the ring.
    const int fromHead = SharedPoolHeader::Slot(slot - header.Head());
    // With head 3, tail 8 and slot 4 the distances are 1 and 3, so entry 3 moves to slot 4 and the
    // head becomes 4. The other entries keep their order either way.
    const int fromTail = SharedPoolHeader::Slot(header.Tail() - 1 - slot);
    if (fromHead <= fromTail) {
        for (int q = slot; q != header.Head(); q = SharedPoolHeader::Slot(q - 1))
            header.SetRing(q, header.Ring(q - 1));
        header.SetHead(header.Head() + 1);
    } else {
        for (int q = slot; q != SharedPoolHeader::Slot(header.Tail() - 1); q = SharedPoolHeader::Slot(q + 1))
            header.SetRing(q, header.Ring(q + 1));
        header.SetTail(header.Tail() - 1);
    }
    // Stamp is not used here, as it would wipe the frame number and the "complete" flag that make
    // the picture worth taking back.
    buffer.SetMark1(identity1_);
    buffer.SetMark2(identity2_);
    buffer.SetFlags(PictureBuffer::kComplete);
    return buffer;
}

void PicturePool::InvalidateAfter(std::int32_t frame)
{
    if (dual_) {
        // Split buffers are not tracked by frame, so all are released, handed-out halves included.
        ReleaseAll();
        return;
    }
    for (int i = 0; i < privateCount_; ++i) {
        PictureBuffer buffer = PrivateBuffer(i);
        if (privateFree_[static_cast<std::size_t>(i)] && buffer.FrameNumber() > frame)
            MarkFree(buffer, PictureBuffer::kInvalidated);
    }
    if (!memory_.IsOpen())
        return;
    Locked lock(mutex_);
    // Used as a walk over the whole ring: the matcher does its work on the side and always
    // declines, so the search never stops early.
    FindInRing(SharedPoolHeader(memory_.Data()), [this, frame](PictureBuffer buffer) {
        if (buffer.Owner() == owner_ && buffer.FrameNumber() > frame)
            MarkFree(buffer, PictureBuffer::kInvalidated);
        return false;
    });
}

// Returned buffers keep their owner, so the visit meets resting as well as taken ones; PutInRing
// ignores the former. `visit` runs with the mutex held and must not call methods that lock it.
template <typename Visit> void PicturePool::ForEachOwnSharedBuffer(Visit visit)
{
    if (!memory_.IsOpen())
        return;
    Locked lock(mutex_);
    SharedPoolHeader header(memory_.Data());
    const int setUp = UsableSetUpCount(header, memory_.Size());
    for (int i = 0; i < setUp; ++i) {
        if (SharedBuffer(i).Owner() == owner_)
            visit(header, i, SharedBuffer(i));
    }
}

void PicturePool::ReleaseAll()
{
    dualSlots_ = {};
    std::fill(privateFree_.begin(), privateFree_.end(), true);
    ForEachOwnSharedBuffer([this](SharedPoolHeader& header, int index, PictureBuffer buffer) {
        buffer.SetFrameNumber(PictureBuffer::kFree);
        buffer.SetOwner(PictureBuffer::kNoOwner);
        PutInRing(header, index, End::Back);
    });
}

void PicturePool::Sweep(std::span<const PictureBuffer> inUse)
{
    // Split slots go first: one with neither half listed is forgotten here, and the loops below
    // then free its whole buffer. Flags are not consulted, so only the list protects a buffer.
    // Owner and frame number survive, unlike in ReleaseAll.
    for (DualSlot& slot : dualSlots_) {
        if (slot.whole.Valid() && !Listed(inUse, slot.whole))
            slot = {};
    }
    for (int i = 0; i < privateCount_; ++i) {
        PictureBuffer buffer = PrivateBuffer(i);
        if (!privateFree_[static_cast<std::size_t>(i)] && !Listed(inUse, buffer))
            privateFree_[static_cast<std::size_t>(i)] = true;
    }
    ForEachOwnSharedBuffer([this, inUse](SharedPoolHeader& header, int index, PictureBuffer buffer) {
        if (!Listed(inUse, buffer))
            PutInRing(header, index, End::Back);
    });
}

bool PicturePool::HasFree() const
{
    if (dual_) {
        for (const DualSlot& slot : dualSlots_) {
            if (slot.whole.Valid() && slot.halfSize == halfSize_ && (!slot.halfInUse[0] || !slot.halfInUse[1]))
                return true;
        }
    }
    if (std::find(privateFree_.begin(), privateFree_.end(), true) != privateFree_.end())
        return true;
    if (!memory_.IsOpen())
        return false;
    Locked lock(mutex_);
    const SharedPoolHeader header(memory_.Data());
    // Only a snapshot: another process may take the last shared buffer once the mutex is released,
    // so callers must still check what Allocate returns.
    return !header.RingEmpty() || UsableSetUpCount(header, memory_.Size()) < UsableCapacity(header, memory_.Size());
}

void PicturePool::SetPictureSize(int, int height)
{
    // A line takes 352 luminance and 176 chrominance bytes, 528 in all, whatever the width. For 96
    // lines a half is 50,688 + 6,664 = 57,352 bytes, and two fit into 133,384; for 240 lines one
    // picture fills the buffer, so the mode stays single.
    halfSize_ = 528 * static_cast<std::size_t>(std::max(height, 0)) + PictureBuffer::kHeaderSize;
    dual_ = height > 0 && 2 * halfSize_ <= PictureBuffer::kSize;
}

} // namespace video
