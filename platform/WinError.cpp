#include "platform/WinError.h"

#include <cerrno>

namespace platform::winerror {

std::uint32_t FromErrno(int error)
{
    switch (error) {
    case 0:
        return kSuccess;
    case ENOENT:
        return kFileNotFound;
    case ENOTDIR:
        return kPathNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
        return kAccessDenied;
    case EBADF:
        return kInvalidHandle;
    case EMFILE:
    case ENFILE:
        return kTooManyOpenFiles;
    case ENOMEM:
        return kNotEnoughMemory;
    case EEXIST:
        return kFileExists;
    case EINVAL:
        return kInvalidParameter;
    case ENOSPC:
    case EDQUOT:
        return kDiskFull;
    case ENAMETOOLONG:
        return kFilenameExcedRange;
    case ENOTEMPTY:
        return kDirNotEmpty;
    case EPIPE:
        return kBrokenPipe;
    case EIO:
        return kWriteFault;
    default:
        return kInvalidFunction;
    }
}

} // namespace platform::winerror
