/*
 * Reads sub-files out of an archive through a fixed pool of handles. AggFileInit checks the header
 * and descriptors and sizes the tables once, so pointers into them hold until AggFileTerm;
 * AggFileOpen claims a slot, AggFileRead advances it and AggFileClose frees it. Handles either
 * share the one archive file, whose position is tracked to save seeks, or each have a file of
 * their own. Errors are kept in the aggregate, or in a process-wide text when there is none. Only
 * that text is locked here, so calls on one aggregate must not overlap.
 */
#include "video/aggregate/AggregateFile.h"

#include "video/index/ByteCursor.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <mutex>
#include <new>
#include <string_view>
#include <vector>

namespace video {
namespace {

constexpr std::size_t kSeparateFlagAt = 260;
constexpr std::size_t kDescriptorCountAt = 268;
constexpr std::size_t kPathAt = 16;
// More handles than any caller needs, so that a caller's mistake cannot ask for gigabytes.
constexpr int kMaxHandles = 1024;

constexpr const char* kOpenFailed = "Aggregate open failed: %s!";
constexpr const char* kVersionMismatch = "Aggregate file version mismatch!";
constexpr const char* kNoDescriptorMemory = "Failed to alloc memory for file descriptors!";
constexpr const char* kNoHandleMemory = "Failed to alloc memory for file handles!";
constexpr const char* kShortDescriptors = "Failed to read all the file descriptors!";
constexpr const char* kOutsideArchive = "Sub-file %d lies outside the archive!";
constexpr const char* kUnsafePath = "Sub-file path is not inside the archive folder: %s!";
constexpr const char* kInitFirst = "AggFileInit must be called before AggFileOpen!";
constexpr const char* kInvalidIndex = "Invalid file index: %d!";
constexpr const char* kOutOfHandles = "Error: out of handles!";
constexpr const char* kOpenSubFailed = "Open failed: %s!";
constexpr const char* kNotOpen = "File isn't open!";
constexpr const char* kInvalidSize = "Invalid size: %d";
constexpr const char* kSeparator = " /";

// Guards gErrorText, which threads working on different aggregates can reach at the same time.
std::mutex gErrorMutex;
std::string gErrorText;

std::string Format(const char* pattern, const std::string& text)
{
    // Always large enough: the text replaces the two characters of %s, and one byte is added for
    // the NUL. The pattern must hold exactly one %s.
    std::vector<char> buffer(std::char_traits<char>::length(pattern) + text.size() + 1);
    std::snprintf(buffer.data(), buffer.size(), pattern, text.c_str());
    return buffer.data();
}

std::string Format(const char* pattern, int value)
{
    // The longest pattern used with a number needs 46 characters at most; snprintf would cut a
    // longer one.
    std::array<char, 64> buffer {};
    std::snprintf(buffer.data(), buffer.size(), pattern, value);
    return buffer.data();
}

// Records "<message> /<function>" in the aggregate, or process-wide without one.
void SetError(AggregateFile* aggregate, const std::string& message, const char* function)
{
    // Gives, for example, "File isn't open! /AggFileRead".
    std::string text = message + kSeparator + function;
    if (aggregate) {
        aggregate->errorText = std::move(text);
        return;
    }
    std::lock_guard lock(gErrorMutex);
    gErrorText = std::move(text);
}

bool ReadExactly(platform::fs::FileHandle& file, std::uint8_t* buffer, std::size_t count)
{
    std::size_t transferred = 0;
    // A read that succeeds but comes up short, as at the end of the file, counts as failure.
    return file.Read(buffer, count, transferred) == 0 && transferred == count;
}

// A descriptor's path names a file of the archive's own folder or below: absolute paths, drive
// letters and ".." are refused, because the archive is outside input.
bool IsConfinedPath(std::string_view path)
{
    if (path.empty() || path.front() == '/' || path.front() == '\\' || path.find(':') != std::string_view::npos)
        return false;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find_first_of("/\\", start);
        if (end == std::string_view::npos)
            end = path.size();
        // Only a whole component is compared: "a/../b" is refused, while "a..b" passes. After the
        // last component start becomes size + 1, which ends the loop.
        if (path.substr(start, end - start) == "..")
            return false;
        start = end + 1;
    }
    return true;
}

std::string FolderOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of("/\\");
    // Keeps the slash so that a sub-file's path can be appended directly: "data/x.agg" gives
    // "data/". Without a slash the folder is empty and paths stay relative to the current
    // directory.
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

AggregateFile* Fail(AggregateFile* aggregate, const std::string& message)
{
    // Recorded process-wide because the aggregate is deleted next and the caller gets only null.
    SetError(nullptr, message, "AggFileInit");
    AggFileTerm(aggregate);
    return nullptr;
}

} // namespace

