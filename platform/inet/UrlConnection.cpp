/*
 * Turns libcurl's callback-driven transfer into blocking reads. Start creates a Transfer and pumps
 * it until the head is in; Read pumps it further until enough body is queued, then takes bytes
 * from the front. The callbacks run only inside these calls, on the caller's thread, so they share
 * the Transfer with the reader without a lock. Open stores the URL, header line and user agent
 * that OpenAt reuses, so Open comes first.
 */
#include "platform/inet/UrlConnection.h"

#include "platform/inet/CurlLibrary.h"

#include <algorithm>
#include <cstring>

namespace platform::inet {

// The libcurl handles of one request and the state its callbacks fill. libcurl holds its address
// as callback data, so the object must not move while the request lives.
struct UrlConnection::Transfer {
    explicit Transfer(const CurlFunctions& functions)
        : curl(functions)
    {
    }

    const CurlFunctions& curl;
    CURLM* multi = nullptr;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::deque<std::uint8_t> body;
    bool headDone = false;
    bool finished = false;
    CURLcode result = CURLE_OK;

    ~Transfer()
    {
        // The easy handle leaves the multi handle before either is cleaned up. The header list
        // goes last, because libcurl does not copy it and the easy handle refers to it until then.
        if (multi && easy)
            curl.multi_remove_handle(multi, easy);
        if (easy)
            curl.easy_cleanup(easy);
        if (multi)
            curl.multi_cleanup(multi);
        curl.slist_free_all(headers);
    }

    static std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user)
    {
        auto* self = static_cast<Transfer*>(user);
        // Body bytes prove that any head is over. A gopher item has no head, so this is what lets
        // it open.
        self->headDone = true;
        self->body.insert(self->body.end(), data, data + size * count);
        // Returning any other number would make libcurl abort the transfer.
        return size * count;
    }

    static std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* user)
    {
        auto* self = static_cast<Transfer*>(user);
        const std::size_t length = size * count;
        // The empty line ends a head; an interim "100 Continue" head is followed by another.
        if ((length == 2 && data[0] == '\r') || (length == 1 && data[0] == '\n')) {
            // Status 100 leaves headDone false and the wait goes on; 200 or 404 ends it.
            long status = 0;
            self->curl.easy_getinfo(self->easy, CURLINFO_RESPONSE_CODE, &status);
            if (status >= 200)
                self->headDone = true;
        }
        return length;
    }
};

UrlConnection::UrlConnection() = default;

UrlConnection::~UrlConnection() = default;

bool UrlConnection::Open(const std::string& url, const std::string& headerLine, const std::string& userAgent)
{
    url_ = url;
    headerLine_ = headerLine;
    userAgent_ = userAgent;
    return Start(0);
}

bool UrlConnection::OpenAt(std::uint64_t offset)
{
    return Start(offset);
}

void UrlConnection::Close()
{
    transfer_.reset();
}

bool UrlConnection::Start(std::uint64_t offset)
{
    // The old transfer and its unread bytes go first, and the answer's fields are reset, so a
    // failed start leaves status 0 and length -1.
    Close();
    status_ = 0;
    contentLength_ = -1;
    const CurlFunctions* functions = Curl();
    if (!functions)
        return false;
    const CurlFunctions& curl = *functions;
    auto transfer = std::make_unique<Transfer>(curl);
    transfer->multi = curl.multi_init();
    transfer->easy = curl.easy_init();
    if (!transfer->multi || !transfer->easy)
        return false;
    CURL* easy = transfer->easy;
    curl.easy_setopt(easy, CURLOPT_URL, url_.c_str());
    curl.easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,gopher");
    curl.easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl.easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, kConnectSeconds);
    // Less than one byte a second for that long: the server has stopped answering.
    curl.easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl.easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, kStallSeconds);
    curl.easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::OnBody);
    curl.easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
    curl.easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Transfer::OnHeader);
    curl.easy_setopt(easy, CURLOPT_HEADERDATA, transfer.get());
    if (!userAgent_.empty())
        curl.easy_setopt(easy, CURLOPT_USERAGENT, userAgent_.c_str());
    if (!headerLine_.empty())
        transfer->headers = curl.slist_append(transfer->headers, headerLine_.c_str());
    curl.easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers);
    // An offset of 500 gives "500-", from byte 500 to the end. Offset 0 sends no range, so a
    // server normally answers 200 and not 206.
    const std::string range = std::to_string(offset) + "-";
    if (offset > 0)
        curl.easy_setopt(easy, CURLOPT_RANGE, range.c_str());
    curl.multi_add_handle(transfer->multi, easy);
    // Moved into the member before pumping, because Pump and its condition work through transfer_.
    // The Transfer itself stays where it is, so the callback pointers and `easy` remain valid.
    transfer_ = std::move(transfer);

    // A transfer that fails after its head (a body cut short) still opens; Read reports the error.
    Pump([this] { return transfer_->headDone; });
    if (!transfer_->headDone) {
        transfer_.reset();
        return false;
    }
    curl.easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status_);
    if (status_ == 0 && url_.rfind("gopher://", 0) == 0)
        status_ = 200;
    curl_off_t length = -1;
    curl.easy_getinfo(easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    contentLength_ = length;
    return true;
}

// The condition is tested first, so a read that the queue can already satisfy does no network
// work.
template <typename Enough> bool UrlConnection::Pump(Enough enough)
{
    Transfer& t = *transfer_;
    const CurlFunctions& curl = t.curl;
    while (!enough() && !t.finished) {
        int running = 0;
        if (curl.multi_perform(t.multi, &running) != CURLM_OK)
            return false;
        int queued = 0;
        while (CURLMsg* message = curl.multi_info_read(t.multi, &queued)) {
            if (message->msg == CURLMSG_DONE) {
                t.finished = true;
                t.result = message->data.result;
            }
        }
        if (running == 0)
            t.finished = true;
        // Waits up to a second for socket activity instead of spinning; skipped once the loop is
        // about to end.
        if (!enough() && !t.finished)
            curl.multi_poll(t.multi, nullptr, 0, 1000, nullptr);
    }
    return t.result == CURLE_OK;
}

std::int64_t UrlConnection::Read(void* buffer, std::size_t count)
{
    if (!transfer_)
        return -1;
    // Waits for the full count, so a shorter result means that the transfer ended or failed.
    const bool ok = Pump([this, count] { return transfer_->body.size() >= count; });
    Transfer& t = *transfer_;
    const std::size_t taken = std::min(count, t.body.size());
    // Bytes that arrived before an error are handed over first: with 100 queued and 4096 asked
    // for, this call returns 100 and the next one -1.
    if (taken == 0 && !ok)
        return -1;
    auto* out = static_cast<std::uint8_t*>(buffer);
    std::copy_n(t.body.begin(), taken, out);
    t.body.erase(t.body.begin(), t.body.begin() + static_cast<std::ptrdiff_t>(taken));
    return static_cast<std::int64_t>(taken);
}

} // namespace platform::inet
