#pragma once

#include "platform/ipc/NamedMutex.h"
#include "platform/ipc/SharedMemory.h"
#include "video/pool/PictureBuffer.h"
#include "video/pool/SharedPoolHeader.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace platform {
class RegistryStore;
}

namespace video {

// The picture buffers of one player. Buffers come from a pool that every process using the
// library shares (a named shared block guarded by a named mutex) and from a few private ones.
// A returned buffer keeps its picture, owner and frame number until someone else takes it, so
// FindCached can take it back while it waits in the free ring. Each pool knows its buffers by
// the owner number it got when it attached, and never takes another pool's cached pictures.
//
// The shared block and its mutex live while some process uses them (platform::ipc::SharedMemory):
// a player counts as a user until it ends, however it ends, and once none is left the next player
// makes both anew, so a killed player's buffers or held mutex never reach it. While other players
// go on, the buffers a killed player had taken stay out of the ring.
//
// Pictures of up to 113 lines are small enough to put two in one buffer (dual-picture mode):
// the halves are then handed out one by one, each laid out like a buffer of its own.
class PicturePool {
public:
    static constexpr char kMemoryName[] = "QstBufMemory V2.60";
    static constexpr char kMutexName[] = "QstBufMutex V2.60";
    static constexpr char kVideoBuffersValue[] = "VideoBuffers";
    static constexpr int kPrivateBuffers = 6;
    static constexpr int kClipListPrivateBuffers = 12;
    static constexpr int kFallbackSharedBuffers = 12;
    static constexpr int kDualSlots = 42;

    // What creating a pool reads from its surroundings.
    struct Services {
        const platform::RegistryStore* registry = nullptr; // the "VideoBuffers" value; none: by memory
        std::uint64_t physicalMemory = 0;
        std::string ipcNamespace; // keeps the shared names of different users or test runs apart
    };

    PicturePool() = default;
    ~PicturePool() { Destroy(); }
    PicturePool(const PicturePool&) = delete;
    PicturePool& operator=(const PicturePool&) = delete;

    // `localOnly` (a clip list's player): 12 private buffers (6 when memory is short), no shared
    // pool. Otherwise 6 private buffers and the shared pool, created by the first process with
    // the size "VideoBuffers" or the machine's memory sets. 0x800F0013 without any buffer.
    [[nodiscard]] std::int32_t Create(bool localOnly, const Services& services);
    // Returns this pool's buffers to the shared ring and lets go of the shared block.
    void Destroy();

    // A free buffer stamped as taken by this pool (frame -1, flags 0), or an invalid one when
    // none is free; nothing blocks. In dual-picture mode a half buffer.
    PictureBuffer Allocate();
    // Gives a buffer back to the ring's tail (Return) or front (ReturnFront); one still queued,
    // referenced or on screen (any flag but "complete") is kept.
    void Return(PictureBuffer buffer);
    void ReturnFront(PictureBuffer buffer);
    // Takes back a freed buffer of this pool that still holds `frame` completely decoded.
    PictureBuffer FindCached(std::int32_t frame);
    // Freed buffers of this pool holding frames after `frame` can no longer be found.
    void InvalidateAfter(std::int32_t frame);
    // Every buffer of this pool becomes free, the halves of split buffers with them.
    void ReleaseAll();
    // Frees every buffer of this pool that is neither listed nor already free: buffers lost on
    // the way are recovered when playback stops.
    void Sweep(std::span<const PictureBuffer> inUse);
    bool HasFree() const;
    // Chooses single- or dual-picture mode for pictures of this size. Pictures of the old size
    // still out are given back as before.
    void SetPictureSize(int width, int height);

    bool HasSharedPool() const { return memory_.IsOpen(); }
    int PrivateBufferCount() const { return privateCount_; }
    std::int32_t OwnerNumber() const { return owner_; }
    bool DualPictureMode() const { return dual_; }
    std::size_t HalfSize() const { return halfSize_; }
    // The shared block's head, for diagnostics and tests; none without a shared pool.
    std::optional<SharedPoolHeader> SharedHeader() const;

private:
    enum class End { Back, Front };

    [[nodiscard]] bool AllocatePrivate(int count);
    void AttachShared(const Services& services);
    void CreateShared(const Services& services);
    void GiveUpShared(bool morePrivate);
    PictureBuffer AllocateWhole();
    void ReturnWhole(PictureBuffer buffer, End end);
    void ReturnHalf(PictureBuffer half, End end);
    // With the mutex held: marks the buffer as resting in the ring and adds it at `end`, unless
    // it is there already.
    void PutInRing(SharedPoolHeader& header, int index, End end) const;
    // With the mutex held, calls visit(header, index, buffer) for every set-up shared buffer that
    // this pool owns.
    template <typename Visit> void ForEachOwnSharedBuffer(Visit visit);
    PictureBuffer SharedBuffer(int index) const;
    PictureBuffer PrivateBuffer(int index) const;
    // The ring slot of the first valid entry whose buffer `match` accepts, or -1.
    template <typename Match> int FindInRing(const SharedPoolHeader& header, Match match) const;
    // The shared index of a buffer, or -1 when it is not a valid shared buffer.
    int SharedIndex(PictureBuffer buffer) const;
    int PrivateIndex(PictureBuffer buffer) const;
    void Stamp(PictureBuffer buffer) const;

    mutable platform::ipc::NamedMutex mutex_; // HasFree reads the shared head under it
    platform::ipc::SharedMemory memory_;
    std::int32_t owner_ = 0;
    std::uint32_t identity1_ = 0;
    std::uint32_t identity2_ = 0;
    std::unique_ptr<std::uint8_t[]> private_;
    int privateCount_ = 0;
    std::vector<bool> privateFree_;
    bool dual_ = false;
    // A whole buffer split into two halves of the size in force when it was split: a picture of
    // another size splits other buffers, and this one goes back once both its halves are back.
    struct DualSlot {
        PictureBuffer whole;
        std::array<bool, 2> halfInUse {};
        std::size_t halfSize = 0;
    };
    std::array<DualSlot, kDualSlots> dualSlots_ {};
    std::size_t halfSize_ = 0;
};

} // namespace video
