/*
 * Keeps a list of sessions heard of, filled from replies to queries, and on a hosting machine
 * replies to the queries of others. A search runs from Ask through ReadReplies, which fills
 * found_, to Report, which prunes that list and hands it to the callback; Find then looks up an
 * entry for joining. Aim comes before both a search and StartAnswering, since the two sides share
 * port_ though each has its own socket.
 */
#include "platform/net/SessionDiscovery.h"

#include "platform/clock/Clock.h"

#include <algorithm>
#include <array>

namespace platform::net {
namespace {

bool IsZero(const Guid& guid)
{
    return std::all_of(guid.begin(), guid.end(), [](std::uint8_t b) { return b == 0; });
}

} // namespace

SessionDiscovery::SessionDiscovery(Clock& clock)
    : clock_(clock)
{
}

void SessionDiscovery::Aim(std::uint32_t ip, std::uint16_t port)
{
    queryIp_ = ip;
    port_ = port;
}

bool SessionDiscovery::OpenQuerySocket()
{
    return querySocket_.IsOpen() || querySocket_.Open(0, false);
}

void SessionDiscovery::Ask(const Guid& application, bool async, std::uint32_t now)
{
    if (!async)
        found_.clear();
    // Without queried_, a first asynchronous search at clock time 300 would send nothing, as 300 -
    // 0 is below the interval.
    if (!async || !queried_ || now - lastQueryAt_ >= kQueryIntervalMs) {
        querySocket_.SendTo(queryIp_, port_, wire::Encode(wire::Query { application }));
        lastQueryAt_ = now;
        queried_ = true;
    }
}

void SessionDiscovery::ReadReplies()
{
    std::array<std::uint8_t, 2048> area {};
    std::uint32_t ip = 0;
    std::uint16_t port = 0;
    while (const auto size = querySocket_.ReceiveFrom(area, ip, port)) {
        const auto reply = wire::DecodeReply(std::span(area.data(), *size));
        if (!reply || reply->port == 0)
            continue;
        // A host answers every repeated query, so a known instance is refreshed in place and stays
        // listed once.
        auto it = std::find_if(
            found_.begin(), found_.end(), [&](const Found& f) { return f.desc.instance == reply->desc.instance; });
        if (it == found_.end()) {
            found_.push_back({});
            it = found_.end() - 1;
        }
        it->desc = reply->desc;
        it->ip = ip;
        it->port = reply->port;
        it->seenAt = clock_.Milliseconds();
    }
}

void SessionDiscovery::Report(
    const Guid& application, std::uint32_t timeoutMs, std::uint32_t flags, const EnumCallback& callback)
{
    const std::uint32_t now = clock_.Milliseconds();
    // An entry seen at 2000 is kept at 7000 and dropped at 7001; the unsigned difference stays
    // right when the clock wraps.
    std::erase_if(found_, [&](const Found& f) { return now - f.seenAt > kFoundLifetimeMs; });

    std::uint32_t timeout = timeoutMs;
    for (const Found& f : found_) {
        if (!IsZero(application) && f.desc.application != application)
            continue;
        const bool full = f.desc.maxPlayers && f.desc.currentPlayers >= f.desc.maxPlayers;
        if (!(flags & kEnumAll) && ((f.desc.flags & kSessionJoinDisabled) || full))
            continue;
        // A callback that answers false also forgoes the closing kEnumTimedOut call.
        if (!callback(&f.desc, timeout, 0))
            return;
    }
    callback(nullptr, timeout, kEnumTimedOut);
}

const SessionDiscovery::Found* SessionDiscovery::Find(const Guid& instance) const
{
    const auto it
        = std::find_if(found_.begin(), found_.end(), [&](const Found& f) { return f.desc.instance == instance; });
    // The pointer leads into found_, so it holds only until a later Ask, ReadReplies or Report
    // changes the list.
    return it == found_.end() ? nullptr : &*it;
}

void SessionDiscovery::StartAnswering()
{
    responder_.Open(port_, true);
}

void SessionDiscovery::StopAnswering()
{
    responder_.Close();
}

void SessionDiscovery::AnswerQueries(const Guid& application, const std::function<wire::Reply()>& reply)
{
    std::array<std::uint8_t, 256> area {};
    std::uint32_t ip = 0;
    std::uint16_t port = 0;
    while (const auto size = responder_.ReceiveFrom(area, ip, port)) {
        const auto query = wire::DecodeQuery(std::span(area.data(), *size));
        if (!query || (!IsZero(query->application) && query->application != application))
            continue;
        // The reply is built anew for each query, so it carries the description as it stands then.
        responder_.SendTo(ip, port, wire::Encode(reply()));
    }
}

} // namespace platform::net
