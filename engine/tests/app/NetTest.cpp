// Hosts or joins a network session through the engine's session, connection and packet objects,
// and logs to standard output every system message and packet it receives. Commands arrive on
// standard input, one a line:
//
//   send-all N          N numbered guaranteed packets (type 30) to every player
//   send-to NAME N      N numbered guaranteed packets (type 31) to the player NAME
//   send-plain N        N numbered packets without guarantee (type 32) to every player
//   ping NAME N         N round trips to NAME (type 33 answered with 34); logs the mean time
//   burst N             N guaranteed packets to every player as fast as they go; logs the rate
//   slow US             from now on each message received takes US microseconds more (a receiver
//                       with work to do for each)
//   join-enabled 0|1    forbids or allows further joins (host)
//   players             lists the players known here
//   quit                leaves the session and ends (as does the end of the input)
//
// Usage: nettest host|join --name PLAYER [--session NAME] [--address HOST] [--port P] [--max N]
//        [--enum-all] [--find-ms MS]
// A joiner looks for the session called NAME (any, without --session) for --find-ms and joins it.

#include "engine/core/Engine.h"
#include "engine/net/Connection.h"
#include "engine/net/DirectPlay.h"
#include "engine/net/Packet.h"
#include "engine/net/Session.h"
#include "engine/testing/CommandLines.h"
#include "platform/Backend.h"
#include "platform/bytes/LittleEndian.h"
#include "platform/net/EnetNetService.h"
#include "platform/net/SystemMessage.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <sstream>
#include <string>

namespace {

using namespace engine;
namespace net = platform::net;

constexpr std::uint8_t kTypeToAll = 30;
constexpr std::uint8_t kTypeToOne = 31;
constexpr std::uint8_t kTypePlain = 32;
constexpr std::uint8_t kTypePing = 33;
constexpr std::uint8_t kTypeEcho = 34;
// Passed to WaitFor for each round trip of ping, not for the whole series.
constexpr std::uint32_t kEchoWaitSeconds = 10;

const net::Guid kTestApplication { 'n', 'e', 't', 't', 'e', 's', 't', 0, 1, 2, 3, 4, 5, 6, 7, 8 };

// One buffer serves both directions: a received message lies in the same bytes that Build writes,
// so it has to be read before the next send or receive.
class TestPacket final : public Packet {
public:
    TestPacket() { SetBuffer(bytes_.data(), bytes_.size()); }
    std::uint8_t* Bytes() { return bytes_.data(); }

private:
    std::array<std::uint8_t, kReceiveArea> bytes_ {};
};

struct Options {
    bool host = false;
    std::string name = "player";
    std::string session;
    std::string address;
    std::uint16_t port = 0;
    std::uint32_t maxPlayers = 8;
    bool enumAll = false;
    std::uint32_t findMs = 10000;
};

// Reads the steady clock, which a change of the system time does not move. Only the difference
// between two calls has a meaning.
std::uint64_t NowMicros()
{
    return static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count());
}

// Runs one player's part in a session on a single loop: Run starts it, then takes turns between
// Drain for incoming messages and ReadCommands for input. Commands send through the same packet_
// that Drain receives into.
class NetTest {
public:
    explicit NetTest(const Options& options)
        : options_(options)
    {
    }

    int Run();

private:
    bool Start();
    bool FindAndJoin();
    void Drain();
    void Log(int kind);
    void Command(const std::string& line);
    // A numbered packet of the game's layout: the header, the number, the sender's id, then
    // filler so that the lengths vary.
    void Build(std::uint8_t type, std::uint32_t seq);
    void SendNumbered(std::uint8_t type, std::uint32_t to, std::uint32_t count, bool guaranteed);
    std::uint32_t IdOf(const std::string& name);
    bool ReadCommands();

    Options options_;
    TestPacket packet_;
    // The next number for each packet type, 0 at first use. Numbers run on across commands:
    // send-all 5 given twice sends 0 to 4 and then 5 to 9. burst shares the count of send-all, as
    // both use type 30; ping numbers its own packets from 0.
    std::map<std::uint8_t, std::uint32_t> nextSeq_;
    engine::test::CommandLines commands_;
    std::uint64_t slowMicros_ = 0;
    bool running_ = true;
};

