#include "platform/net/EnetNetService.h"

#include "platform/Environment.h"
#include "platform/clock/Clock.h"
#include "platform/net/SystemMessage.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cstdio>
#include <cstdlib>
#include <enet/enet.h>
#include <map>
#include <random>

namespace platform::net {
namespace {

constexpr std::uint8_t kGuaranteedChannel = 0;
constexpr std::uint8_t kPlainChannel = 1;
constexpr std::size_t kChannels = 2;
constexpr std::size_t kMaxLinks = wire::kMaxNodes + 8;
constexpr std::size_t kMaxWaiting = 4096;
// A caller's Hello may come late when the link's first datagrams were lost (the transport backs off
// its resends): it is awaited as long as the caller awaits its answer. Floods of such links are
// held off by kMaxUnidentifiedPerAddress instead.
constexpr std::uint32_t kHelloTimeoutMs = EnetNetService::kJoinTimeoutMs;
// A machine that leaves goes on serving its links until every other side has taken what was still
// under way to it and acknowledged the goodbye, at most this long: under loss the transport's resends
// back off, and links cut earlier lose the last guaranteed messages (the end of a game among them).
constexpr std::uint32_t kCloseGraceMs = EnetNetService::kKeepAliveMs;
// Sent with the end of a link that this machine drops: the other side learns it was put out.
constexpr std::uint32_t kDroppedReason = 1;
// How long the transport goes on sending that notice before it frees the link: long enough for a
// machine dropped for its silence that comes back (a stalled process, a link that recovers).
constexpr std::uint32_t kNoticeTimeoutMs = 2 * EnetNetService::kKeepAliveMs;
// The longest the transport waits before it sends an unanswered guaranteed message again (see
// BoundResends).
constexpr std::uint32_t kMaxResendMs = 500;
// With our own keep-alive deciding, the transport's own time-outs only catch what it cannot.
constexpr std::uint32_t kLinkTimeoutMinMs = 30000;
constexpr std::uint32_t kLinkTimeoutMaxMs = 60000;

// Milliseconds from `then` to `now` on the wrapping clock; none when `then` is the later (a message
// heard after the instant a poll judges by).
std::uint32_t TimeSince(std::uint32_t now, std::uint32_t then)
{
    const auto elapsed = static_cast<std::int32_t>(now - then);
    return elapsed > 0 ? static_cast<std::uint32_t>(elapsed) : 0;
}

// ENet is set up once for the process and left until the process ends.
bool InitializeEnet()
{
    static const bool ok = enet_initialize() == 0;
    return ok;
}

Guid RandomGuid()
{
    std::random_device random;
    Guid guid {};
    for (auto& byte : guid)
        byte = static_cast<std::uint8_t>(random());
    return guid;
}

bool IsZero(const Guid& guid)
{
    return std::all_of(guid.begin(), guid.end(), [](std::uint8_t b) { return b == 0; });
}

std::uint32_t MachineOf(PlayerId id)
{
    return id >> 16;
}

// The transport doubles a guaranteed message's resend time with every attempt that goes
// unanswered, without bound, and looks at its resends again only when the first message of its
// list of those sent is due. At 30 % loss each way half the round trips fail, so now and then one
// message goes unanswered seven or eight times in a row: its next resend is then 10 to 30 seconds
// away, the resends of every later message wait for it, and the ordered channel holds back
// everything behind it (answers, launches) until the link itself times out. The resend time is
// held to kMaxResendMs and the next look is brought forward to the earliest resend due.
void BoundResends(ENetHost& host)
{
    for (ENetPeer* peer = host.peers; peer < host.peers + host.peerCount; ++peer) {
        if (enet_list_empty(&peer->sentReliableCommands))
            continue;
        bool first = true;
        std::uint32_t due = 0;
        for (ENetListIterator it = enet_list_begin(&peer->sentReliableCommands);
             it != enet_list_end(&peer->sentReliableCommands); it = enet_list_next(it)) {
            auto* command = reinterpret_cast<ENetOutgoingCommand*>(it);
            command->roundTripTimeout = std::min(command->roundTripTimeout, kMaxResendMs);
            const std::uint32_t at = command->sentTime + command->roundTripTimeout;
            // The transport's times wrap around: the earlier of two is the one behind the other.
            if (first || static_cast<std::int32_t>(at - due) < 0)
                due = at;
            first = false;
        }
        peer->nextTimeout = due;
    }
}

} // namespace

std::unique_ptr<NetService> CreateUdpNetService(const Environment& env, Clock& clock)
{
    const unsigned long port = std::strtoul(env.Get("PLATFORM_NET_ADVERTISED_PORT").c_str(), nullptr, 10);
    return std::make_unique<EnetNetService>(
        clock, port <= 65535 ? static_cast<std::uint16_t>(port) : 0, env.Get("PLATFORM_NET_BROADCAST"));
}

EnetNetService::EnetNetService(Clock& clock, std::uint16_t advertisedPort, std::string broadcastHost)
    : clock_(clock)
    , advertisedPort_(advertisedPort)
    , broadcastHost_(std::move(broadcastHost))
{
}

EnetNetService::~EnetNetService()
{
    Shutdown();
}

Result EnetNetService::Initialize(const ConnectionAddress& address)
{
    if (address.provider != ServiceProvider::TcpIp)
        return kUnavailable;
    if (!InitializeEnet())
        return kFailed;
    const std::string& host = address.host.empty() ? broadcastHost_ : address.host;
    if (host.empty()) {
        queryIp_ = INADDR_BROADCAST;
    } else {
        const auto ip = ResolveIpv4(host);
        if (!ip)
            return kInvalidParams;
        queryIp_ = *ip;
    }
    port_ = address.port ? address.port : kDefaultPort;
    initialized_ = true;
    return kOk;
}

std::uint32_t EnetNetService::ServiceNow()
{
    return clock_.Milliseconds();
}

Result EnetNetService::EnumSessions(
    const Guid& application, std::uint32_t timeoutMs, std::uint32_t flags, const EnumCallback& callback)
{
    if (!initialized_)
        return kFailed;
    if (!querySocket_.IsOpen() && !querySocket_.Open(0, false))
        return kFailed;
    const bool async = (flags & kEnumAsync) != 0;
    std::uint32_t now = ServiceNow();
    if (!async)
        found_.clear();
    if (!async || !queried_ || now - lastQueryAt_ >= kQueryIntervalMs) {
        querySocket_.SendTo(queryIp_, port_, wire::Encode(wire::Query { application }));
        lastQueryAt_ = now;
        queried_ = true;
    }
    if (!async) {
        const std::uint32_t start = now;
        const std::uint32_t wait = timeoutMs ? timeoutMs : kQueryIntervalMs;
        while (ServiceNow() - start < wait) {
            Poll();
            ReadReplies();
            clock_.Sleep(5);
        }
    }
    Poll();
    ReadReplies();
    now = ServiceNow();
    std::erase_if(found_, [&](const Found& f) { return now - f.seenAt > kFoundLifetimeMs; });

    std::uint32_t timeout = timeoutMs;
    for (const Found& f : found_) {
        if (!IsZero(application) && f.desc.application != application)
            continue;
        const bool full = f.desc.maxPlayers && f.desc.currentPlayers >= f.desc.maxPlayers;
        if (!(flags & kEnumAll) && ((f.desc.flags & kSessionJoinDisabled) || full))
            continue;
        if (!callback(&f.desc, timeout, 0))
            return kOk;
    }
    callback(nullptr, timeout, kEnumTimedOut);
    return kOk;
}

void EnetNetService::ReadReplies()
{
    std::array<std::uint8_t, 2048> area {};
    std::uint32_t ip = 0;
    std::uint16_t port = 0;
    while (const auto size = querySocket_.ReceiveFrom(area, ip, port)) {
        const auto reply = wire::DecodeReply(std::span(area.data(), *size));
        if (!reply || reply->port == 0)
            continue;
        auto it = std::find_if(
            found_.begin(), found_.end(), [&](const Found& f) { return f.desc.instance == reply->desc.instance; });
        if (it == found_.end()) {
            found_.push_back({});
            it = found_.end() - 1;
        }
        it->desc = reply->desc;
        it->ip = ip;
        it->port = reply->port;
        it->seenAt = ServiceNow();
    }
}

void EnetNetService::AnswerQueries()
{
    std::array<std::uint8_t, 256> area {};
    std::uint32_t ip = 0;
    std::uint16_t port = 0;
    while (const auto size = responder_.ReceiveFrom(area, ip, port)) {
        const auto query = wire::DecodeQuery(std::span(area.data(), *size));
        if (!query || (!IsZero(query->application) && query->application != desc_.application))
            continue;
        SessionDesc desc = desc_;
        desc.currentPlayers = static_cast<std::uint32_t>(players_.size());
        responder_.SendTo(ip, port, wire::Encode(wire::Reply { AdvertisedPort(), desc }));
    }
}

std::uint16_t EnetNetService::AdvertisedPort() const
{
    return advertisedPort_ ? advertisedPort_ : LinkPort();
}

std::uint16_t EnetNetService::LinkPort() const
{
    if (!host_)
        return 0;
    ENetAddress address {};
    enet_socket_get_address(host_->socket, &address);
    return address.port;
}

bool EnetNetService::StartHost()
{
    Shutdown();
    const ENetAddress any { ENET_HOST_ANY, 0 };
    host_ = enet_host_create(&any, kMaxLinks, kChannels, 0, 0);
    if (!host_)
        return false;
    host_->maximumPacketSize = kMaxMessage + 64;
    host_->maximumWaitingData = 4 * 1024 * 1024;
    lastPingAt_ = ServiceNow();
    return true;
}

Result EnetNetService::Open(const SessionDesc& desc, std::uint32_t mode)
{
    if (!initialized_)
        return kFailed;
    if (mode == kOpenCreate) {
        if (!StartHost())
            return kFailed;
        desc_ = desc;
        desc_.name.resize(std::min(desc_.name.size(), kMaxSessionName));
        desc_.instance = RandomGuid();
        hosting_ = true;
        self_ = hostMachine_ = 1;
        nextMachine_ = 2;
        // Several sessions on one machine share the query port: each hears the broadcasts.
        responder_.Open(port_, true);
        inSession_ = true;
        return kOk;
    }
    if (mode != kOpenJoin)
        return kInvalidParams;
    const auto it
        = std::find_if(found_.begin(), found_.end(), [&](const Found& f) { return f.desc.instance == desc.instance; });
    if (it == found_.end())
        return kNoSessions;
    const Found target = *it;
    if (!StartHost())
        return kFailed;
    Machine* link = Connect(target.ip, target.port);
    if (!link) {
        Shutdown();
        return kFailed;
    }
    link->joinLink = true;
    desc_ = target.desc;
    hosting_ = false;
    joinState_ = JoinState::Waiting;
    const std::uint32_t start = ServiceNow();
    while (ServiceNow() - start < kJoinTimeoutMs) {
        Poll();
        if (joinState_ == JoinState::Linking && Linked())
            joinState_ = JoinState::Accepted;
        if (joinState_ != JoinState::Waiting && joinState_ != JoinState::Linking)
            break;
        clock_.Sleep(1);
    }
    if (joinState_ != JoinState::Accepted) {
        const Result result = joinState_ == JoinState::Refused ? joinResult_ : kNoSessions;
        const char* why = joinState_ == JoinState::Refused ? "refused"
            : joinState_ == JoinState::Lost                ? "a link ended before it was answered"
            : joinState_ == JoinState::Linking             ? "not every member answered"
                                                           : "no answer";
        std::fprintf(stderr, "net: joining \"%s\" failed: %s (%08X)\n", target.desc.name.c_str(), why, result);
        // The links that were made are ended, so that the members drop this machine at once.
        Close();
        return result;
    }
    return kOk;
}

EnetNetService::Machine* EnetNetService::Connect(std::uint32_t ip, std::uint16_t port)
{
    ENetAddress address {};
    address.host = htonl(ip);
    address.port = port;
    ENetPeer* peer = enet_host_connect(host_, &address, kChannels, 0);
    if (!peer)
        return nullptr;
    auto machine = std::make_unique<Machine>();
    machine->peer = peer;
    machine->outgoing = true;
    machine->ip = ip;
    machine->port = port;
    machine->lastHeard = ServiceNow();
    peer->data = machine.get();
    machines_.push_back(std::move(machine));
    return machines_.back().get();
}

Result EnetNetService::Close()
{
    if (!host_)
        return kOk;
    for (const Player& player : players_)
        if (player.info.local)
            SendToAll(wire::EncodePlayerDestroyed(player.info.id), true);
    for (auto& machine : machines_)
        if (machine->peer)
            enet_peer_disconnect_later(machine->peer, 0);
    // A peer that misses the goodbyes even so notices by its keep-alive.
    const std::uint32_t start = ServiceNow();
    ENetEvent event;
    while (ServiceNow() - start < kCloseGraceMs && host_->connectedPeers > 0) {
        while (enet_host_service(host_, &event, 0) > 0)
            if (event.type == ENET_EVENT_TYPE_RECEIVE)
                enet_packet_destroy(event.packet);
        BoundResends(*host_);
        clock_.Sleep(1);
    }
    Shutdown();
    inbox_.clear();
    return kOk;
}

void EnetNetService::Shutdown()
{
    if (host_)
        enet_host_destroy(host_);
    host_ = nullptr;
    callsSeen_.clear();
    responder_.Close();
    machines_.clear();
    players_.clear();
    inSession_ = false;
    hosting_ = false;
    joinState_ = JoinState::None;
    self_ = hostMachine_ = 0;
    nextPlayer_ = 0;
    for (Queued& queued : inbox_)
        queued.machine = nullptr;
}

Result EnetNetService::GetSessionDesc(SessionDesc& desc)
{
    Poll();
    if (!inSession_)
        return kNoConnection;
    desc = desc_;
    desc.currentPlayers = static_cast<std::uint32_t>(players_.size());
    return kOk;
}

Result EnetNetService::SetSessionDesc(const SessionDesc& desc)
{
    if (!inSession_)
        return kNoConnection;
    if (!hosting_)
        return kAccessDenied;
    desc_.flags = desc.flags;
    desc_.maxPlayers = desc.maxPlayers;
    desc_.name = desc.name.substr(0, kMaxSessionName);
    SendToAll(wire::EncodeSessionUpdate(desc_), true);
    return kOk;
}

Result EnetNetService::CreatePlayer(const std::string& shortName, std::uint32_t flags, PlayerId& id)
{
    if (!inSession_)
        return kNoConnection;
    if (players_.size() >= kMaxPlayers || nextPlayer_ >= 0xFFFF)
        return kFailed;
    const bool server = (flags & kPlayerServer) && hosting_ && !FindPlayer(kServerPlayerId);
    Player player;
    player.info.id = server ? kServerPlayerId : (self_ << 16 | ++nextPlayer_);
    player.info.flags = server ? flags : flags & ~kPlayerServer;
    player.info.name = shortName.substr(0, kMaxPlayerName);
    player.info.local = true;
    player.machine = self_;
    players_.push_back(player);
    SendToAll(wire::Encode(wire::Kind::PlayerCreated, { player.info.id, player.info.flags, player.info.name }), true);
    id = player.info.id;
    return kOk;
}

Result EnetNetService::DestroyPlayer(PlayerId id)
{
    Player* player = FindPlayer(id);
    if (!player)
        return kInvalidPlayer;
    // The host may destroy another machine's player: that machine is put out of the session.
    if (!player->info.local) {
        if (!hosting_)
            return kInvalidPlayer;
        const std::uint32_t owner = player->machine;
        const auto it = std::find_if(
            machines_.begin(), machines_.end(), [&](const auto& m) { return m->identified && m->id == owner; });
        if (it == machines_.end())
            return kInvalidPlayer;
        Drop(**it);
        return kOk;
    }
    std::erase_if(players_, [&](const Player& p) { return p.info.id == id; });
    SendToAll(wire::EncodePlayerDestroyed(id), true);
    return kOk;
}

std::vector<PlayerInfo> EnetNetService::Players()
{
    Poll();
    std::vector<PlayerInfo> players;
    for (const Player& player : players_)
        players.push_back(player.info);
    return players;
}

Result EnetNetService::Send(PlayerId from, PlayerId to, std::uint32_t flags, std::span<const std::uint8_t> data)
{
    if (!inSession_)
        return kNoConnection;
    if (data.size() > kMaxMessage)
        return kInvalidParams;
    if (!IsLocal(from))
        return kInvalidPlayer;
    const bool guaranteed = (flags & kSendGuaranteed) != 0;
    const std::vector<std::uint8_t> bytes = wire::Encode(from, to, data);
    if (to == kAllPlayers) {
        for (const Player& player : players_)
            if (player.info.local && player.info.id != from)
                Enqueue({ from, player.info.id, nullptr, { data.begin(), data.end() } });
        SendToAll(bytes, guaranteed);
    } else {
        Player* player = FindPlayer(to);
        if (!player)
            return kInvalidPlayer;
        if (player->info.local) {
            Enqueue({ from, to, nullptr, { data.begin(), data.end() } });
        } else {
            for (auto& machine : machines_)
                if (machine->identified && machine->id == player->machine)
                    SendTo(*machine, bytes, guaranteed);
        }
    }
    enet_host_flush(host_);
    return kOk;
}

Result EnetNetService::Receive(
    PlayerId from, PlayerId to, std::uint32_t flags, std::span<std::uint8_t> area, ReceivedMessage& received)
{
    const auto matches = [&](const Queued& m) {
        if ((flags & kReceiveToPlayer) && m.to != to && m.to != 0)
            return false;
        if ((flags & kReceiveFromPlayer) && m.from != from)
            return false;
        return true;
    };
    // Messages are taken in batches: the links are read when nothing waits for the caller, and
    // otherwise once a millisecond, so that a receiver keeps up with its senders.
    auto it = std::find_if(inbox_.begin(), inbox_.end(), matches);
    if (it == inbox_.end() || ServiceNow() != lastPollAt_) {
        // A receive that waits for one sender reads on past a full queue: its message may be behind.
        Poll(it == inbox_.end() && (flags & kReceiveFromPlayer));
        it = std::find_if(inbox_.begin(), inbox_.end(), matches);
    }
    if (it == inbox_.end())
        return kNoMessages;
    Queued message = std::move(*it);
    inbox_.erase(it);
    if (message.machine)
        --message.machine->queued;
    received.from = message.from;
    received.to = message.to;
    received.size = message.bytes.size();
    if (message.bytes.size() > area.size())
        return kBufferTooSmall;
    std::copy(message.bytes.begin(), message.bytes.end(), area.begin());
    return kOk;
}

void EnetNetService::Poll(bool readPastFull)
{
    lastPollAt_ = ServiceNow();
    if (!host_)
        return;
    if (!readPastFull && QueueFull()) {
        // Nothing is read, so nobody's silence can be told: it does not count against them.
        for (auto& machine : machines_)
            machine->lastHeard = lastPollAt_;
    } else {
        HandleEvents(readPastFull);
    }
    if (!host_)
        return;
    BoundResends(*host_);
    LimitUnidentified();
    KeepAlive();
    if (responder_.IsOpen())
        AnswerQueries();
    enet_host_flush(host_);
}

bool EnetNetService::QueueFull() const
{
    return std::any_of(
        machines_.begin(), machines_.end(), [](const auto& m) { return m->queued >= kMaxQueuedPerMachine; });
}

// Every link this machine called while joining has been answered.
bool EnetNetService::Linked() const
{
    return std::all_of(machines_.begin(), machines_.end(), [](const auto& m) { return !m->outgoing || m->answered; });
}

// Links that are still being made or have not said who they are yet, counted by calling address:
// beyond kMaxUnidentifiedPerAddress from one address, the oldest ones are let go, so that a flood of
// calls from one place cannot take every link slot and keep real joiners out, and silent links from
// a joiner's own address (another program behind it, links stuck half open) cannot keep that
// joiner out either: its call is the newest, and it says who it is at once.
void EnetNetService::LimitUnidentified()
{
    struct Pending {
        Machine* machine = nullptr; // a link made that has not said who it is
        ENetPeer* peer = nullptr; // a link still being made
        std::uint32_t age = 0;
    };
    std::map<std::uint32_t, std::vector<Pending>> pending;
    const std::uint32_t now = ServiceNow();
    for (const auto& machine : machines_)
        if (!machine->outgoing && !machine->identified)
            pending[machine->ip].push_back({ machine.get(), nullptr, TimeSince(now, machine->lastHeard) });
    // The transport keeps no time of a call: it is taken when a link is first seen being made.
    std::map<const ENetPeer*, std::uint32_t> callsSeen;
    for (ENetPeer* peer = host_->peers; peer < host_->peers + host_->peerCount; ++peer) {
        const bool handshake = peer->state == ENET_PEER_STATE_ACKNOWLEDGING_CONNECT
            || peer->state == ENET_PEER_STATE_CONNECTION_PENDING || peer->state == ENET_PEER_STATE_CONNECTION_SUCCEEDED;
        if (!handshake || peer->data)
            continue;
        const auto seen = callsSeen_.find(peer);
        const std::uint32_t calledAt = seen == callsSeen_.end() ? now : seen->second;
        callsSeen[peer] = calledAt;
        pending[ntohl(peer->address.host)].push_back({ nullptr, peer, TimeSince(now, calledAt) });
    }
    callsSeen_ = std::move(callsSeen);
    for (auto& [address, links] : pending) {
        if (links.size() <= kMaxUnidentifiedPerAddress)
            continue;
        std::stable_sort(links.begin(), links.end(), [](const Pending& a, const Pending& b) { return a.age > b.age; });
        links.resize(links.size() - kMaxUnidentifiedPerAddress);
        for (const Pending& old : links) {
            if (old.machine) {
                Drop(*old.machine);
            } else {
                callsSeen_.erase(old.peer);
                enet_peer_reset(old.peer);
            }
        }
    }
}

void EnetNetService::HandleEvents(bool readPastFull)
{
    ENetEvent event;
    while (host_ && (readPastFull || !QueueFull()) && enet_host_service(host_, &event, 0) > 0) {
        Machine* machine = event.peer ? static_cast<Machine*>(event.peer->data) : nullptr;
        switch (event.type) {
        case ENET_EVENT_TYPE_CONNECT:
            if (!machine) {
                // Someone calls: it must say who it is before anything else.
                if (!inSession_) {
                    enet_peer_reset(event.peer);
                    break;
                }
                auto incoming = std::make_unique<Machine>();
                incoming->peer = event.peer;
                incoming->ip = ntohl(event.peer->address.host);
                incoming->lastHeard = ServiceNow();
                event.peer->data = incoming.get();
                machine = incoming.get();
                machines_.push_back(std::move(incoming));
            } else {
                // We called: say who we are before anything else goes out on the link.
                machine->connected = true;
                SendTo(*machine,
                    wire::Encode(wire::Hello { desc_.application, desc_.instance, self_, AdvertisedPort() }), true);
            }
            machine->connected = true;
            if (desc_.flags & kSessionKeepAlive)
                enet_peer_timeout(event.peer, 0, kLinkTimeoutMinMs, kLinkTimeoutMaxMs);
            // The transport would thin out the plain sends, keep-alive pings included, whenever
            // round trips vary (jitter, not only congestion): with no deceleration it never does.
            enet_peer_throttle_configure(
                event.peer, ENET_PEER_PACKET_THROTTLE_INTERVAL, ENET_PEER_PACKET_THROTTLE_ACCELERATION, 0);
            for (const auto& bytes : machine->waiting)
                SendTo(*machine, bytes, true);
            machine->waiting.clear();
            break;
        case ENET_EVENT_TYPE_RECEIVE:
            if (machine)
                HandleMessage(*machine, { event.packet->data, event.packet->dataLength });
            enet_packet_destroy(event.packet);
            break;
        case ENET_EVENT_TYPE_DISCONNECT:
            // The transport hands this peer out again for a later link: it must not lead there.
            event.peer->data = nullptr;
            if (!machine)
                break;
            machine->peer = nullptr;
            if (event.data == kDroppedReason && PutOutBy(*machine))
                PutOut();
            else
                MachineGone(*machine);
            break;
        case ENET_EVENT_TYPE_NONE:
            break;
        }
    }
}

void EnetNetService::InjectForTest(std::uint32_t node, std::span<const std::uint8_t> bytes)
{
    if (!inSession_) {
        inSession_ = true;
        self_ = hostMachine_ = 1;
        hosting_ = true;
    }
    auto it = std::find_if(machines_.begin(), machines_.end(), [&](const auto& m) { return m->id == node; });
    if (it == machines_.end()) {
        auto machine = std::make_unique<Machine>();
        machine->id = node;
        machine->identified = node != 0;
        machines_.push_back(std::move(machine));
        it = machines_.end() - 1;
    }
    HandleMessage(**it, bytes);
}

void EnetNetService::HandleMessage(Machine& machine, std::span<const std::uint8_t> bytes)
{
    const auto kind = wire::PeekKind(bytes);
    if (!kind) {
        Drop(machine);
        return;
    }
    // The handshake travels on the guaranteed channel; pings and plain data travel on the other and
    // may overtake it, since the far side counts the link as made once it has sent its part. They
    // are ignored until the handshake arrives, and do not count as hearing from the link, so a
    // machine that never says who it is still times out.
    if (!machine.identified && (*kind == wire::Kind::Ping || *kind == wire::Kind::Data))
        return;
    machine.lastHeard = ServiceNow();
    if (!machine.identified) {
        if (*kind == wire::Kind::Hello && !machine.joinLink) {
            if (const auto hello = wire::DecodeHello(bytes)) {
                HandleHello(machine, *hello);
                return;
            }
        } else if (*kind == wire::Kind::JoinAccept && machine.joinLink && joinState_ == JoinState::Waiting) {
            if (const auto accept = wire::DecodeJoinAccept(bytes)) {
                HandleJoinAccept(machine, *accept);
                return;
            }
        } else if (*kind == wire::Kind::JoinRefuse && machine.joinLink && joinState_ == JoinState::Waiting) {
            if (const auto result = wire::DecodeJoinRefuse(bytes)) {
                joinState_ = JoinState::Refused;
                joinResult_ = *result ? *result : kFailed;
                return;
            }
        }
        Drop(machine);
        return;
    }
    switch (*kind) {
    case wire::Kind::PlayerCreated:
    case wire::Kind::PlayerExists:
        if (const auto player = wire::DecodePlayer(bytes)) {
            HandlePlayer(machine, *player, *kind == wire::Kind::PlayerCreated);
            return;
        }
        break;
    case wire::Kind::PlayerDestroyed:
        if (const auto id = wire::DecodePlayerDestroyed(bytes)) {
            Player* player = FindPlayer(*id);
            if (player && player->machine == machine.id) {
                QueueSystem(MakeDestroyPlayerMessage(player->info));
                std::erase_if(players_, [&](const Player& p) { return p.info.id == *id; });
            }
            return;
        }
        break;
    case wire::Kind::Data:
        if (const auto data = wire::DecodeData(bytes)) {
            HandleData(machine, *data);
            return;
        }
        break;
    case wire::Kind::SessionUpdate:
        if (const auto desc = wire::DecodeSessionUpdate(bytes)) {
            if (machine.id == hostMachine_) {
                desc_.flags = desc->flags;
                desc_.maxPlayers = desc->maxPlayers;
                desc_.name = desc->name;
            }
            return;
        }
        break;
    case wire::Kind::Ping:
        if (bytes.size() == 1)
            return;
        break;
    case wire::Kind::Welcome:
        if (bytes.size() == 1 && machine.outgoing && !machine.answered) {
            machine.answered = true;
            return;
        }
        break;
    default:
        break;
    }
    // Whatever does not hold together, or is out of turn, ends the link.
    Drop(machine);
}

void EnetNetService::HandleHello(Machine& machine, const wire::Hello& hello)
{
    if (hello.application != desc_.application || hello.instance != desc_.instance) {
        Drop(machine);
        return;
    }
    const auto refuse = [&](Result result) {
        SendTo(machine, wire::EncodeJoinRefuse(result), true);
        if (machine.peer) {
            machine.peer->data = nullptr;
            enet_peer_disconnect_later(machine.peer, 0);
        }
        std::erase_if(machines_, [&](const auto& m) { return m.get() == &machine; });
    };
    const std::size_t identified
        = std::count_if(machines_.begin(), machines_.end(), [](const auto& m) { return m->identified; });
    if (hello.node == 0) {
        if (!hosting_ || !machine.peer) {
            refuse(kNoSessions);
            return;
        }
        const bool full = (desc_.maxPlayers && identified + 2 > desc_.maxPlayers) || identified + 1 >= wire::kMaxNodes;
        if ((desc_.flags & kSessionJoinDisabled) || full) {
            refuse(kAccessDenied);
            return;
        }
        machine.id = nextMachine_++;
        machine.identified = true;
        machine.port = hello.port;
        wire::JoinAccept accept { machine.id, self_, desc_, {} };
        for (const auto& other : machines_)
            if (other->identified && other.get() != &machine)
                accept.nodes.push_back({ other->id, other->ip, other->port });
        SendTo(machine, wire::Encode(accept), true);
        Introduce(machine);
        return;
    }
    const bool taken = hello.node == self_
        || std::any_of(machines_.begin(), machines_.end(), [&](const auto& m) { return m->id == hello.node; });
    if (taken || hello.node > 0xFFFF) {
        Drop(machine);
        return;
    }
    machine.id = hello.node;
    machine.identified = true;
    machine.port = hello.port;
    nextMachine_ = std::max(nextMachine_, hello.node + 1);
    SendTo(machine, wire::EncodeWelcome(), true);
    Introduce(machine);
}

void EnetNetService::HandleJoinAccept(Machine& machine, const wire::JoinAccept& accept)
{
    if (accept.node < 2 || accept.node > 0xFFFF || accept.host == 0 || accept.host == accept.node) {
        Drop(machine);
        return;
    }
    self_ = accept.node;
    hostMachine_ = accept.host;
    machine.id = accept.host;
    machine.identified = true;
    machine.answered = true;
    desc_.flags = accept.desc.flags;
    desc_.maxPlayers = accept.desc.maxPlayers;
    desc_.name = accept.desc.name;
    nextMachine_ = std::max(nextMachine_, self_ + 1);
    inSession_ = true;
    joinState_ = JoinState::Linking;
    for (const wire::NodeAddress& node : accept.nodes) {
        if (node.node == self_ || node.node == accept.host || node.node == 0 || node.node > 0xFFFF)
            continue;
        if (Machine* other = Connect(node.ip, node.port)) {
            other->id = node.node;
            other->identified = true;
            nextMachine_ = std::max(nextMachine_, node.node + 1);
        }
    }
    if (desc_.flags & kSessionKeepAlive)
        for (auto& m : machines_)
            if (m->peer)
                enet_peer_timeout(m->peer, 0, kLinkTimeoutMinMs, kLinkTimeoutMaxMs);
}

// Tells a newly linked machine about the players of this one.
void EnetNetService::Introduce(Machine& machine)
{
    for (const Player& player : players_)
        if (player.info.local)
            SendTo(machine,
                wire::Encode(wire::Kind::PlayerExists, { player.info.id, player.info.flags, player.info.name }), true);
}

bool EnetNetService::OwnedBy(PlayerId id, const Machine& machine) const
{
    if (id == kServerPlayerId)
        return machine.id == hostMachine_;
    return MachineOf(id) == machine.id;
}

void EnetNetService::HandlePlayer(Machine& machine, const wire::PlayerRecord& record, bool announce)
{
    if (!OwnedBy(record.id, machine) || FindPlayer(record.id) || players_.size() >= kMaxPlayers) {
        Drop(machine);
        return;
    }
    Player player;
    player.info = { record.id, record.flags, record.name, false };
    player.machine = machine.id;
    players_.push_back(player);
    if (announce)
        QueueSystem(MakeCreatePlayerMessage(player.info, static_cast<std::uint32_t>(players_.size())));
}

void EnetNetService::HandleData(Machine& machine, const wire::Data& data)
{
    Player* sender = FindPlayer(data.from);
    if (!sender || sender->machine != machine.id) {
        Drop(machine);
        return;
    }
    for (const Player& player : players_) {
        if (!player.info.local || (data.to != kAllPlayers && data.to != player.info.id))
            continue;
        Enqueue({ data.from, player.info.id, &machine, { data.payload.begin(), data.payload.end() } });
        if (machine.queued > kMaxQueuedFlooding) {
            Drop(machine);
            return;
        }
    }
}

void EnetNetService::Enqueue(Queued message)
{
    if (message.machine)
        ++message.machine->queued;
    inbox_.push_back(std::move(message));
}

void EnetNetService::QueueSystem(std::vector<std::uint8_t> bytes)
{
    Enqueue({ kSystemSender, 0, nullptr, std::move(bytes) });
}

void EnetNetService::SendTo(Machine& machine, std::span<const std::uint8_t> bytes, bool guaranteed)
{
    if (!machine.peer)
        return;
    if (!machine.connected) {
        if (guaranteed && machine.waiting.size() < kMaxWaiting)
            machine.waiting.emplace_back(bytes.begin(), bytes.end());
        return;
    }
    ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), guaranteed ? ENET_PACKET_FLAG_RELIABLE : 0);
    if (enet_peer_send(machine.peer, guaranteed ? kGuaranteedChannel : kPlainChannel, packet) != 0)
        enet_packet_destroy(packet);
}

