#pragma once

#include "platform/fs/FileHandle.h"
#include "video/stream/InputSource.h"

namespace video {

// A movie file, read in blocks of 32,768 bytes. Names are Windows-style ("MOVIES\\intro.mpg").
class FileSource final : public InputSource {
public:
    static constexpr std::size_t kBlockSize = 32768;

    // Failures map to: access denied 0x800F0016, sharing violation 0x800F0017, too many open
    // files or a read fault 0x800F0015, anything else (missing file) 0x800F0014.
    [[nodiscard]] std::int32_t Open(const std::string& path, std::uint32_t flags) override;
    [[nodiscard]] std::int64_t Read(std::uint8_t* buffer, std::size_t count) override;
    std::int64_t Seek(std::int64_t offset, int origin) override;
    // Found by seeking to the end, which leaves the position there: a caller that then seeks
    // nowhere else reads nothing more.
    std::uint32_t Size() override;
    std::int32_t Close(std::uint32_t flag) override;
    std::size_t BlockSize() const override { return kBlockSize; }

    // The status for a Windows error of the file layer.
    static std::int32_t StatusForError(std::uint32_t winError);

private:
    platform::fs::FileHandle file_;
};

} // namespace video