// The interface comes first, then the session, then the player in it. Each failure prints its
// reason and returns false, which Run turns into exit status 3.
bool NetTest::Start()
{
    net::ConnectionAddress address;
    address.host = options_.address;
    address.port = options_.port;
    const NetResult created = CreateDirectPlay(&address);
    if (created != net::kOk) {
        std::printf("create-failed %08X\n", created);
        return false;
    }
    ApplicationGuid = &kTestApplication;
    TheSession.SetMaxPlayers(options_.maxPlayers);
    if (options_.host) {
        TheSession.SetSessionName(options_.session.c_str());
        const NetResult result = TheSession.Host();
        if (result != net::kOk) {
            std::printf("host-failed %08X\n", result);
            return false;
        }
        std::printf("hosted %s\n", std::string(TheSession.GetName()).c_str());
    } else if (!FindAndJoin()) {
        return false;
    }
    TheConnection.SetName(options_.name.c_str());
    TheConnection.Activate();
    if (TheConnection.HasError()) {
        std::printf("player-failed %08X\n", TheConnection.GetError());
        return false;
    }
    // Build writes this id into each packet and the receiver compares it with the sender's, so it
    // is set once the player exists and before anything is sent.
    packet_.SetPlayerId(TheConnection.GetPlayerId());
    // The cast gives null when the interface is not the ENet service, and the port is then printed
    // as 0.
    const auto* service = dynamic_cast<net::EnetNetService*>(DirectPlayInterface.get());
    std::printf("player %u %s port %u\n", TheConnection.GetPlayerId(), options_.name.c_str(),
        service ? service->LinkPort() : 0u);
    return true;
}

// Asks for sessions round after round until one fits or the time is up. With findMs at 0 no round
// runs and the answer is no-session.
bool NetTest::FindAndJoin()
{
    platform::Clock& clock = *Engine::Platform().clock;
    const std::uint32_t start = clock.Milliseconds();
    const std::uint32_t flags = net::kEnumAsync | (options_.enumAll ? net::kEnumAll : 0);
    while (clock.Milliseconds() - start < options_.findMs) {
        // The table is emptied before each round, so the index given to Join belongs to an entry
        // of the current round.
        FoundSessionTable.count = 0;
        EnumerateDirectPlaySessions(
            0,
            [](const net::SessionDesc* desc, std::uint32_t& timeout, std::uint32_t flags) {
                return TheSession.EnumSessionsCallback(desc, timeout, flags);
            },
            flags);
        for (std::uint32_t i = 0; i < FoundSessionTable.count; ++i) {
            const FoundSession& found = FoundSessionTable.entries[i];
            if (!options_.session.empty() && found.name != options_.session)
                continue;
            std::printf("found %s\n", found.name.c_str());
            // A failed join ends the search at once; other entries and later rounds are not tried.
            if (!TheSession.Join(i)) {
                std::printf("join-failed\n");
                return false;
            }
            std::printf("joined %s\n", found.name.c_str());
            return true;
        }
        clock.Sleep(50);
    }
    std::printf("no-session\n");
    return false;
}

void NetTest::Build(std::uint8_t type, std::uint32_t seq)
{
    // Twelve fixed bytes and 0 to 63 of filler: number 0 gives 12 bytes, number 70 gives 12 + 6 =
    // 18, and the longest packet is 75.
    const std::uint16_t length = static_cast<std::uint16_t>(12 + seq % 64);
    std::uint8_t* bytes = packet_.Bytes();
    // The length goes in the high 16 bits and the type in the low ones: length 18 and type 30 give
    // 0x0012001E. Log gets the length back by shifting right by 16.
    platform::StoreLE32(bytes, std::uint32_t { length } << 16 | type);
    platform::StoreLE32(bytes + 4, seq);
    platform::StoreLE32(bytes + 8, packet_.GetPlayerId());
    // Each filler byte follows from the number and its place, so the receiver can check it without
    // a copy: for number 70, byte 12 is 82. Sums above 255 wrap on both sides alike.
    for (std::uint16_t i = 12; i < length; ++i)
        bytes[i] = static_cast<std::uint8_t>(seq + i);
}

// A failed send is printed and the loop goes on. Its number is used up all the same, and the
// closing line gives the packets tried, not those that arrived.
void NetTest::SendNumbered(std::uint8_t type, std::uint32_t to, std::uint32_t count, bool guaranteed)
{
    for (std::uint32_t i = 0; i < count; ++i) {
        // The packet is built anew each time, also because Drain in this loop receives into the
        // same buffer.
        Build(type, nextSeq_[type]++);
        if (to == net::kAllPlayers)
            packet_.SendToAll(guaranteed);
        else
            packet_.SendTo(to, guaranteed);
        if (packet_.HasError())
            std::printf("send-failed %08X\n", packet_.GetError());
        // Our own traffic must not keep the link from answering its peers.
        if (i % 16 == 15)
            Drain();
    }
    std::printf("sent %u type %u\n", count, type);
}