void EnetNetService::SendToAll(std::span<const std::uint8_t> bytes, bool guaranteed)
{
    for (auto& machine : machines_)
        if (machine->identified)
            SendTo(*machine, bytes, guaranteed);
}

void EnetNetService::KeepAlive()
{
    // Silence is judged at the instant the links were read, not at the clock's present: a process
    // stopped between reading its links and judging them would otherwise find every other machine
    // silent for as long as it was stopped, with what they sent meanwhile (the host's notice that
    // this machine is out among it) still unread, and drop them all.
    const std::uint32_t now = lastPollAt_;
    const bool keepAlive = (desc_.flags & kSessionKeepAlive) != 0;
    if (keepAlive && now - lastPingAt_ >= kPingIntervalMs) {
        lastPingAt_ = now;
        const auto ping = wire::EncodePing();
        for (auto& machine : machines_)
            if (machine->identified && machine->connected)
                SendTo(*machine, ping, false);
    }
    // Whatever the transport hears on a link made and identified (its own pings and acknowledgements
    // too) shows that the other side lives, also when the pings are lost or held back.
    const std::uint32_t transportNow = enet_time_get();
    for (auto& machine : machines_) {
        if (!machine->identified || !machine->connected || !machine->peer)
            continue;
        const std::uint32_t quiet = transportNow - machine->peer->lastReceiveTime;
        if (quiet < TimeSince(now, machine->lastHeard))
            machine->lastHeard = now - quiet;
    }
    // One machine at a time: dropping one may change the list.
    for (;;) {
        const auto silent = std::find_if(machines_.begin(), machines_.end(), [&](const auto& m) {
            const std::uint32_t quiet = TimeSince(now, m->lastHeard);
            if (!m->identified)
                return !m->outgoing && quiet > kHelloTimeoutMs;
            // A link this machine called while joining is awaited as long as the join is: when it
            // fails, the join fails and says so.
            if (m->outgoing && !m->answered)
                return false;
            return keepAlive && quiet > kKeepAliveMs;
        });
        if (silent == machines_.end())
            break;
        Drop(**silent);
    }
}

