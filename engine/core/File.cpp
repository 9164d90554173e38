/*
 * Wraps a platform file handle so that a failed operation leaves its Windows result in the
 * object's error word. Both ways of opening go through OpenHandle, which records the name and
 * folder before it tries the handle, so a failed open can still be reported with them. Read,
 * Write, Seek and Tell test the word first, so after one failure a run of calls moves no more data
 * until the word is cleared, as ShowError does. The tokenizer builds on ReadSome, Seek and Tell.
 */
#include "engine/core/File.h"

#include "engine/core/ErrorBox.h"
#include "engine/core/TextFormat.h"
#include "platform/WinError.h"
#include "platform/fs/CurrentDirectory.h"
#include "platform/fs/DosTime.h"
#include "platform/fs/WindowsPath.h"

#include <algorithm>

namespace engine {
namespace {

using platform::fs::FileHandle;

// The name part of a path, the part after its last separator.
std::string NamePart(const std::string& path)
{
    const std::size_t slash = path.find_last_of("\\/");
    // Both kinds of separator count, so "SAVES\\a.zkm" gives "a.zkm"; a path that ends in a
    // separator gives an empty name.
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

File::File(const char* folder, const char* name, std::uint32_t access, bool truncate)
{
    Open(folder, name, access, truncate);
}

File::~File()
{
    // The result is dropped here, so a writer that must know whether the last flush succeeded
    // calls Close itself before the object goes.
    Close();
}

bool File::IsKindOf(std::uint32_t id) const
{
    // Only the low 16 bits are compared, so 0x0001200A matches as well as 0x200A.
    return (id & 0xFFFF) == kClassId || Base::IsKindOf(id);
}

ClassId File::GetClassId() const
{
    return kClassId;
}

void File::NameFile(const char* folder, const char* name)
{
    // Nothing is put between the two parts, so the folder must bring its own trailing separator;
    // either pointer may be null.
    const std::string path = std::string(folder ? folder : "") + (name ? name : "");
    // The cut to kMaxFileName affects messages only, since OpenHandle opens the full path.
    fileName_ = NamePart(path).substr(0, kMaxFileName);
    // The folder as this system spells it, also when the name holds folders of its own.
    const std::string resolved = platform::fs::ResolvePath(path);
    const std::size_t slash = resolved.find_last_of('/');
    // Keeping at least one character preserves the root: "/a.txt" gives "/", while "data/a.txt"
    // gives "data".
    folder_ = slash == std::string::npos ? "" : resolved.substr(0, std::max<std::size_t>(slash, 1));
}

std::string File::GetFolder() const
{
    const std::string current = platform::fs::CurrentDirectory();
    if (folder_.empty())
        return current;
    if (folder_.front() == '/')
        return folder_;
    // A relative folder is joined to the folder that is current at this call, not at the open. The
    // test for a final slash avoids a double one when the current folder is the root.
    return current + (current.ends_with('/') ? "" : "/") + folder_;
}

bool File::OpenHandle(const char* folder, const char* name, std::uint32_t access, FileHandle::Disposition disposition)
{
    const std::string path = std::string(folder ? folder : "") + (name ? name : "");
    NameFile(folder, name);
    // The mask drops the share mode, so only the read and write rights reach the handle.
    const std::uint32_t result = handle_.Open(path, access & (kRead | kWrite), disposition);
    if (result == platform::winerror::kSuccess) {
        lineCounter_ = 0;
        return true;
    }
    SetError(result);
    return false;
}

bool File::Open(const char* folder, const char* name, std::uint32_t access, bool truncate)
{
    // Truncation needs write access; with kRead alone the flag is ignored and the contents stay.
    const auto disposition = truncate && (access & kWrite) ? FileHandle::Disposition::TruncateExisting
                                                           : FileHandle::Disposition::OpenExisting;
    if (OpenHandle(folder, name, access, disposition))
        return true;
    const ErrorCode system = GetError();
    if (system == platform::winerror::kFileNotFound || system == platform::winerror::kInvalidData) {
        // OpenHandle has already stored the Windows number, so the word is emptied before the
        // engine's code takes its place.
        ClearError();
        SetError(system == platform::winerror::kFileNotFound ? kErrorFileNotFound : kErrorFileInvalid);
    }
    return false;
}

bool File::CreateForWrite(
    const char* folder, const char* name, std::uint32_t access, std::uint32_t, std::uint32_t disposition)
{
    // The disposition is cast without a check, so callers must pass a valid Windows number; the
    // unnamed flags argument has no effect.
    return OpenHandle(folder, name, access, static_cast<FileHandle::Disposition>(disposition));
}

bool File::Close()
{
    const std::uint32_t result = handle_.Close();
    if (result == platform::winerror::kSuccess)
        return true;
    SetError(result);
    return false;
}

bool File::ReadSome(void* buffer, std::size_t count, std::size_t& transferred)
{
    transferred = 0;
    // The error word is not tested here, so callers do that first. Reaching the end of the file
    // shows only as a smaller transferred count.
    const std::uint32_t result = handle_.Read(buffer, count, transferred);
    transferred_ = transferred;
    if (result == platform::winerror::kSuccess)
        return true;
    SetError(result);
    return false;
}

bool File::Read(void* buffer, std::size_t count)
{
    if (HasError()) {
        // The zero byte makes a text buffer read as an empty string; with a count of 0 the buffer
        // is not touched.
        if (count > 0)
            *static_cast<std::uint8_t*>(buffer) = 0;
        return false;
    }
    std::size_t transferred = 0;
    return ReadSome(buffer, count, transferred) && transferred == count;
}

bool File::Write(const void* buffer, std::size_t count)
{
    if (HasError())
        return false;
    std::size_t transferred = 0;
    const std::uint32_t result = handle_.Write(buffer, count, transferred);
    transferred_ = transferred;
    if (result == platform::winerror::kSuccess)
        return true;
    SetError(result);
    return false;
}

bool File::Seek(std::int64_t offset, std::uint32_t origin)
{
    if (HasError())
        return false;
    std::int64_t position = 0;
    const std::uint32_t result = handle_.Seek(offset, static_cast<FileHandle::Origin>(origin), position);
    if (result == platform::winerror::kSuccess)
        return true;
    SetError(result);
    return false;
}

std::int64_t File::Tell()
{
    // This 0 looks the same as the start of the file, so a caller that needs the difference tests
    // the error word.
    if (HasError())
        return 0;
    std::int64_t position = 0;
    const std::uint32_t result = handle_.Seek(0, FileHandle::Origin::Current, position);
    if (result == platform::winerror::kSuccess)
        return position;
    SetError(result);
    return -1;
}

std::uint32_t File::GetTimeStamp()
{
    std::uint32_t stamp = 0;
    // A failed query is not stored in the error word, so it does not stop later reads.
    if (HasError() || handle_.LastWriteTime(stamp) != platform::winerror::kSuccess)
        return 0;
    return stamp;
}

int File::ShowError(std::uint32_t type, std::uint32_t flags)
{
    if (!HasError())
        return 0;
    // The text is fetched before the word is cleared, because it is looked up from the code.
    const std::string message = GetErrorText(GetError());
    ClearError();
    const std::string folder = GetFolder();
    return ErrorBox::Show(type, flags, FormatText(kShowErrorFormat, { message, fileName_, folder }));
}

} // namespace engine
