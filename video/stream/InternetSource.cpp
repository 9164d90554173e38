#include "video/stream/InternetSource.h"

#include "video/api/Status.h"
#include "video/debug/FormatText.h"

#include <algorithm>
#include <array>

namespace video {

namespace {

constexpr char kLoadedLibrary[] = "Loaded wininet.dll\n";
constexpr char kLoadedFunctions[] = "Loaded all wininet.dll function pointers\n";
constexpr char kAboutToOpenUrl[] = "About to InternetOpenUrl(%s)\n";
constexpr char kDoneOpenUrl[] = "Done InternetOpenUrl()\n";
constexpr char kAboutToQuery[] = "About to HttpQueryInfo()\n";
constexpr char kDoneQuery[] = "Done HttpQueryInfo()\n";
constexpr char kFailedQuery[] = "Failed HttpQueryInfo()\n";
constexpr long kHttpOk = 200;

} // namespace

bool InternetSource::Bind()
{
    // The client is part of the platform layer, so binding cannot fail here; the debugger lines
    // still mark the steps for whoever follows an open.
    if (!bound_) {
        debug_.Write(kLoadedLibrary);
        debug_.Write(kLoadedFunctions);
        bound_ = true;
    }
    return true;
}

std::int32_t InternetSource::Open(const std::string& url, std::uint32_t)
{
    if (!Bind())
        return status::kCannotOpen;
    url_ = url;
    position_ = 0;
    debug_.Write(FormatText(kAboutToOpenUrl, url.c_str()));
    open_ = connection_.Open(url, kAcceptHeader, kAgent);
    if (!open_)
        return status::kCannotOpen;
    debug_.Write(kDoneOpenUrl);
    debug_.Write(kAboutToQuery);
    if (connection_.StatusCode() == 0) {
        debug_.Write(kFailedQuery);
        return status::kCannotOpen;
    }
    debug_.Write(kDoneQuery);
    if (connection_.StatusCode() != kHttpOk) {
        connection_.Close();
        open_ = false;
        return status::kCannotOpen;
    }
    totalLength_ = connection_.ContentLength();
    return status::kSuccess;
}

std::int64_t InternetSource::Read(std::uint8_t* buffer, std::size_t count)
{
    if (!open_)
        return -1;
    const std::int64_t read = connection_.Read(buffer, count);
    if (read > 0)
        position_ += static_cast<std::uint64_t>(read);
    return read;
}

std::int64_t InternetSource::Seek(std::int64_t offset, int origin)
{
    if (!open_)
        return -1;
    std::int64_t target = offset;
    if (origin == 1)
        target = static_cast<std::int64_t>(position_) + offset;
    else if (origin == 2)
        target = totalLength_ < 0 ? -1 : totalLength_ + offset;
    else if (origin != 0)
        return -1;
    if (target < 0)
        return -1;
    position_ = 0;
    const bool reopened = connection_.OpenAt(static_cast<std::uint64_t>(target));
    const long statusCode = connection_.StatusCode();
    if (!reopened || (statusCode != kHttpOk && !connection_.RangeHonoured())) {
        open_ = false;
        return -1;
    }
    if (connection_.RangeHonoured()) {
        position_ = static_cast<std::uint64_t>(target);
        return target;
    }
    if (!SkipTo(static_cast<std::uint64_t>(target)))
        return -1;
    return target;
}

bool InternetSource::SkipTo(std::uint64_t position)
{
    std::array<std::uint8_t, 4096> scratch {};
    while (position_ < position) {
        const std::size_t chunk
            = static_cast<std::size_t>(std::min<std::uint64_t>(scratch.size(), position - position_));
        const std::int64_t read = connection_.Read(scratch.data(), chunk);
        if (read <= 0)
            return false;
        position_ += static_cast<std::uint64_t>(read);
    }
    return true;
}

std::uint32_t InternetSource::Size()
{
    const std::int64_t length = open_ ? totalLength_ : 0;
    if (length < 0 || length > 0xFFFFFFFF)
        return 0xFFFFFFFF;
    return static_cast<std::uint32_t>(length);
}

std::int32_t InternetSource::Close(std::uint32_t)
{
    connection_.Close();
    open_ = false;
    return status::kSuccess;
}

} // namespace video