void EnetNetService::Drop(Machine& machine)
{
    if (machine.peer) {
        // The link ends with a notice, so that the other side knows it was put out; nothing more
        // from it is read.
        machine.peer->data = nullptr;
        enet_peer_timeout(machine.peer, 0, kNoticeTimeoutMs, kNoticeTimeoutMs);
        enet_peer_disconnect(machine.peer, kDroppedReason);
        machine.peer = nullptr;
    }
    MachineGone(machine);
}

void EnetNetService::MachineGone(Machine& machine)
{
    const std::uint32_t id = machine.id;
    const bool identified = machine.identified;
    // A join fails when its link to the host, or a link it called to a member, ends unanswered.
    const bool joining = joinState_ == JoinState::Waiting || joinState_ == JoinState::Linking;
    if (joining && (machine.joinLink || (machine.outgoing && !machine.answered))) {
        joinState_ = JoinState::Lost;
    }
    if (machine.peer) {
        machine.peer->data = nullptr;
        enet_peer_reset(machine.peer);
    }
    for (Queued& queued : inbox_)
        if (queued.machine == &machine)
            queued.machine = nullptr;
    std::erase_if(machines_, [&](const auto& m) { return m.get() == &machine; });
    if (!identified)
        return;
    for (const Player& player : players_)
        if (player.machine == id)
            QueueSystem(MakeDestroyPlayerMessage(player.info));
    std::erase_if(players_, [&](const Player& p) { return p.machine == id; });
    if (inSession_ && id == hostMachine_)
        HostGone();
}

