#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace platform::ipc {

// A named block of memory shared between processes (POSIX shared memory). It stands in for a
// named object that vanishes when its last handle closes, and keeps that promise even for users
// that are killed:
// - Every attached user holds a shared record lock on the object for as long as it is attached.
//   The kernel drops the lock when the user's process ends, however it ends.
// - Creating, attaching and closing take the object's guard lock, so they happen one at a time.
// - A creator makes and sizes the block unnamed, already recorded as a user, then gives it its
//   name and fills it under the guard. Nobody can see a block without a user, and attachers wait
//   until the creator has filled it.
// - A closing user that finds no other user removes the name.
// - An opener that finds a block with no user left (every user died without closing) removes
//   it. A creating opener then makes it anew, so nothing a dead process left there is reused.
// A forked child shares its parent's descriptors, and with them the parent's records: it opens its
// own objects and never closes the parent's.
class SharedMemory {
public:
    enum class Result { Created, Attached, Failed };
    // Called once, by the creator only, on the zeroed user area before any other user sees it.
    using FillFn = std::function<void(std::uint8_t* data, std::size_t size)>;

    SharedMemory() = default;
    ~SharedMemory() { Close(); }
    SharedMemory(const SharedMemory&) = delete;
    SharedMemory& operator=(const SharedMemory&) = delete;

    // Creates or attaches to `posixName` (see PosixName). `size` is what a creator makes; an
    // attacher gets the creator's size. With createIfMissing false, a missing name fails. A block
    // that is in use but was not made by this layout (another build) fails too.
    [[nodiscard]] Result Open(const std::string& posixName, std::size_t size, bool createIfMissing, const FillFn& fill);
    // Detaches; the last user removes the name. Closing a closed object does nothing.
    void Close();

    // Makes the user area read-only in this view, so that a write to it faults; the other users'
    // views keep their own protection. False when the protection cannot be changed.
    bool ProtectData();

    std::uint8_t* Data() const { return data_; }
    std::size_t Size() const { return size_; }
    bool IsOpen() const { return base_ != nullptr; }

private:
    enum class Step { Done, Retry, Failed };

    // Makes, names and fills a new block. Retry when another creator named one first.
    [[nodiscard]] Step Create(const std::string& posixName, std::size_t size, const FillFn& fill);
    // Attaches to the block open on `fd` (and takes over the descriptor when it succeeds). Retry
    // when the block lost its name meanwhile or was left without users and has been removed.
    [[nodiscard]] Step Attach(const std::string& posixName, int fd, bool createIfMissing);
    void Take(int fd, std::uint8_t* base, std::size_t mappedSize);

    std::string name_;
    int fd_ = -1;
    std::uint8_t* base_ = nullptr;
    std::size_t mappedSize_ = 0;
    std::uint8_t* data_ = nullptr;
    std::size_t size_ = 0;
};

} // namespace platform::ipc
