#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>

namespace platform::inet {

// Reads one URL (http://, gopher://) sequentially, on libcurl. Open sends the request and waits
// for the answer's head; Read then hands the body over as it arrives. Starting at another offset
// means a new request with a byte range (OpenAt). A server that cannot be reached within
// kConnectSeconds, or that sends nothing for kStallSeconds (before its head or in the body), ends
// the request as a failure, so a silent server never holds the reader for long.
class UrlConnection {
public:
    static constexpr long kConnectSeconds = 10;
    static constexpr long kStallSeconds = 5;

    UrlConnection();
    ~UrlConnection();
    UrlConnection(const UrlConnection&) = delete;
    UrlConnection& operator=(const UrlConnection&) = delete;

    // Sends the request with the extra header line (e.g. "Accept: */*") and waits for the head.
    // False when the server cannot be reached or the answer has no head (also when it stalls). A gopher item that
    // answers reports status 200, as it has no status of its own.
    [[nodiscard]] bool Open(const std::string& url, const std::string& headerLine, const std::string& userAgent);
    // The same request asking for the bytes from `offset` on. RangeHonoured tells whether the
    // server sent just that range (status 206); otherwise the body starts at 0.
    [[nodiscard]] bool OpenAt(std::uint64_t offset);
    void Close();

    long StatusCode() const { return status_; }
    // The body's length from the answer's head, or -1 when the server gave none.
    std::int64_t ContentLength() const { return contentLength_; }
    bool RangeHonoured() const { return status_ == 206; }
    // Up to `count` bytes of the body; 0 at its end, -1 on a transfer error (a stalled server too).
    [[nodiscard]] std::int64_t Read(void* buffer, std::size_t count);

private:
    struct Transfer;
    [[nodiscard]] bool Start(std::uint64_t offset);
    // Runs the transfer until `enough` says stop or it ends; false on a transfer error.
    template <typename Enough> bool Pump(Enough enough);

    std::string url_;
    std::string headerLine_;
    std::string userAgent_;
    std::unique_ptr<Transfer> transfer_;
    long status_ = 0;
    std::int64_t contentLength_ = -1;
};

} // namespace platform::inet
