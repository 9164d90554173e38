#pragma once

#include "platform/inet/UrlConnection.h"
#include "platform/process/DebugOutput.h"
#include "video/stream/InputSource.h"

namespace video {

// A movie at an http:// or gopher:// address, read in blocks of 1,024 bytes. Each step of opening
// is reported on the debugger output.
class InternetSource final : public InputSource {
public:
    static constexpr std::size_t kBlockSize = 1024;
    static constexpr char kAgent[] = "Quillstone by Cordavine Interactive";
    static constexpr char kAcceptHeader[] = "Accept: */*";

    explicit InternetSource(const platform::DebugOutput& debug)
        : debug_(debug)
    {
    }

    // Prepares the internet client (once per source); false when it cannot be used.
    [[nodiscard]] bool Bind();
    // 0x800F0014 when the address cannot be opened or the answer's status is not 200.
    [[nodiscard]] std::int32_t Open(const std::string& url, std::uint32_t flags) override;
    [[nodiscard]] std::int64_t Read(std::uint8_t* buffer, std::size_t count) override;
    // Offset 0 from the start opens the address again; any other position asks for a byte range
    // (and reads up to it when the server sends the whole body instead).
    std::int64_t Seek(std::int64_t offset, int origin) override;
    // The answer's content length; 0xFFFFFFFF when the server gave none.
    std::uint32_t Size() override;
    std::int32_t Close(std::uint32_t flag) override;
    std::size_t BlockSize() const override { return kBlockSize; }

private:
    [[nodiscard]] bool SkipTo(std::uint64_t position);

    const platform::DebugOutput& debug_;
    platform::inet::UrlConnection connection_;
    std::string url_;
    bool bound_ = false;
    bool open_ = false;
    std::uint64_t position_ = 0;
    std::int64_t totalLength_ = -1; // from the first answer; a range answer gives only its part
};

} // namespace video