// The caller owns the result and must pass it to AggFileTerm. Each early return goes through Fail,
// which frees the half-built aggregate.
AggregateFile* AggFileInit(const std::string& path, int handles)
{
    auto* aggregate = new AggregateFile;
    if (aggregate->archive.Open(
            path, platform::fs::FileHandle::kGenericRead, platform::fs::FileHandle::Disposition::OpenExisting)
        != 0)
        return Fail(aggregate, Format(kOpenFailed, path));
    std::int64_t archiveSize = 0;
    std::array<std::uint8_t, kAggregateHeaderSize> header {};
    // A file too short for the header is reported as a version mismatch too. Passing this check
    // means the size is at least 272, so the subtraction for `room` below cannot wrap.
    if (aggregate->archive.Size(archiveSize) != 0 || !ReadExactly(aggregate->archive, header.data(), header.size()))
        return Fail(aggregate, kVersionMismatch);
    ByteCursor headerCursor(header);
    const std::uint32_t version = headerCursor.U32();
    // The cursor only moves forward: 4 bytes of version and 256 skipped reach the flag at 260,
    // then 4 of flag and 4 skipped reach the count at 268.
    headerCursor.Bytes(kSeparateFlagAt - 4); // not used by the reader
    aggregate->separateFiles = headerCursor.U32() != 0;
    headerCursor.Bytes(kDescriptorCountAt - kSeparateFlagAt - 4); // not used by the reader
    const std::uint32_t count = headerCursor.U32();
    if (version != kAggregateVersion)
        return Fail(aggregate, kVersionMismatch);

    // The count comes from the file: it must fit in what the file holds before anything is allocated.
    const auto room = static_cast<std::uint64_t>(archiveSize) - kAggregateHeaderSize;
    // Dividing the room avoids an overflow that multiplying the count could cause. A file of 1000
    // bytes leaves 728, enough for 2 descriptors.
    if (count > room / kAggregateDescriptorSize)
        return Fail(aggregate, kShortDescriptors);
    if (handles <= 0 || handles > kMaxHandles)
        return Fail(aggregate, kNoHandleMemory);
    // Bounded by the file's size, but a large archive can still ask for more than there is.
    try {
        aggregate->descriptors.resize(count);
    } catch (const std::bad_alloc&) {
        return Fail(aggregate, kNoDescriptorMemory);
    }
    aggregate->handles.resize(static_cast<std::size_t>(handles));
    for (std::size_t slot = 0; slot < aggregate->handles.size(); ++slot) {
        // kMaxHandles keeps the slot number well within 16 bits. The slot also indexes
        // handleFiles, which must stay as long as handles.
        aggregate->handles[slot].slot = static_cast<std::uint16_t>(slot);
        aggregate->handles[slot].owner = aggregate;
    }
    if (aggregate->separateFiles)
        aggregate->handleFiles.resize(aggregate->handles.size());

    std::array<std::uint8_t, kAggregateDescriptorSize> raw {};
    for (std::uint32_t n = 0; n < count; ++n) {
        if (!ReadExactly(aggregate->archive, raw.data(), raw.size()))
            return Fail(aggregate, kShortDescriptors);
        ByteCursor cursor(raw);
        AggregateDescriptor& descriptor = aggregate->descriptors[n];
        // Fields are read in file order: 8 bytes of offset and length, 8 skipped, then the path
        // from 16 to 272. The last 4 of the 276 bytes are not looked at.
        descriptor.offset = cursor.U32();
        descriptor.length = cursor.U32();
        cursor.Bytes(kPathAt - 8); // not used by the reader
        const auto pathBytes = cursor.Bytes(kAggregatePathSize);
        std::string_view pathText(reinterpret_cast<const char*>(pathBytes.data()), pathBytes.size());
        // Without a NUL, find returns npos and substr keeps all 256 bytes.
        descriptor.path = std::string(pathText.substr(0, pathText.find('\0')));
        // Separate files are checked by path alone, as their data is not in the archive. Otherwise
        // the end of the data is summed in 64 bits, because an offset near 4 GB plus a length
        // would wrap in 32 and pass the check.
        if (aggregate->separateFiles) {
            if (!IsConfinedPath(descriptor.path))
                return Fail(aggregate, Format(kUnsafePath, descriptor.path));
        } else if (static_cast<std::uint64_t>(descriptor.offset) + descriptor.length
            > static_cast<std::uint64_t>(archiveSize)) {
            return Fail(aggregate, Format(kOutsideArchive, static_cast<int>(n)));
        }
    }
    // Where the descriptor reads left the archive: with 2 descriptors, 272 + 552 = 824.
    // AggFileRead compares against this to decide whether to seek.
    aggregate->position = static_cast<std::int64_t>(kAggregateHeaderSize + count * kAggregateDescriptorSize);
    aggregate->folder = FolderOf(path);
    return aggregate;
}

