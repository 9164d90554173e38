#include "video/stream/FileSource.h"

#include "platform/WinError.h"
#include "video/api/Status.h"

namespace video {

namespace winerror = platform::winerror;

std::int32_t FileSource::StatusForError(std::uint32_t winError)
{
    switch (winError) {
    case winerror::kSuccess:
        return status::kSuccess;
    case winerror::kAccessDenied:
        return status::kAccessDenied;
    case winerror::kSharingViolation:
        return status::kSharingViolation;
    case winerror::kTooManyOpenFiles:
    case winerror::kReadFault:
        return status::kFileError;
    default:
        return status::kCannotOpen;
    }
}

std::int32_t FileSource::Open(const std::string& path, std::uint32_t)
{
    return StatusForError(
        file_.Open(path, platform::fs::FileHandle::kGenericRead, platform::fs::FileHandle::Disposition::OpenExisting));
}

std::int64_t FileSource::Read(std::uint8_t* buffer, std::size_t count)
{
    std::size_t transferred = 0;
    if (file_.Read(buffer, count, transferred) != winerror::kSuccess)
        return -1;
    return static_cast<std::int64_t>(transferred);
}

std::int64_t FileSource::Seek(std::int64_t offset, int origin)
{
    if (origin < 0 || origin > 2)
        return -1;
    std::int64_t position = 0;
    if (file_.Seek(offset, static_cast<platform::fs::FileHandle::Origin>(origin), position) != winerror::kSuccess)
        return -1;
    return position;
}

std::uint32_t FileSource::Size()
{
    const std::int64_t end = Seek(0, 2);
    return end < 0 ? 0 : static_cast<std::uint32_t>(end);
}

std::int32_t FileSource::Close(std::uint32_t)
{
    file_.Close();
    return status::kSuccess;
}

} // namespace video
