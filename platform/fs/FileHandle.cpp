/*
 * Carries out Windows-style file operations on POSIX descriptors and turns failures into Windows
 * error numbers. A FileHandle owns one descriptor in fd_, where -1 means closed: Open sets it, a
 * move hands it over, and Close or the destructor gives it back. Read, Write and Seek share the
 * kernel's file position, while Size and LastWriteTime leave it alone. The free functions take
 * names instead of handles, and names go through ResolvePath before they reach the system.
 */
#include "platform/fs/FileHandle.h"

#include "platform/WinError.h"
#include "platform/fs/DosTime.h"
#include "platform/fs/WindowsPath.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace platform::fs {

// A close error is lost here, so a caller that must know whether its data was stored calls Close
// itself first.
FileHandle::~FileHandle()
{
    Close();
}

FileHandle::FileHandle(FileHandle&& other) noexcept
    : fd_(std::exchange(other.fd_, -1))
{
}

FileHandle& FileHandle::operator=(FileHandle&& other) noexcept
{
    // Without this test, assigning a handle to itself would close its own file.
    if (this != &other) {
        Close();
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

std::uint32_t FileHandle::Open(std::string_view windowsPath, std::uint32_t access, Disposition disposition)
{
    // Closed before the arguments are checked, so after a failed Open the object is closed even if
    // it held a file before. The old file's close error is dropped.
    Close();
    const bool read = access & kGenericRead;
    const bool write = access & kGenericWrite;
    if (!read && !write)
        return winerror::kInvalidParameter;
    int flags = O_CLOEXEC | (read && write ? O_RDWR : write ? O_WRONLY : O_RDONLY);
    switch (disposition) {
    case Disposition::CreateNew:
        flags |= O_CREAT | O_EXCL;
        break;
    case Disposition::CreateAlways:
        flags |= O_CREAT | O_TRUNC;
        break;
    case Disposition::OpenExisting:
        break;
    case Disposition::OpenAlways:
        flags |= O_CREAT;
        break;
    case Disposition::TruncateExisting:
        // Truncation needs the right to write, so read access alone is turned down before the file
        // is touched.
        if (!write)
            return winerror::kInvalidParameter;
        flags |= O_TRUNC;
        break;
    default:
        return winerror::kInvalidParameter;
    }
    const std::string path = ResolvePath(windowsPath);
    // Opened without waiting, so that a pipe or a device in a file's place cannot hold the program,
    // and refused unless it is a plain file (a folder included).
    const int fd = ::open(path.c_str(), flags | O_NONBLOCK, 0644);
    if (fd < 0) {
        // Windows tells a missing folder from a missing file.
        if (errno == ENOENT) {
            // For "DATA/a.bin" the folder tested is "DATA". A bare name, or one directly under the
            // root, has no folder to test and gets the plain error.
            const std::size_t slash = path.find_last_of('/');
            if (slash != std::string::npos && slash > 0 && !DirectoryExists(path.substr(0, slash)))
                return winerror::kPathNotFound;
        }
        // ENXIO is what a non-blocking open for writing gives on a pipe without a reader; it is
        // reported like the other things that are not plain files.
        return winerror::FromErrno(errno == ENXIO ? EACCES : errno);
    }
    struct stat st { };
    // Opening a folder for reading succeeds on POSIX, so the type has to be checked on the open
    // descriptor. Testing the descriptor and not the name also rules out a swap between the two
    // calls.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return winerror::kAccessDenied;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    fd_ = fd;
    return winerror::kSuccess;
}

std::uint32_t FileHandle::Read(void* buffer, std::size_t count, std::size_t& transferred)
{
    transferred = 0;
    if (fd_ < 0)
        return winerror::kInvalidHandle;
    auto* out = static_cast<unsigned char*>(buffer);
    // One read may return less than asked, so the loop runs until the buffer is full or the file
    // ends. A signal just repeats the call, and after an error transferred still tells how many
    // bytes arrived earlier.
    while (transferred < count) {
        const ssize_t n = ::read(fd_, out + transferred, count - transferred);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return winerror::FromErrno(errno);
        }
        if (n == 0)
            break;
        transferred += static_cast<std::size_t>(n);
    }
    return winerror::kSuccess;
}

std::uint32_t FileHandle::Write(const void* buffer, std::size_t count, std::size_t& transferred)
{
    transferred = 0;
    if (fd_ < 0)
        return winerror::kInvalidHandle;
    const auto* in = static_cast<const unsigned char*>(buffer);
    while (transferred < count) {
        const ssize_t n = ::write(fd_, in + transferred, count - transferred);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return winerror::FromErrno(errno);
        }
        // No progress without an error would otherwise loop forever, so it is taken as a full
        // disk.
        if (n == 0)
            return winerror::kDiskFull;
        transferred += static_cast<std::size_t>(n);
    }
    return winerror::kSuccess;
}

