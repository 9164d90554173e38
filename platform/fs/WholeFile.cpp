/*
 * Loads a file into memory in a fixed order: open, ask the size, check the limit, then allocate
 * and read. The overload returning an optional wraps the other and drops the error number.
 */
#include "platform/fs/WholeFile.h"

#include "platform/WinError.h"
#include "platform/fs/FileHandle.h"

namespace platform::fs {

std::uint32_t ReadWholeFile(std::string_view windowsPath, std::int64_t maxBytes, std::vector<std::uint8_t>& bytes)
{
    FileHandle file;
    std::uint32_t error = file.Open(windowsPath, FileHandle::kGenericRead, FileHandle::Disposition::OpenExisting);
    if (error != winerror::kSuccess)
        return error;
    std::int64_t size = 0;
    error = file.Size(size);
    if (error != winerror::kSuccess)
        return error;
    // Checked before the resize, so an oversized file costs no memory; exactly maxBytes is
    // accepted.
    if (size > maxBytes)
        return winerror::kNotEnoughMemory;
    bytes.resize(static_cast<std::size_t>(size));
    std::size_t read = 0;
    error = file.Read(bytes.data(), bytes.size(), read);
    if (error != winerror::kSuccess)
        return error;
    // Read reports success at an early end of file, so a file that shrank shows up just in the
    // count.
    return read == bytes.size() ? winerror::kSuccess : winerror::kHandleEof;
}

std::optional<std::vector<std::uint8_t>> ReadWholeFile(std::string_view windowsPath, std::int64_t maxBytes)
{
    std::vector<std::uint8_t> bytes;
    if (ReadWholeFile(windowsPath, maxBytes, bytes) != winerror::kSuccess)
        return std::nullopt;
    return bytes;
}

} // namespace platform::fs
