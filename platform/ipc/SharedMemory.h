#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace platform::ipc {

// A named block of memory shared between processes (POSIX shared memory). The first user creates
// it exclusively and fills it while every other opener waits; later users attach to the filled
// block. The object counts its users in a small header of its own, and the last user's Close
// removes the name, so the block lives exactly as long as someone has it open. A user that dies
// without closing leaves its count behind; the block then stays until the name is removed by hand.
// A block that is not usable and has not changed for a few seconds (its creator died while filling
// it, or it has another layout) is replaced by a creating opener.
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
    // attacher gets the creator's size. With createIfMissing false, a missing name fails.
    [[nodiscard]] Result Open(const std::string& posixName, std::size_t size, bool createIfMissing, const FillFn& fill);
    // Detaches; the last user removes the name. Closing a closed object does nothing.
    void Close();

    // Makes the user area read-only in this view, so that a write to it faults; the other users'
    // views keep their own protection. False when the protection cannot be changed.
    bool ProtectData();

    std::uint8_t* Data() const { return data_; }
    std::size_t Size() const { return size_; }
    bool IsOpen() const { return base_ != nullptr; }
    // The number of users attached right now (for tests and diagnostics).
    std::uint32_t Users() const;

private:
    [[nodiscard]] Result Create(const std::string& posixName, std::size_t size, const FillFn& fill);
    [[nodiscard]] bool Attach(int fd, bool& retry);
    // Removes the name of the unusable object open on `fd` once it has not changed for a while,
    // and only while the name still names that object.
    static void RemoveIfStale(const std::string& posixName, int fd);

    std::string name_;
    int fd_ = -1;
    std::uint8_t* base_ = nullptr;
    std::size_t mappedSize_ = 0;
    std::uint8_t* data_ = nullptr;
    std::size_t size_ = 0;
};

} // namespace platform::ipc