// The first player with exactly this name wins. 0 means that there is none, and callers test for
// it before they send.
std::uint32_t NetTest::IdOf(const std::string& name)
{
    for (const net::PlayerInfo& player : DirectPlayInterface->Players())
        if (player.name == name)
            return player.id;
    return 0;
}

// Prints one line for the message that Receive left in packet_. Kind 1 is a system message with
// its type in the first 32 bits; the rest are read in the layout that Build writes.
void NetTest::Log(int kind)
{
    const std::uint8_t* bytes = packet_.Bytes();
    if (kind == 1) {
        const std::uint32_t type = platform::LoadLE32(bytes);
        switch (type) {
        case net::kSysCreatePlayer:
            std::printf("sys create %u %s\n", platform::LoadLE32(bytes + 8),
                net::ReadShortName(std::span<const std::uint8_t>(bytes, Packet::kReceiveArea)).c_str());
            break;
        case net::kSysDestroyPlayer:
            std::printf("sys destroy %u\n", platform::LoadLE32(bytes + 8));
            break;
        case net::kSysHost:
            std::printf("sys host\n");
            break;
        case net::kSysSessionLost:
            std::printf("sys lost\n");
            break;
        default:
            std::printf("sys other %u\n", type);
        }
        return;
    }
    const std::uint8_t type = packet_.GetType();
    const std::uint32_t length = packet_.GetHeader() >> 16;
    const std::uint32_t seq = platform::LoadLE32(bytes + 4);
    // A length under 12 cannot hold the header, number and id, so it counts as corrupt before the
    // id is compared. The filler is then worked out again from the number, and the loop stops at
    // the first byte that differs.
    bool intact = length >= 12 && platform::LoadLE32(bytes + 8) == packet_.GetSenderId();
    for (std::uint32_t i = 12; intact && i < length; ++i)
        intact = bytes[i] == static_cast<std::uint8_t>(seq + i);
    std::printf(
        "recv %u from %u seq %u len %u%s\n", type, packet_.GetSenderId(), seq, length, intact ? "" : " corrupt");
    if (type == kTypePing) {
        // The sender is read before Build reuses the packet for the answer. The echo keeps the
        // number of its ping.
        const std::uint32_t sender = packet_.GetSenderId();
        Build(kTypeEcho, seq);
        packet_.SendTo(sender, true);
    }
}

// Returns only when Receive answers 0, so steady traffic can hold the caller here.
void NetTest::Drain()
{
    for (int kind; (kind = packet_.Receive()) != 0;) {
        Log(kind);
        // A busy wait stands for the receiver's work: after slow 2000, ten waiting messages take
        // at least 20 ms. At 0 the test fails at once.
        for (const std::uint64_t start = NowMicros(); NowMicros() - start < slowMicros_;) { }
    }
}

// The verb and its arguments are tested together, so a known verb with a missing or unreadable
// argument falls through to bad-command. A blank line does nothing.
void NetTest::Command(const std::string& line)
{
    std::istringstream in(line);
    std::string verb;
    in >> verb;
    std::uint32_t count = 0;
    std::string name;
    if (verb == "send-all" && in >> count) {
        SendNumbered(kTypeToAll, net::kAllPlayers, count, true);
    } else if (verb == "send-plain" && in >> count) {
        SendNumbered(kTypePlain, net::kAllPlayers, count, false);
    } else if (verb == "send-to" && in >> name >> count) {
        const std::uint32_t id = IdOf(name);
        if (id)
            SendNumbered(kTypeToOne, id, count, true);
        else
            std::printf("unknown %s\n", name.c_str());
    } else if (verb == "ping" && in >> name >> count) {
        const std::uint32_t id = IdOf(name);
        std::uint64_t total = 0;
        std::uint32_t answered = 0;
        // An unknown name has id 0, so no ping is sent and the line reports 0 answered.
        for (std::uint32_t i = 0; id && i < count; ++i) {
            const std::uint64_t start = NowMicros();
            Build(kTypePing, i);
            packet_.SendTo(id, true);
            // The first ping without an echo ends the series. Its waiting time is left out, so the
            // mean covers answered pings only: three that took 900 us together give 300.
            if (!packet_.WaitFor(id, kEchoWaitSeconds, kTypeEcho))
                break;
            total += NowMicros() - start;
            ++answered;
        }
        std::printf("ping %u answered mean-us %llu\n", answered,
            static_cast<unsigned long long>(answered ? total / answered : 0));
    } else if (verb == "burst" && in >> count) {
        // The time measured includes the Drain calls inside SendNumbered, and with them any delay
        // set by slow.
        const std::uint64_t start = NowMicros();
        SendNumbered(kTypeToAll, net::kAllPlayers, count, true);
        // At least 1, so that the rate below never divides by zero.
        const std::uint64_t micros = std::max<std::uint64_t>(NowMicros() - start, 1);
        // The ull factor makes the product 64 bits wide; in 32 bits it would overflow from 4295
        // packets on. 5000 packets in 20000 us give 250000 a second.
        std::printf("burst %u in-us %llu per-second %llu\n", count, static_cast<unsigned long long>(micros),
            static_cast<unsigned long long>(count * 1000000ull / micros));
    } else if (verb == "slow" && in >> count) {
        slowMicros_ = count;
    } else if (verb == "join-enabled" && in >> count) {
        std::printf("join-enabled %u result %08X\n", count, TheSession.SetJoinEnabled(count != 0));
    } else if (verb == "players") {
        std::printf("players");
        for (const net::PlayerInfo& player : DirectPlayInterface->Players())
            std::printf(" %u:%s", player.id, player.name.c_str());
        std::printf("\n");
    } else if (verb == "quit") {
        running_ = false;
    } else if (!verb.empty()) {
        std::printf("bad-command %s\n", line.c_str());
    }
}

