#pragma once

#include "engine/net/DirectPlay.h"
#include "platform/bytes/LittleEndian.h"
#include "platform/net/EnetNetService.h"
#include "tests/support/TestPort.h"

#include <array>
#include <deque>
#include <gtest/gtest.h>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace frontend::test {

namespace net = platform::net;
using Bytes = std::vector<std::uint8_t>;

inline net::Guid RandomGuid()
{
    std::random_device random;
    net::Guid guid;
    for (auto& b : guid)
        b = static_cast<std::uint8_t>(random());
    return guid;
}

using testsupport::TestPort;

// Another program in a session on loopback: a service of its own, on the caller's clock.
struct Peer {
    Peer(platform::Clock& clock, const net::Guid& application, std::uint16_t port, std::string name)
        : service(clock, 0)
        , application(application)
        , name(std::move(name))
    {
        EXPECT_EQ(service.Initialize({ net::ServiceProvider::TcpIp, "127.0.0.1", port }), net::kOk);
    }

    // Hosts a session of up to `maxPlayers`, whose host may move to another machine unless told.
    void Host(bool migrate = true, const char* sessionName = "Peer Cup", std::uint32_t maxPlayers = 4)
    {
        net::SessionDesc desc;
        desc.flags = engine::kHostSessionFlags & ~(migrate ? 0 : net::kSessionMigrateHost);
        desc.application = application;
        desc.maxPlayers = maxPlayers;
        desc.name = sessionName;
        ASSERT_EQ(service.Open(desc, net::kOpenCreate), net::kOk);
        ASSERT_EQ(service.CreatePlayer(name, net::kPlayerServer, id), net::kOk);
    }
    // The first session the enumeration has heard of (the caller keeps the other side going).
    bool Find(net::SessionDesc& found)
    {
        bool any = false;
        service.EnumSessions(
            application, 0, net::kEnumAsync, [&](const net::SessionDesc* desc, std::uint32_t&, std::uint32_t) {
                if (desc && !any) {
                    found = *desc;
                    any = true;
                }
                return desc != nullptr;
            });
        return any;
    }
    // Every message waiting for this peer's player.
    void Drain()
    {
        std::array<std::uint8_t, 4096> area {};
        net::ReceivedMessage received;
        while (service.Receive(0, id, net::kReceiveToPlayer, area, received) == net::kOk)
            inbox.push_back({ received.from, Bytes(area.begin(), area.begin() + received.size) });
    }
    void Send(const Bytes& bytes, net::PlayerId to = net::kAllPlayers)
    {
        EXPECT_EQ(service.Send(id, to, net::kSendGuaranteed, bytes), net::kOk);
    }
    // The first waiting message of that type (the first word for system messages), taken out.
    std::optional<Bytes> Take(std::uint32_t type, bool system = false)
    {
        for (auto it = inbox.begin(); it != inbox.end(); ++it) {
            const bool isSystem = it->first == net::kSystemSender;
            const std::uint32_t got = system ? platform::LoadLE32(it->second.data()) : it->second[0];
            if (isSystem == system && got == type) {
                Bytes bytes = std::move(it->second);
                inbox.erase(it);
                return bytes;
            }
        }
        return std::nullopt;
    }

    net::EnetNetService service;
    net::Guid application;
    std::string name;
    net::PlayerId id = 0;
    std::deque<std::pair<net::PlayerId, Bytes>> inbox;
};

} // namespace frontend::test
