/*
 * Translates errno values to Windows error numbers and those numbers to English texts, through two
 * separate fixed tables.
 */
#include "platform/WinError.h"

#include <cerrno>

namespace platform::winerror {

std::uint32_t FromErrno(int error)
{
    // Several errno values share one answer, so the mapping cannot be reversed: EACCES, EPERM,
    // EROFS and EISDIR all become 5.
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
    // EIO does not say whether a read or a write failed, so a failed read also arrives as 29 here,
    // not as kReadFault.
    case EIO:
        return kWriteFault;
    // An errno without a case becomes 1: callers cannot tell such errors apart, but do not take
    // them for success either.
    default:
        return kInvalidFunction;
    }
}

} // namespace platform::winerror

namespace platform::winerror {

// Walks the table from the top and copies the first match. A number without an entry, such as
// kModNotFound (126), gives an empty text without a line break, so callers can test for empty().
std::string MessageText(std::uint32_t error)
{
    struct Entry {
        std::uint32_t error;
        const char* text;
    };
    // The search is linear, so the order of the entries has no effect on the result; a number
    // entered twice would answer with its first text.
    static constexpr Entry kTexts[] = {
        { kSuccess, "No error." },
        { kInvalidFunction, "The function is not valid here." },
        { kFileNotFound, "The file was not found." },
        { kPathNotFound, "The folder was not found." },
        { kTooManyOpenFiles, "Too many files are open." },
        { kAccessDenied, "Access was denied." },
        { kInvalidHandle, "The handle is not valid." },
        { kNotEnoughMemory, "There is not enough memory for this operation." },
        { kInvalidData, "The data is not valid." },
        { kNoMoreFiles, "No more files match." },
        { kWriteFault, "The device could not be written." },
        { kReadFault, "The device could not be read." },
        { kSharingViolation, "The file is in use by another process." },
        { kHandleEof, "The end of the file was reached." },
        { kNotSupported, "The request is not supported." },
        { kFileExists, "The file already exists." },
        { kInvalidParameter, "A parameter is not valid." },
        { kBrokenPipe, "The pipe was closed." },
        { kDiskFull, "The disk is full." },
        { kInsufficientBuffer, "The buffer is too small for the data." },
        { kInvalidName, "The name of the file or folder is not valid." },
        { kNegativeSeek, "The position lies before the start of the file." },
        { kDirNotEmpty, "The folder is not empty." },
        { kBadPathName, "The path is not valid." },
        { kAlreadyExists, "The file or folder already exists." },
        { kFilenameExcedRange, "The name is too long." },
        { kMoreData, "More data is waiting." },
        { kNoMoreItems, "There are no more items." },
    };
    for (const Entry& entry : kTexts) {
        // The line break is added here, so the table's texts must not carry one: 2 gives "The file
        // was not found." followed by CR and LF.
        if (entry.error == error)
            return std::string(entry.text) + "\r\n";
    }
    return {};
}

} // namespace platform::winerror
