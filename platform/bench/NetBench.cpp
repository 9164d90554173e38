// The session service on the loopback address, four machines in one process: the round trip of
// one guaranteed message between two of them, and how many guaranteed messages one machine sends
// to the three others in a second (each delivered before the run ends).
#include "platform/clock/Clock.h"
#include "platform/net/EnetNetService.h"

#include <atomic>
#include <benchmark/benchmark.h>
#include <memory>
#include <netinet/in.h>
#include <random>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

namespace net = platform::net;

// The host opens the session under this identifier and the joiners search for the same one.
const net::Guid kApplication { 'b', 'e', 'n', 'c', 'h' };

// A session port below the range handed out for binds to port 0.
std::uint16_t FreeSessionPort()
{
    std::mt19937 random(std::random_device {}());
    for (;;) {
        // Gives ports 20000 to 31999.
        const auto port = static_cast<std::uint16_t>(20000 + random() % 12000);
        const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        // The address is left at zero, so the probe covers all interfaces. The socket is closed
        // whatever the result, leaving the port for the session; if the socket could not be made,
        // bind fails and another port is tried.
        const bool free = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        ::close(fd);
        if (free)
            return port;
    }
}

struct Machine {
    std::unique_ptr<net::EnetNetService> service;
    net::PlayerId player = 0;
};

// Brings up four services in one process, machine 0 as the host, and lets the benchmarks start
// once every machine lists all four players. Check Ok() before using it.
class Session {
public:
    static constexpr std::size_t kMachines = 4;

    Session()
    {
        const net::ConnectionAddress address { net::ServiceProvider::TcpIp, "127.0.0.1", FreeSessionPort() };
        for (std::size_t i = 0; i < kMachines; ++i) {
            machines_.push_back({ std::make_unique<net::EnetNetService>(clock_, 0), 0 });
            machines_.back().service->Initialize(address);
        }
        net::SessionDesc desc;
        desc.flags = net::kSessionKeepAlive | net::kSessionMigrateHost;
        desc.application = kApplication;
        desc.name = "bench";
        ok_ = machines_[0].service->Open(desc, net::kOpenCreate) == net::kOk
            && machines_[0].service->CreatePlayer("host", net::kPlayerServer, machines_[0].player) == net::kOk;
        // The first failure clears ok_, which ends this loop and skips the wait below.
        for (std::size_t i = 1; ok_ && i < kMachines; ++i)
            ok_ = Join(*machines_[i].service) && machines_[i].service->CreatePlayer("m", 0, machines_[i].player) == 0;
        while (ok_ && !AllKnown())
            Drain();
    }

    bool Ok() const { return ok_; }
    Machine& operator[](std::size_t i) { return machines_[i]; }

    // Takes every waiting message of every machine; answers how many came.
    std::size_t Drain()
    {
        std::size_t count = 0;
        for (Machine& m : machines_)
            count += DrainOne(m);
        return count;
    }

    // Receives until the service has nothing more for this player. System messages are taken but
    // not counted, so the result covers only what players sent.
    static std::size_t DrainOne(Machine& m)
    {
        std::size_t count = 0;
        std::array<std::uint8_t, 256> area {};
        net::ReceivedMessage received;
        while (m.service->Receive(0, m.player, net::kReceiveToPlayer, area, received) == net::kOk)
            count += received.from != net::kSystemSender;
        return count;
    }

private:
    // The host answers while the joiner waits for it.
    bool Join(net::EnetNetService& joiner)
    {
        // Atomic because this thread clears it while the host thread reads it. That thread touches
        // only machine 0 and this one only the joiner.
        std::atomic<bool> joining = true;
        std::thread host([&] {
            while (joining)
                DrainOne(machines_[0]);
        });
        net::SessionDesc found;
        // The description is copied inside the callback for use after the search. If none came,
        // found keeps its defaults and the result of Open decides.
        joiner.EnumSessions(kApplication, 300, 0, [&](const net::SessionDesc* desc, std::uint32_t&, std::uint32_t) {
            if (desc)
                found = *desc;
            return false;
        });
        const bool joined = joiner.Open(found, net::kOpenJoin) == net::kOk;
        // Cleared only after Open, since the host has to answer during the join as well as the
        // search. The thread uses locals by reference, so it must be joined before returning.
        joining = false;
        host.join();
        return joined;
    }

    bool AllKnown()
    {
        for (Machine& m : machines_)
            if (m.service->Players().size() != kMachines)
                return false;
        return true;
    }

    // Declared before machines_ so that it is destroyed after the services that were given it.
    platform::SystemClock clock_;
    std::vector<Machine> machines_;
    bool ok_ = false;
};

// One iteration is a message from a to b and one back. Both waits spin without sleeping, so no
// wake-up delay enters the time; the session is set up before the timed loop.
void GuaranteedRoundTrip(benchmark::State& state)
{
    Session session;
    if (!session.Ok()) {
        state.SkipWithError("the session did not come up");
        return;
    }
    Machine& a = session[0];
    Machine& b = session[1];
    const std::vector<std::uint8_t> message(32, 7);
    for (auto _ : state) {
        a.service->Send(a.player, b.player, net::kSendGuaranteed, message);
        while (Session::DrainOne(b) == 0) { }
        b.service->Send(b.player, a.player, net::kSendGuaranteed, message);
        while (Session::DrainOne(a) == 0) { }
    }
}
BENCHMARK(GuaranteedRoundTrip)->Unit(benchmark::kMicrosecond);

// Measures sends to all players at once, with the receivers emptied in between.
void GuaranteedToThreePeers(benchmark::State& state)
{
    Session session;
    if (!session.Ok()) {
        state.SkipWithError("the session did not come up");
        return;
    }
    Machine& sender = session[0];
    const std::vector<std::uint8_t> message(64, 3);
    std::size_t sent = 0;
    std::size_t delivered = 0;
    for (auto _ : state) {
        sender.service->Send(sender.player, net::kAllPlayers, net::kSendGuaranteed, message);
        ++sent;
        // Draining every 32 sends keeps the waiting messages from piling up over a long run.
        if (sent % 32 == 0)
            delivered += session.Drain();
    }
    // Each send is due at three machines, so 100 sends wait for 300 deliveries. This runs after
    // the timed loop and is not part of its time.
    while (delivered < sent * (Session::kMachines - 1))
        delivered += session.Drain();
    // Counts sends, not deliveries.
    state.SetItemsProcessed(static_cast<std::int64_t>(sent));
}
BENCHMARK(GuaranteedToThreePeers);

} // namespace
