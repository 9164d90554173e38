#pragma once

#include "platform/net/NetTypes.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <span>
#include <vector>

namespace platform {
class Clock;
class Environment;
} // namespace platform

namespace platform::net {

// What a receive took out of the queue.
struct ReceivedMessage {
    PlayerId from = 0; // kSystemSender for a system message
    PlayerId to = 0;
    std::size_t size = 0; // the whole message, also when it did not fit
};

// Called once for each session found (desc set) and once more at the end with desc null and
// kEnumTimedOut; answering false stops the calls. `timeout` may be changed by the callee.
using EnumCallback = std::function<bool(const SessionDesc* desc, std::uint32_t& timeout, std::uint32_t flags)>;

// The peer-to-peer session service of network play: one session at a time, a full mesh between
// its machines, players with ids and names, guaranteed and plain sends, and a queue of received
// messages with the system messages. Everything runs on the caller's thread: the service does its
// network work inside its calls (receive, enumerate, join), never in the background.
class NetService {
public:
    virtual ~NetService() = default;

    // Binds the service to a provider and address; kUnavailable for a provider that cannot be used.
    virtual Result Initialize(const ConnectionAddress& address) = 0;
    // Asks for sessions of the application (a zero id asks for every application) and reports
    // the sessions found. With kEnumAsync it answers at once with what has been heard so far and
    // keeps asking in the following calls; otherwise it listens for `timeoutMs` (0: a default).
    virtual Result EnumSessions(
        const Guid& application, std::uint32_t timeoutMs, std::uint32_t flags, const EnumCallback& callback)
        = 0;
    // kOpenCreate hosts a new session from `desc` (flags, application, maximum players, name);
    // kOpenJoin joins the session `desc.instance` found by the last enumeration, blocking until the
    // host answers or a time-out passes.
    virtual Result Open(const SessionDesc& desc, std::uint32_t mode) = 0;
    // Leaves the session: this machine's players are destroyed for every other machine.
    virtual Result Close() = 0;
    virtual Result GetSessionDesc(SessionDesc& desc) = 0;
    // Only the host may change the description; the others learn it from the host.
    virtual Result SetSessionDesc(const SessionDesc& desc) = 0;

    virtual Result CreatePlayer(const std::string& shortName, std::uint32_t flags, PlayerId& id) = 0;
    // Destroys a local player; the host may also destroy another machine's player, which puts
    // that machine out of the session.
    virtual Result DestroyPlayer(PlayerId id) = 0;
    // Every player of the session known to this machine.
    virtual std::vector<PlayerInfo> Players() = 0;

    // Sends from a local player to one player or to kAllPlayers.
    virtual Result Send(PlayerId from, PlayerId to, std::uint32_t flags, std::span<const std::uint8_t> data) = 0;
    // Takes the first queued message that passes the filters (kReceiveToPlayer: addressed to `to`;
    // kReceiveFromPlayer: sent by `from`) into `area`. A message larger than the area is taken out
    // all the same and answered with kBufferTooSmall, so that it cannot block the queue.
    virtual Result Receive(
        PlayerId from, PlayerId to, std::uint32_t flags, std::span<std::uint8_t> area, ReceivedMessage& received)
        = 0;
    // Services the links without taking a message: they are kept alive, and what arrives waits in
    // the queue. For a program that takes no message for a while (its window lost the focus).
    virtual void KeepLinks() { }
};

// Builds a service for the program; tests hand the platform a factory of fakes.
using NetServiceFactory = std::function<std::unique_ptr<NetService>(const Environment& env, Clock& clock)>;

// The service on the UDP transport. PLATFORM_NET_ADVERTISED_PORT makes the machine tell its
// peers another port than the one it binds (used when a relay stands in front of it).
std::unique_ptr<NetService> CreateUdpNetService(const Environment& env, Clock& clock);

} // namespace platform::net
