#include "platform/fs/WholeFile.h"

#include "platform/fs/FileHandle.h"

namespace platform::fs {

std::optional<std::vector<std::uint8_t>> ReadWholeFile(std::string_view windowsPath, std::int64_t maxBytes)
{
    FileHandle file;
    std::int64_t size = 0;
    if (file.Open(windowsPath, FileHandle::kGenericRead, FileHandle::Disposition::OpenExisting) != 0
        || file.Size(size) != 0 || size > maxBytes)
        return std::nullopt;
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    std::size_t read = 0;
    if (file.Read(bytes.data(), bytes.size(), read) != 0 || read != bytes.size())
        return std::nullopt;
    return bytes;
}

} // namespace platform::fs