bool NetTest::ReadCommands()
{
    // The callback answers running_, which is false once quit has been handled. Run leaves its
    // loop when this method returns false.
    return commands_.Take(0, [this](const std::string& line) {
        Command(line);
        return running_;
    });
}

int NetTest::Run()
{
    if (!Start()) {
        std::fflush(stdout);
        return 3;
    }
    std::fflush(stdout);
    platform::Clock& clock = *Engine::Platform().clock;
    while (running_) {
        Drain();
        // Output to a pipe or file is usually buffered in blocks; flushing on each round lets a
        // reader see the lines as they happen.
        std::fflush(stdout);
        if (!ReadCommands())
            break;
        // A short sleep keeps an idle loop from taking a whole processor core.
        clock.Sleep(1);
    }
    // Logs what is still waiting. It has to run before the session is left and the interface
    // released.
    Drain();
    std::printf("dropped %zu\n", packet_.GetDroppedCount());
    TheSession.Leave();
    ReleaseDirectPlay();
    std::printf("end\n");
    std::fflush(stdout);
    return 0;
}

} // namespace

// Exit status 2 means a bad command line or no platform; otherwise the status is that of Run.
int main(int argc, char** argv)
{
    Options options;
    if (argc < 2 || (std::strcmp(argv[1], "host") != 0 && std::strcmp(argv[1], "join") != 0)) {
        std::fprintf(stderr,
            "usage: nettest host|join --name PLAYER [--session NAME] [--address HOST] [--port P] "
            "[--max N] [--enum-all] [--find-ms MS]\n");
        return 2;
    }
    options.host = std::strcmp(argv[1], "host") == 0;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        // argv[argc] is a null pointer, from which a std::string must not be built, so an option
        // in last place gets an empty value instead.
        const char* value = i + 1 < argc ? argv[i + 1] : "";
        if (arg == "--enum-all") {
            options.enumAll = true;
            continue;
        }
        if (arg == "--name")
            options.name = value;
        else if (arg == "--session")
            options.session = value;
        else if (arg == "--address")
            options.address = value;
        else if (arg == "--port")
            options.port = static_cast<std::uint16_t>(std::atoi(value));
        else if (arg == "--max")
            options.maxPlayers = static_cast<std::uint32_t>(std::atoi(value));
        else if (arg == "--find-ms")
            options.findMs = static_cast<std::uint32_t>(std::atoi(value));
        else {
            std::fprintf(stderr, "nettest: unknown option %s\n", arg.c_str());
            return 2;
        }
        // Steps over the value just used. --enum-all takes none and has already gone on to the
        // next argument.
        ++i;
    }
    const auto platform = platform::CreatePlatform(platform::Environment::FromProcess());
    if (!platform) {
        std::fprintf(stderr, "nettest: the platform could not start\n");
        return 2;
    }
    // Run reads the clock through Engine::Platform(), so the platform is attached first. The
    // NetTest object is gone by the end of the next statement, before Detach, and the platform
    // itself lives until main returns.
    Engine::Attach(*platform);
    const int status = NetTest(options).Run();
    Engine::Detach();
    return status;
}