AggregateHandle* AggFileOpen(AggregateFile* aggregate, int n)
{
    if (!aggregate) {
        SetError(nullptr, kInitFirst, "AggFileOpen");
        return nullptr;
    }
    if (n < 0 || static_cast<std::size_t>(n) >= aggregate->descriptors.size()) {
        SetError(aggregate, Format(kInvalidIndex, n), "AggFileOpen");
        return nullptr;
    }
    for (AggregateHandle& handle : aggregate->handles) {
        if (handle.inUse)
            continue;
        // Claimed before the separate file is opened, so a failed open below has to give the slot
        // back.
        handle.inUse = true;
        handle.position = 0;
        handle.reserved = 0;
        handle.descriptor = &aggregate->descriptors[static_cast<std::size_t>(n)];
        if (aggregate->separateFiles) {
            const std::string path = aggregate->folder + handle.descriptor->path;
            if (aggregate->handleFiles[handle.slot].Open(
                    path, platform::fs::FileHandle::kGenericRead, platform::fs::FileHandle::Disposition::OpenExisting)
                != 0) {
                handle.inUse = false;
                SetError(aggregate, Format(kOpenSubFailed, handle.descriptor->path), "AggFileOpen");
                return nullptr;
            }
        }
        return &handle;
    }
    SetError(aggregate, kOutOfHandles, "AggFileOpen");
    return nullptr;
}

int AggFileRead(AggregateHandle* handle, void* buffer, int size)
{
    if (!handle || !handle->inUse) {
        // A closed handle still knows its owner, so the error lands in that aggregate; a null
        // handle leaves only the process-wide text.
        SetError(handle ? handle->owner : nullptr, kNotOpen, "AggFileRead");
        return -1;
    }
    AggregateFile* aggregate = handle->owner;
    if (size < 0) {
        SetError(aggregate, Format(kInvalidSize, size), "AggFileRead");
        return -1;
    }
    // Cannot wrap, since reads never take the position past the length. With a length of 100 and a
    // position of 90, a request for 64 bytes gets 10, and the next gets 0.
    const std::uint32_t left = handle->descriptor->length - handle->position;
    const std::size_t wanted = std::min<std::size_t>(static_cast<std::size_t>(size), left);
    std::size_t transferred = 0;
    if (aggregate->separateFiles) {
        if (aggregate->handleFiles[handle->slot].Read(buffer, wanted, transferred) != 0)
            return -1;
        // Each separate file keeps its own place, so nothing is sought; the position only serves
        // to limit the next read.
        handle->position += static_cast<std::uint32_t>(transferred);
        return static_cast<int>(transferred);
    }
    // Handles share the archive's position and seek only when their reads interleave.
    const std::int64_t at = static_cast<std::int64_t>(handle->descriptor->offset) + handle->position;
    // After one handle reads 50 bytes at 1000, its next read at 1050 needs no seek. A read through
    // another handle at 5000 does, and so does the return to the first.
    if (at != aggregate->position) {
        std::int64_t reached = 0;
        if (aggregate->archive.Seek(at, platform::fs::FileHandle::Origin::Begin, reached) != 0)
            return -1;
        aggregate->position = reached;
    }
    if (aggregate->archive.Read(buffer, wanted, transferred) != 0)
        return -1;
    // Both positions advance by the bytes really read, so a short read keeps them in step.
    aggregate->position += static_cast<std::int64_t>(transferred);
    handle->position += static_cast<std::uint32_t>(transferred);
    return static_cast<int>(transferred);
}

int AggFileClose(AggregateHandle* handle)
{
    if (!handle || !handle->inUse) {
        SetError(handle ? handle->owner : nullptr, kNotOpen, "AggFileClose");
        return 0;
    }
    // From here the next AggFileOpen may hand out the same slot, so the caller must drop its
    // pointer. Clearing the flag also makes a second close return 0.
    handle->inUse = false;
    if (handle->owner->separateFiles)
        handle->owner->handleFiles[handle->slot].Close();
    return 1;
}

void AggFileTerm(AggregateFile* aggregate)
{
    // Deletes the handles and descriptors as well, so no AggregateHandle of this aggregate may be
    // used afterwards.
    delete aggregate; // the file handles close themselves
}

std::string AggLastError()
{
    std::lock_guard lock(gErrorMutex);
    // Copied while the lock is held, so a later error cannot change what the caller received.
    // Neither reading nor a later success clears the text.
    return gErrorText;
}

} // namespace video
