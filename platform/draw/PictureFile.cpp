#include "platform/draw/PictureFile.h"

#include "platform/WinError.h"
#include "platform/draw/BmpReader.h"
#include "platform/draw/PpmReader.h"
#include "platform/fs/FileHandle.h"

#include <vector>

namespace platform {

namespace {

std::uint32_t ReadWholeFile(std::string_view windowsPath, std::vector<std::uint8_t>& bytes)
{
    fs::FileHandle file;
    std::uint32_t error
        = file.Open(windowsPath, fs::FileHandle::kGenericRead, fs::FileHandle::Disposition::OpenExisting);
    if (error != winerror::kSuccess)
        return error;
    std::int64_t size = 0;
    error = file.Size(size);
    if (error != winerror::kSuccess)
        return error;
    if (size > kLargestPictureFile)
        return winerror::kNotEnoughMemory;
    bytes.resize(static_cast<std::size_t>(size));
    std::size_t read = 0;
    error = file.Read(bytes.data(), bytes.size(), read);
    if (error != winerror::kSuccess)
        return error;
    return read == bytes.size() ? winerror::kSuccess : winerror::kHandleEof;
}

} // namespace

ImageStatus LoadPictureFile(std::string_view windowsPath, DecodedImage& out, std::uint32_t* systemError)
{
    out = {};
    std::vector<std::uint8_t> bytes;
    const std::uint32_t error = ReadWholeFile(windowsPath, bytes);
    if (systemError)
        *systemError = error;
    if (error != winerror::kSuccess)
        return ImageStatus::CannotRead;
    if (bytes.size() >= 2 && bytes[0] == 'P' && bytes[1] == '6')
        return ReadPpm(bytes, out);
    return ReadBmp(bytes, out);
}

} // namespace platform
