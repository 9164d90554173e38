/*
 * Opens a wave file, lets WavReader find the sample data through a read callback, and then serves
 * seeks and reads relative to that data. Failures in Open return null and set an error.
 */
#include "engine/sound/WavFile.h"

#include "platform/sound/WavReader.h"

namespace engine {

std::unique_ptr<WavFile> WavFile::Open(const std::string& folder, const std::string& name, ErrorCode& error)
{
    std::unique_ptr<WavFile> wav(new WavFile());
    File& file = wav->file_;
    if (!file.Open(folder.c_str(), name.c_str(), File::kRead | File::kShareRead, false)) {
        // The fallback code keeps a null result from coming with kNoError.
        error = file.GetError() != kNoError ? file.GetError() : kErrorFileNotFound;
        return nullptr;
    }
    const std::int64_t size = file.Seek(0, 2) ? file.Tell() : -1;
    if (size < 0) {
        error = file.GetError() != kNoError ? file.GetError() : kErrorFileInvalid;
        return nullptr;
    }
    const auto readAt = [&file](std::uint64_t offset, std::span<std::uint8_t> out) {
        return file.Seek(static_cast<std::int64_t>(offset), 0) && file.Read(out.data(), out.size());
    };
    platform::WavInfo info;
    const platform::WavStatus status = platform::WavReader::Parse(static_cast<std::uint64_t>(size), readAt, info);
    if (status != platform::WavStatus::Ok) {
        error = file.GetError() != kNoError ? file.GetError() : kErrorFileInvalid;
        return nullptr;
    }
    wav->format_ = info.format;
    wav->dataOffset_ = info.dataOffset;
    wav->dataBytes_ = info.dataBytes;
    if (!wav->SeekData(0)) {
        error = file.GetError() != kNoError ? file.GetError() : kErrorFileInvalid;
        return nullptr;
    }
    return wav;
}

bool WavFile::SeekData(std::uint32_t offset)
{
    // An offset equal to dataBytes_, the very end, is accepted. The sum is made in 64 bits, so it
    // cannot wrap.
    return offset <= dataBytes_ && file_.Seek(static_cast<std::int64_t>(dataOffset_) + offset, 0);
}

bool WavFile::Read(void* buffer, std::uint32_t count)
{
    // Zero bytes succeed without touching the file, as when a refill ends exactly with a track's
    // data.
    return count == 0 || file_.Read(buffer, count);
}

} // namespace engine
