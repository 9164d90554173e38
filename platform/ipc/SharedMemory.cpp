#include "platform/ipc/SharedMemory.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <sched.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::ipc {

namespace {

// Where shm_open keeps its names: a block made unnamed here can be given its name with a link.
constexpr char kShmDirectory[] = "/dev/shm";

// The object's own header in front of the user area. It takes a whole page, so that the user area
// starts on a page of its own and can be protected without the header.
std::size_t HeaderSize()
{
    static const std::size_t size = static_cast<std::size_t>(std::max(64L, sysconf(_SC_PAGESIZE)));
    return size;
}
constexpr std::size_t kReadyOffset = 0; // 1 once the creator has filled the block
constexpr std::size_t kSizeOffset = 8; // the user area's size, as a 64-bit number
// Opening races with a creator naming its block first, a last user removing the name, or a
// removal of a block without users; every retry follows such a step, and a few settle it.
constexpr int kOpenAttempts = 10000;

// The bytes of the object that its record locks cover (locks may lie past the end of a file).
// Open file description locks belong to the descriptor, not the process, so two users in one
// process are told apart, and the kernel drops them when the descriptor's last copy closes.
constexpr off_t kGuardByte = 0; // exclusive, while creating, attaching or closing
constexpr off_t kUserByte = 1; // shared by every attached user

bool SetLock(int fd, short type, off_t byte, bool wait)
{
    struct flock lock { };
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = byte;
    lock.l_len = 1;
    while (fcntl(fd, wait ? F_OFD_SETLKW : F_OFD_SETLK, &lock) != 0) {
        if (errno != EINTR)
            return false;
    }
    return true;
}

enum class OtherUsers { None, Some, Unknown };

// Whether a descriptor other than `fd` records a use of the object. With None, `fd` holds the
// user byte exclusively until it is closed.
OtherUsers CheckOtherUsers(int fd)
{
    if (SetLock(fd, F_WRLCK, kUserByte, false))
        return OtherUsers::None;
    return errno == EAGAIN || errno == EACCES ? OtherUsers::Some : OtherUsers::Unknown;
}

class GuardLock {
public:
    explicit GuardLock(int fd)
        : fd_(fd)
        , held_(SetLock(fd, F_WRLCK, kGuardByte, true))
    {
    }
    ~GuardLock()
    {
        if (held_)
            SetLock(fd_, F_UNLCK, kGuardByte, false);
    }
    GuardLock(const GuardLock&) = delete;
    GuardLock& operator=(const GuardLock&) = delete;
    bool Held() const { return held_; }

private:
    int fd_;
    bool held_;
};

std::atomic_ref<std::uint32_t> Word(std::uint8_t* base, std::size_t offset)
{
    return std::atomic_ref<std::uint32_t>(*reinterpret_cast<std::uint32_t*>(base + offset));
}

} // namespace

SharedMemory::Result SharedMemory::Open(
    const std::string& posixName, std::size_t size, bool createIfMissing, const FillFn& fill)
{
    Close();
    name_ = posixName;
    for (int attempt = 0; attempt < kOpenAttempts; ++attempt) {
        const int fd = shm_open(posixName.c_str(), O_RDWR, 0600);
        Step step = Step::Failed;
        if (fd >= 0)
            step = Attach(posixName, fd, createIfMissing);
        else if (errno == ENOENT && createIfMissing)
            step = Create(posixName, size, fill);
        if (step == Step::Done)
            return fd >= 0 ? Result::Attached : Result::Created;
        if (step == Step::Failed)
            return Result::Failed;
        sched_yield();
    }
    return Result::Failed;
}

SharedMemory::Step SharedMemory::Create(const std::string& posixName, std::size_t size, const FillFn& fill)
{
    const int fd = open(kShmDirectory, O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd < 0)
        return Step::Failed;
    const std::size_t total = HeaderSize() + size;
    Step step = Step::Failed;
    {
        // Held before the block has a name, so every opener waits until it is filled.
        GuardLock guard(fd);
        void* view
            = guard.Held() && SetLock(fd, F_RDLCK, kUserByte, false) && ftruncate(fd, static_cast<off_t>(total)) == 0
            ? mmap(nullptr, total, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0)
            : MAP_FAILED;
        if (view != MAP_FAILED) {
            auto* base = static_cast<std::uint8_t*>(view);
            const std::uint64_t size64 = size;
            for (int i = 0; i < 8; ++i)
                base[kSizeOffset + i] = static_cast<std::uint8_t>(size64 >> (8 * i));
            const std::string unnamed = "/proc/self/fd/" + std::to_string(fd);
            const std::string path = kShmDirectory + posixName;
            if (linkat(AT_FDCWD, unnamed.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0) {
                // Taken over before filling: should the fill throw, closing removes the name.
                Take(fd, base, total);
                if (fill)
                    fill(data_, size_);
                Word(base_, kReadyOffset).store(1, std::memory_order_release);
                return Step::Done;
            }
            step = errno == EEXIST ? Step::Retry : Step::Failed; // another creator was first
            munmap(view, total);
        }
    }
    close(fd);
    return step;
}

SharedMemory::Step SharedMemory::Attach(const std::string& posixName, int fd, bool createIfMissing)
{
    Step step = Step::Failed;
    {
        GuardLock guard(fd);
        struct stat info { };
        if (!guard.Held() || fstat(fd, &info) != 0) {
            step = Step::Failed;
        } else if (info.st_nlink == 0) {
            step = Step::Retry; // its last user removed the name meanwhile
        } else {
            switch (CheckOtherUsers(fd)) {
            case OtherUsers::None:
                // Every user died without closing: what they left is not reused. Only the name's
                // own object is removed: a name is only ever removed under its object's guard.
                shm_unlink(posixName.c_str());
                errno = ENOENT;
                step = createIfMissing ? Step::Retry : Step::Failed;
                break;
            case OtherUsers::Unknown:
                step = Step::Failed;
                break;
            case OtherUsers::Some: {
                const auto total = static_cast<std::size_t>(info.st_size);
                void* view = total >= HeaderSize() && SetLock(fd, F_RDLCK, kUserByte, false)
                    ? mmap(nullptr, total, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0)
                    : MAP_FAILED;
                if (view == MAP_FAILED)
                    break;
                auto* base = static_cast<std::uint8_t*>(view);
                std::uint64_t size = 0;
                for (int i = 7; i >= 0; --i)
                    size = size << 8 | base[kSizeOffset + i];
                if (Word(base, kReadyOffset).load(std::memory_order_acquire) != 1 || size != total - HeaderSize()) {
                    munmap(view, total); // not a block of this layout
                    break;
                }
                Take(fd, base, total);
                return Step::Done;
            }
            }
        }
    }
    close(fd);
    return step;
}

void SharedMemory::Take(int fd, std::uint8_t* base, std::size_t mappedSize)
{
    fd_ = fd;
    base_ = base;
    mappedSize_ = mappedSize;
    data_ = base + HeaderSize();
    size_ = mappedSize - HeaderSize();
}

void SharedMemory::Close()
{
    if (base_ == nullptr)
        return;
    {
        GuardLock guard(fd_);
        struct stat info { };
        if (guard.Held() && fstat(fd_, &info) == 0 && info.st_nlink > 0 && CheckOtherUsers(fd_) == OtherUsers::None)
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

} // namespace platform::ipc
