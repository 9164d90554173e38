#include "platform/inet/UrlConnection.h"

#include <algorithm>
#include <cstring>
#include <curl/curl.h>
#include <mutex>

namespace platform::inet {

namespace {

void InitialiseCurlOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

} // namespace

struct UrlConnection::Transfer {
    CURLM* multi = nullptr;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::deque<std::uint8_t> body;
    bool headDone = false;
    bool finished = false;
    CURLcode result = CURLE_OK;

    ~Transfer()
    {
        if (multi && easy)
            curl_multi_remove_handle(multi, easy);
        if (easy)
            curl_easy_cleanup(easy);
        if (multi)
            curl_multi_cleanup(multi);
        curl_slist_free_all(headers);
    }

    static std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user)
    {
        auto* self = static_cast<Transfer*>(user);
        self->headDone = true;
        self->body.insert(self->body.end(), data, data + size * count);
        return size * count;
    }

    static std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* user)
    {
        auto* self = static_cast<Transfer*>(user);
        const std::size_t length = size * count;
        // The empty line ends a head; an interim "100 Continue" head is followed by another.
        if ((length == 2 && data[0] == '\r') || (length == 1 && data[0] == '\n')) {
            long status = 0;
            curl_easy_getinfo(self->easy, CURLINFO_RESPONSE_CODE, &status);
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
    InitialiseCurlOnce();
    Close();
    status_ = 0;
    contentLength_ = -1;
    auto transfer = std::make_unique<Transfer>();
    transfer->multi = curl_multi_init();
    transfer->easy = curl_easy_init();
    if (!transfer->multi || !transfer->easy)
        return false;
    CURL* easy = transfer->easy;
    curl_easy_setopt(easy, CURLOPT_URL, url_.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,gopher");
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, kConnectSeconds);
    // Less than one byte a second for that long: the server has stopped answering.
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, kStallSeconds);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::OnBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Transfer::OnHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, transfer.get());
    if (!userAgent_.empty())
        curl_easy_setopt(easy, CURLOPT_USERAGENT, userAgent_.c_str());
    if (!headerLine_.empty())
        transfer->headers = curl_slist_append(transfer->headers, headerLine_.c_str());
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers);
    const std::string range = std::to_string(offset) + "-";
    if (offset > 0)
        curl_easy_setopt(easy, CURLOPT_RANGE, range.c_str());
    curl_multi_add_handle(transfer->multi, easy);
    transfer_ = std::move(transfer);

    // A transfer that fails after its head (a body cut short) still opens; Read reports the error.
    Pump([this] { return transfer_->headDone; });
    if (!transfer_->headDone) {
        transfer_.reset();
        return false;
    }
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status_);
    if (status_ == 0 && url_.rfind("gopher://", 0) == 0)
        status_ = 200;
    curl_off_t length = -1;
    curl_easy_getinfo(easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    contentLength_ = length;
    return true;
}

template <typename Enough> bool UrlConnection::Pump(Enough enough)
{
    Transfer& t = *transfer_;
    while (!enough() && !t.finished) {
        int running = 0;
        if (curl_multi_perform(t.multi, &running) != CURLM_OK)
            return false;
        int queued = 0;
        while (CURLMsg* message = curl_multi_info_read(t.multi, &queued)) {
            if (message->msg == CURLMSG_DONE) {
                t.finished = true;
                t.result = message->data.result;
            }
        }
        if (running == 0)
            t.finished = true;
        if (!enough() && !t.finished)
            curl_multi_poll(t.multi, nullptr, 0, 1000, nullptr);
    }
    return t.result == CURLE_OK;
}

std::int64_t UrlConnection::Read(void* buffer, std::size_t count)
{
    if (!transfer_)
        return -1;
    const bool ok = Pump([this, count] { return transfer_->body.size() >= count; });
    Transfer& t = *transfer_;
    const std::size_t taken = std::min(count, t.body.size());
    if (taken == 0 && !ok)
        return -1;
    auto* out = static_cast<std::uint8_t*>(buffer);
    std::copy_n(t.body.begin(), taken, out);
    t.body.erase(t.body.begin(), t.body.begin() + static_cast<std::ptrdiff_t>(taken));
    return static_cast<std::int64_t>(taken);
}

} // namespace platform::inet