std::uint32_t FileHandle::Seek(std::int64_t offset, Origin origin, std::int64_t& position)
{
    if (fd_ < 0)
        return winerror::kInvalidHandle;
    int whence = SEEK_SET;
    switch (origin) {
    case Origin::Begin:
        whence = SEEK_SET;
        break;
    case Origin::Current:
        whence = SEEK_CUR;
        break;
    case Origin::End:
        whence = SEEK_END;
        break;
    default:
        return winerror::kInvalidParameter;
    }
    const off_t result = ::lseek(fd_, static_cast<off_t>(offset), whence);
    // whence is known to be valid here, so EINVAL points at the resulting offset, for example -10
    // from Begin. On failure position keeps its old value.
    if (result < 0)
        return errno == EINVAL ? winerror::kNegativeSeek : winerror::FromErrno(errno);
    position = result;
    return winerror::kSuccess;
}

std::uint32_t FileHandle::Size(std::int64_t& size) const
{
    struct stat st { };
    if (fd_ < 0)
        return winerror::kInvalidHandle;
    if (::fstat(fd_, &st) != 0)
        return winerror::FromErrno(errno);
    size = st.st_size;
    return winerror::kSuccess;
}

std::uint32_t FileHandle::LastWriteTime(std::uint32_t& dosStamp) const
{
    struct stat st { };
    if (fd_ < 0)
        return winerror::kInvalidHandle;
    if (::fstat(fd_, &st) != 0)
        return winerror::FromErrno(errno);
    dosStamp = ToDosDateTime(st.st_mtime);
    return winerror::kSuccess;
}

std::uint32_t FileHandle::Close()
{
    if (fd_ < 0)
        return winerror::kSuccess;
    // fd_ is cleared before closing, even if the close then fails. A second Close or the
    // destructor must not close the same number again, as it may by then belong to another file.
    const int fd = std::exchange(fd_, -1);
    return ::close(fd) == 0 ? winerror::kSuccess : winerror::FromErrno(errno);
}

std::uint32_t DeleteFile(std::string_view windowsPath)
{
    const std::string path = ResolvePath(windowsPath);
    return ::unlink(path.c_str()) == 0 ? winerror::kSuccess : winerror::FromErrno(errno);
}

// Both names are resolved first, so moving onto "SAVE.DAT" replaces an existing "save.dat" and
// does not leave two files that differ in case.
std::uint32_t MoveFile(std::string_view from, std::string_view to)
{
    const std::string source = ResolvePath(from);
    const std::string target = ResolvePath(to);
    return std::rename(source.c_str(), target.c_str()) == 0 ? winerror::kSuccess : winerror::FromErrno(errno);
}

std::uint32_t CreateDirectory(std::string_view windowsPath)
{
    // With "SAVE" on disk, a request for "Save" resolves to the existing name and ends in
    // kAlreadyExists.
    const std::string path = ResolvePath(windowsPath);
    if (::mkdir(path.c_str(), 0755) == 0)
        return winerror::kSuccess;
    if (errno == EEXIST)
        return winerror::kAlreadyExists;
    // A missing parent folder is "path not found" on Windows, not "file not found".
    return errno == ENOENT ? winerror::kPathNotFound : winerror::FromErrno(errno);
}

// False for a folder, a device or a dangling link too, not just for a missing name.
bool FileExists(std::string_view windowsPath)
{
    struct stat st { };
    return ::stat(ResolvePath(windowsPath).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool DirectoryExists(std::string_view windowsPath)
{
    struct stat st { };
    return ::stat(ResolvePath(windowsPath).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

} // namespace platform::fs
