#pragma once

#include "platform/net/EnetTransport.h"
#include "platform/net/NetService.h"
#include "platform/net/SessionDiscovery.h"
#include "platform/net/SessionMembership.h"

#include <string>
#include <vector>

namespace platform::net {

// The session service on ENet, made of three parts: the discovery (the host answers session
// queries on the session port, a searcher gathers the answers), the transport (a link from every
// machine of the session to every other, and the queue of what they brought, with its flood
// limits) and the membership (joining, the machines and players of the session, the keep-alive,
// and the host's move to another machine or the session's loss). The service drives them from
// the caller's calls: every call that waits, receives or asks for the players reads the links.
class EnetNetService final : public NetService {
public:
    // `broadcastHost`: where a search without an address is sent (empty: the local network's
    // broadcast address).
    EnetNetService(Clock& clock, std::uint16_t advertisedPort, std::string broadcastHost = {});
    ~EnetNetService() override;

    Result Initialize(const ConnectionAddress& address) override;
    Result EnumSessions(
        const Guid& application, std::uint32_t timeoutMs, std::uint32_t flags, const EnumCallback& callback) override;
    Result Open(const SessionDesc& desc, std::uint32_t mode) override;
    Result Close() override;
    Result GetSessionDesc(SessionDesc& desc) override;
    Result SetSessionDesc(const SessionDesc& desc) override;
    Result CreatePlayer(const std::string& shortName, std::uint32_t flags, PlayerId& id) override;
    Result DestroyPlayer(PlayerId id) override;
    std::vector<PlayerInfo> Players() override;
    Result Send(PlayerId from, PlayerId to, std::uint32_t flags, std::span<const std::uint8_t> data) override;
    Result Receive(PlayerId from, PlayerId to, std::uint32_t flags, std::span<std::uint8_t> area,
        ReceivedMessage& received) override;
    void KeepLinks() override { Poll(); }

    // The port this machine's links are bound to (0 outside a session), for diagnostics.
    std::uint16_t LinkPort() const;
    // Handles one message as if the machine linked as `node` had sent it; for the fuzz target.
    void InjectForTest(std::uint32_t node, std::span<const std::uint8_t> bytes);

private:
    // Reads the links unless the queue is full (or `readPastFull`), keeps them alive, answers queries.
    void Poll(bool readPastFull = false);
    Result Join(const SessionDiscovery::Found& target);
    // Ends the links and forgets the session at once.
    void Shutdown();
    std::uint32_t ServiceNow();

    Clock& clock_;
    std::string broadcastHost_;
    bool initialized_ = false;
    SessionDiscovery discovery_;
    EnetTransport transport_;
    SessionMembership members_;
    std::uint32_t lastPollAt_ = 0;
};

} // namespace platform::net
