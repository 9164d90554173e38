#pragma once

#include "platform/net/NetService.h"
#include "platform/net/UdpSocket.h"
#include "platform/net/WireFormat.h"

#include <functional>
#include <vector>

namespace platform::net {

// Finding sessions and being found. A machine that looks for sessions sends a query to an address
// (a broadcast address reaches a whole network) at the session port and gathers the hosts'
// answers; the machine that hosts answers the queries on that port with the session's description
// and the port its links take calls on.
class SessionDiscovery {
public:
    static constexpr std::uint32_t kQueryIntervalMs = 1000;
    static constexpr std::uint32_t kFoundLifetimeMs = 5000;

    // A session heard of, and where its host takes calls.
    struct Found {
        SessionDesc desc;
        std::uint32_t ip = 0;
        std::uint16_t port = 0;
        std::uint32_t seenAt = 0;
    };

    explicit SessionDiscovery(Clock& clock);

    // Where queries go (`ip` in host byte order), and the session port a host answers on.
    void Aim(std::uint32_t ip, std::uint16_t port);
    // Opens the socket the queries go out on, unless it is open; false when it cannot be.
    bool OpenQuerySocket();
    // Sends a query for the application's sessions. A search that is not `async` starts afresh
    // (forgetting what was found) and always asks; an asynchronous one asks again only once
    // kQueryIntervalMs have passed since the last query.
    void Ask(const Guid& application, bool async, std::uint32_t now);
    // Takes in the answers that have arrived.
    void ReadReplies();
    // Forgets the sessions not heard from for kFoundLifetimeMs, then reports the others of the
    // application (a zero id: of every application) as EnumSessions does.
    void Report(const Guid& application, std::uint32_t timeoutMs, std::uint32_t flags, const EnumCallback& callback);
    // The session found with this instance id, or null.
    const Found* Find(const Guid& instance) const;

    // Answering queries, while this machine hosts. Several sessions on one machine share the query
    // port: each hears the broadcasts.
    void StartAnswering();
    void StopAnswering();
    bool Answering() const { return responder_.IsOpen(); }
    // Answers the waiting queries for the application (or for every application) with `reply`.
    void AnswerQueries(const Guid& application, const std::function<wire::Reply()>& reply);

private:
    Clock& clock_;
    std::uint32_t queryIp_ = 0;
    std::uint16_t port_ = kDefaultPort;
    UdpSocket querySocket_;
    std::uint32_t lastQueryAt_ = 0;
    bool queried_ = false;
    std::vector<Found> found_;
    UdpSocket responder_;
};

} // namespace platform::net
