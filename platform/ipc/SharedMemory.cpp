#include "platform/ipc/SharedMemory.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::ipc {

namespace {

// The object's own header in front of the user area. It takes a whole page, so that the user area
// starts on a page of its own and can be protected without the header.
std::size_t HeaderSize()
{
    static const std::size_t size = static_cast<std::size_t>(std::max(64L, sysconf(_SC_PAGESIZE)));
    return size;
}
constexpr std::size_t kReadyOffset = 0; // 1 once the creator has filled the block
constexpr std::size_t kUsersOffset = 4;
constexpr std::size_t kSizeOffset = 8; // the user area's size, as a 64-bit number
// Opening races with a creator that has not filled the block yet, or a last user removing it; a
// few retries settle either.
constexpr int kOpenAttempts = 10000;
// A creator sizes and fills its block while holding the object's lock, moments after making it.
// An unusable block last changed this long ago was left by a creator that died, or has a layout
// this build does not know: the name is removed and the block made anew.
constexpr time_t kStaleAfterSeconds = 2;

std::atomic_ref<std::uint32_t> Word(std::uint8_t* base, std::size_t offset)
{
    return std::atomic_ref<std::uint32_t>(*reinterpret_cast<std::uint32_t*>(base + offset));
}

// Serialises creating, attaching and closing between processes: flock on the object itself.
class FileLock {
public:
    explicit FileLock(int fd)
        : fd_(fd)
    {
        while (flock(fd_, LOCK_EX) != 0 && errno == EINTR) { }
    }
    ~FileLock() { flock(fd_, LOCK_UN); }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

private:
    int fd_;
};

} // namespace

SharedMemory::Result SharedMemory::Open(
    const std::string& posixName, std::size_t size, bool createIfMissing, const FillFn& fill)
{
    Close();
    name_ = posixName;
    for (int attempt = 0; attempt < kOpenAttempts; ++attempt) {
        if (createIfMissing) {
            const Result created = Create(posixName, size, fill);
            if (created != Result::Failed || errno != EEXIST)
                return created;
        }
        const int fd = shm_open(posixName.c_str(), O_RDWR, 0600);
        if (fd < 0) {
            if (errno == ENOENT && createIfMissing)
                continue; // removed between our two opens
            return Result::Failed;
        }
        bool retry = false;
        if (Attach(fd, retry))
            return Result::Attached;
        if (retry && createIfMissing)
            RemoveIfStale(posixName, fd);
        close(fd);
        if (!retry)
            return Result::Failed;
        sched_yield();
    }
    return Result::Failed;
}

SharedMemory::Result SharedMemory::Create(const std::string& posixName, std::size_t size, const FillFn& fill)
{
    const int fd = shm_open(posixName.c_str(), O_RDWR | O_CREAT | O_EXCL, 0600);
    if (fd < 0)
        return Result::Failed;
    FileLock lock(fd);
    const std::size_t total = HeaderSize() + size;
    void* view = ftruncate(fd, static_cast<off_t>(total)) == 0
        ? mmap(nullptr, total, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0)
        : MAP_FAILED;
    if (view == MAP_FAILED) {
        shm_unlink(posixName.c_str());
        close(fd);
        errno = ENOMEM;
        return Result::Failed;
    }
    fd_ = fd;
    base_ = static_cast<std::uint8_t*>(view);
    mappedSize_ = total;
    data_ = base_ + HeaderSize();
    size_ = size;
    const std::uint64_t size64 = size;
    for (int i = 0; i < 8; ++i)
        base_[kSizeOffset + i] = static_cast<std::uint8_t>(size64 >> (8 * i));
    if (fill)
        fill(data_, size_);
    Word(base_, kUsersOffset).store(1);
    Word(base_, kReadyOffset).store(1, std::memory_order_release);
    return Result::Created;
}

bool SharedMemory::Attach(int fd, bool& retry)
{
    FileLock lock(fd);
    struct stat info { };
    if (fstat(fd, &info) != 0)
        return false;
    // A removed name (its last user closed meanwhile) or a creator that has not filled the block
    // yet: try again from the start.
    retry = true;
    if (info.st_nlink == 0 || static_cast<std::size_t>(info.st_size) < HeaderSize())
        return false;
    const auto total = static_cast<std::size_t>(info.st_size);
    void* view = mmap(nullptr, total, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (view == MAP_FAILED) {
        retry = false;
        return false;
    }
    auto* base = static_cast<std::uint8_t*>(view);
    std::uint64_t size = 0;
    for (int i = 7; i >= 0; --i)
        size = size << 8 | base[kSizeOffset + i];
    if (Word(base, kReadyOffset).load(std::memory_order_acquire) != 1 || size != total - HeaderSize()) {
        munmap(view, total);
        return false;
    }
    Word(base, kUsersOffset).fetch_add(1);
    fd_ = fd;
    base_ = base;
    mappedSize_ = total;
    data_ = base_ + HeaderSize();
    size_ = static_cast<std::size_t>(size);
    return true;
}

void SharedMemory::RemoveIfStale(const std::string& posixName, int fd)
{
    FileLock lock(fd);
    struct stat ours { };
    if (fstat(fd, &ours) != 0 || ours.st_nlink == 0 || time(nullptr) - ours.st_mtime < kStaleAfterSeconds)
        return;
    const int current = shm_open(posixName.c_str(), O_RDONLY, 0);
    if (current < 0)
        return;
    // Only the object judged stale is removed, never one made under the name meanwhile.
    struct stat named { };
    if (fstat(current, &named) == 0 && ours.st_ino == named.st_ino)
        shm_unlink(posixName.c_str());
    close(current);
}

void SharedMemory::Close()
{
    if (base_ == nullptr)
        return;
    {
        FileLock lock(fd_);
        if (Word(base_, kUsersOffset).fetch_sub(1) == 1)
            shm_unlink(name_.c_str());
    }
    munmap(base_, mappedSize_);
    close(fd_);
    fd_ = -1;
    base_ = nullptr;
    data_ = nullptr;
    mappedSize_ = 0;
    size_ = 0;
}

bool SharedMemory::ProtectData()
{
    if (data_ == nullptr || size_ == 0)
        return data_ != nullptr;
    return mprotect(data_, mappedSize_ - HeaderSize(), PROT_READ) == 0;
}

std::uint32_t SharedMemory::Users() const
{
    return base_ ? Word(base_, kUsersOffset).load() : 0;
}

} // namespace platform::ipc