void EnetNetService::HostGone()
{
    if (!(desc_.flags & kSessionMigrateHost)) {
        QueueSystem(MakeTypeOnlyMessage(kSysSessionLost));
        inSession_ = false;
        return;
    }
    // Every survivor makes the same choice from the same list of machines.
    std::uint32_t lowest = self_;
    for (const auto& machine : machines_)
        if (machine->identified)
            lowest = std::min(lowest, machine->id);
    hostMachine_ = lowest;
    if (lowest == self_) {
        hosting_ = true;
        responder_.Open(port_, true);
        QueueSystem(MakeTypeOnlyMessage(kSysHost));
    }
}

bool EnetNetService::PutOutBy(const Machine& machine) const
{
    if (!inSession_ || !machine.identified)
        return false;
    if (machine.id == hostMachine_)
        return true;
    // A member drops the host only when it took the host for lost (silent past the keep-alive time,
    // or talking nonsense): with a session that moves to another host, that member already follows
    // the next one, so a host that went on would be a second copy of the session.
    return hosting_ && (desc_.flags & kSessionMigrateHost) != 0;
}

// The host ended this machine's link with a notice: the machine is out of the session. It ends
// every other link too and reports the session lost, so that it cannot go on as a second host.
void EnetNetService::PutOut()
{
    for (auto& machine : machines_) {
        if (machine->peer) {
            machine->peer->data = nullptr;
            enet_peer_disconnect(machine->peer, 0);
        }
    }
    for (Queued& queued : inbox_)
        queued.machine = nullptr;
    machines_.clear();
    std::erase_if(players_, [](const Player& p) { return !p.info.local; });
    inSession_ = false;
    hosting_ = false;
    responder_.Close();
    if (joinState_ == JoinState::Linking) {
        joinState_ = JoinState::Lost;
    }
    QueueSystem(MakeTypeOnlyMessage(kSysSessionLost));
}

EnetNetService::Player* EnetNetService::FindPlayer(PlayerId id)
{
    const auto it = std::find_if(players_.begin(), players_.end(), [&](const Player& p) { return p.info.id == id; });
    return it == players_.end() ? nullptr : &*it;
}

bool EnetNetService::IsLocal(PlayerId id) const
{
    return std::any_of(
        players_.begin(), players_.end(), [&](const Player& p) { return p.info.local && p.info.id == id; });
}

} // namespace platform::net
