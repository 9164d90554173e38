#include "platform/net/EnetTransport.h"

#include "platform/clock/Clock.h"
#include "platform/net/NetTypes.h"
#include "platform/net/SessionTimes.h"
#include "platform/net/WireFormat.h"
#include "platform/net/WrappingTime.h"

#include <algorithm>
#include <arpa/inet.h>
#include <enet/enet.h>

namespace platform::net {
namespace {

constexpr std::uint8_t kGuaranteedChannel = 0;
constexpr std::uint8_t kPlainChannel = 1;
constexpr std::size_t kChannels = 2;
constexpr std::size_t kMaxLinks = wire::kMaxNodes + 8;
constexpr std::size_t kMaxWaiting = 4096;
// Sent with the end of a link that this machine drops: the other side learns it was put out.
constexpr std::uint32_t kDroppedReason = 1;
// How long the transport goes on sending that notice before it frees the link: long enough for a
// machine dropped for its silence that comes back (a stalled process, a link that recovers).
constexpr std::uint32_t kNoticeTimeoutMs = 2 * kKeepAliveMs;
// The longest the transport waits before it sends an unanswered guaranteed message again (see
// BoundResends).
constexpr std::uint32_t kMaxResendMs = 500;
// With our own keep-alive deciding, the transport's own time-outs only catch what it cannot.
constexpr std::uint32_t kLinkTimeoutMinMs = 30000;
constexpr std::uint32_t kLinkTimeoutMaxMs = 60000;

} // namespace

EnetTransport::EnetTransport(Clock& clock, std::uint16_t advertisedPort)
    : clock_(clock)
    , advertisedPort_(advertisedPort)
{
}

EnetTransport::~EnetTransport()
{
    Shutdown();
}

bool EnetTransport::Start()
{
    Shutdown();
    const ENetAddress any { ENET_HOST_ANY, 0 };
    host_ = enet_host_create(&any, kMaxLinks, kChannels, 0, 0);
    if (!host_)
        return false;
    host_->maximumPacketSize = kMaxMessage + 64;
    host_->maximumWaitingData = 4 * 1024 * 1024;
    lastPingAt_ = clock_.Milliseconds();
    return true;
}

void EnetTransport::Shutdown()
{
    if (host_)
        enet_host_destroy(host_);
    host_ = nullptr;
    callsSeen_.clear();
    machines_.clear();
    for (Queued& queued : inbox_)
        queued.machine = nullptr;
}

std::uint16_t EnetTransport::LinkPort() const
{
    if (!host_)
        return 0;
    ENetAddress address {};
    enet_socket_get_address(host_->socket, &address);
    return address.port;
}

std::uint16_t EnetTransport::AdvertisedPort() const
{
    return advertisedPort_ ? advertisedPort_ : LinkPort();
}

EnetTransport::Machine* EnetTransport::Connect(std::uint32_t ip, std::uint16_t port)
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
    machine->lastHeard = clock_.Milliseconds();
    peer->data = machine.get();
    machines_.push_back(std::move(machine));
    return machines_.back().get();
}

void EnetTransport::SendTo(Machine& machine, std::span<const std::uint8_t> bytes, bool guaranteed)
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

void EnetTransport::SendToAll(std::span<const std::uint8_t> bytes, bool guaranteed)
{
    for (auto& machine : machines_)
        if (machine->identified)
            SendTo(*machine, bytes, guaranteed);
}

void EnetTransport::Ping(std::uint32_t now)
{
    if (now - lastPingAt_ < kPingIntervalMs)
        return;
    lastPingAt_ = now;
    const auto ping = wire::EncodePing();
    for (auto& machine : machines_)
        if (machine->identified && machine->connected)
            SendTo(*machine, ping, false);
}

void EnetTransport::Flush()
{
    enet_host_flush(host_);
}

void EnetTransport::UseKeepAliveTimeouts(Machine& machine)
{
    if (machine.peer)
        enet_peer_timeout(machine.peer, 0, kLinkTimeoutMinMs, kLinkTimeoutMaxMs);
}

void EnetTransport::Service(bool readPastFull, Listener& listener)
{
    ENetEvent event;
    while (host_ && (readPastFull || !QueueFull()) && enet_host_service(host_, &event, 0) > 0) {
        Machine* machine = event.peer ? static_cast<Machine*>(event.peer->data) : nullptr;
        switch (event.type) {
        case ENET_EVENT_TYPE_CONNECT:
            if (!machine) {
                // Someone calls: it must say who it is before anything else.
                if (!listener.TakesCalls()) {
                    enet_peer_reset(event.peer);
                    break;
                }
                auto incoming = std::make_unique<Machine>();
                incoming->peer = event.peer;
                incoming->ip = ntohl(event.peer->address.host);
                incoming->lastHeard = clock_.Milliseconds();
                event.peer->data = incoming.get();
                machine = incoming.get();
                machines_.push_back(std::move(incoming));
            } else {
                // We called: say who we are before anything else goes out on the link.
                machine->connected = true;
                SendTo(*machine, listener.Greeting(), true);
            }
            Linked(*machine, *event.peer, listener);
            break;
        case ENET_EVENT_TYPE_RECEIVE:
            if (machine)
                listener.Received(*machine, { event.packet->data, event.packet->dataLength });
            enet_packet_destroy(event.packet);
            break;
        case ENET_EVENT_TYPE_DISCONNECT:
            // The transport hands this peer out again for a later link: it must not lead there.
            event.peer->data = nullptr;
            if (!machine)
                break;
            machine->peer = nullptr;
            listener.Ended(*machine, event.data == kDroppedReason);
            break;
        case ENET_EVENT_TYPE_NONE:
            break;
        }
    }
}

void EnetTransport::Linked(Machine& machine, ENetPeer& peer, Listener& listener)
{
    machine.connected = true;
    if (listener.KeepsAlive())
        enet_peer_timeout(&peer, 0, kLinkTimeoutMinMs, kLinkTimeoutMaxMs);
    // The transport would thin out the plain sends, keep-alive pings included, whenever round trips
    // vary (jitter, not only congestion): with no deceleration it never does.
    enet_peer_throttle_configure(&peer, ENET_PEER_PACKET_THROTTLE_INTERVAL, ENET_PEER_PACKET_THROTTLE_ACCELERATION, 0);
    for (const auto& bytes : machine.waiting)
        SendTo(machine, bytes, true);
    machine.waiting.clear();
}

// The transport doubles a guaranteed message's resend time with every attempt that goes
// unanswered, without bound, and looks at its resends again only when the first message of its
// list of those sent is due. At 30 % loss each way half the round trips fail, so now and then one
// message goes unanswered seven or eight times in a row: its next resend is then 10 to 30 seconds
// away, the resends of every later message wait for it, and the ordered channel holds back
// everything behind it (answers, launches) until the link itself times out. The resend time is
// held to kMaxResendMs and the next look is brought forward to the earliest resend due.
void EnetTransport::BoundResends()
{
    for (ENetPeer* peer = host_->peers; peer < host_->peers + host_->peerCount; ++peer) {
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

// Links that are still being made or have not said who they are yet, counted by calling address:
// beyond kMaxUnidentifiedPerAddress from one address, the oldest ones are let go, so that a flood of
// calls from one place cannot take every link slot and keep real joiners out, and silent links from
// a joiner's own address (another program behind it, links stuck half open) cannot keep that
// joiner out either: its call is the newest, and it says who it is at once.
void EnetTransport::LimitUnidentified()
{
    struct Pending {
        Machine* machine = nullptr; // a link made that has not said who it is
        ENetPeer* peer = nullptr; // a link still being made
        std::uint32_t age = 0;
    };
    std::map<std::uint32_t, std::vector<Pending>> pending;
    const std::uint32_t now = clock_.Milliseconds();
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
                // A machine that never said who it is leaves nothing of the session behind.
                LetGo(*old.machine);
                Forget(*old.machine);
            } else {
                callsSeen_.erase(old.peer);
                enet_peer_reset(old.peer);
            }
        }
    }
}

void EnetTransport::NoteHeard(std::uint32_t now)
{
    const std::uint32_t transportNow = enet_time_get();
    for (auto& machine : machines_) {
        if (!machine->identified || !machine->connected || !machine->peer)
            continue;
        const std::uint32_t quiet = transportNow - machine->peer->lastReceiveTime;
        if (quiet < TimeSince(now, machine->lastHeard))
            machine->lastHeard = now - quiet;
    }
}

void EnetTransport::ExcuseSilence(std::uint32_t now)
{
    for (auto& machine : machines_)
        machine->lastHeard = now;
}

void EnetTransport::LetGo(Machine& machine)
{
    if (!machine.peer)
        return;
    machine.peer->data = nullptr;
    enet_peer_timeout(machine.peer, 0, kNoticeTimeoutMs, kNoticeTimeoutMs);
    enet_peer_disconnect(machine.peer, kDroppedReason);
    machine.peer = nullptr;
}

void EnetTransport::Release(Machine& machine)
{
    if (machine.peer) {
        machine.peer->data = nullptr;
        enet_peer_disconnect_later(machine.peer, 0);
    }
    std::erase_if(machines_, [&](const auto& m) { return m.get() == &machine; });
}

void EnetTransport::Forget(Machine& machine)
{
    if (machine.peer) {
        machine.peer->data = nullptr;
        enet_peer_reset(machine.peer);
    }
    for (Queued& queued : inbox_)
        if (queued.machine == &machine)
            queued.machine = nullptr;
    std::erase_if(machines_, [&](const auto& m) { return m.get() == &machine; });
}

void EnetTransport::ForgetAll()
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
}

void EnetTransport::Leave(std::uint32_t graceMs)
{
    for (auto& machine : machines_)
        if (machine->peer)
            enet_peer_disconnect_later(machine->peer, 0);
    const std::uint32_t start = clock_.Milliseconds();
    ENetEvent event;
    while (clock_.Milliseconds() - start < graceMs && host_->connectedPeers > 0) {
        while (enet_host_service(host_, &event, 0) > 0)
            if (event.type == ENET_EVENT_TYPE_RECEIVE)
                enet_packet_destroy(event.packet);
        BoundResends();
        clock_.Sleep(1);
    }
}

bool EnetTransport::QueueFull() const
{
    return std::any_of(
        machines_.begin(), machines_.end(), [](const auto& m) { return m->queued >= kMaxQueuedPerMachine; });
}

bool EnetTransport::AllAnswered() const
{
    return std::all_of(machines_.begin(), machines_.end(), [](const auto& m) { return !m->outgoing || m->answered; });
}

void EnetTransport::Enqueue(Queued message)
{
    if (message.machine)
        ++message.machine->queued;
    inbox_.push_back(std::move(message));
}

bool EnetTransport::Waiting(const std::function<bool(const Queued&)>& matches) const
{
    return std::any_of(inbox_.begin(), inbox_.end(), matches);
}

std::optional<EnetTransport::Queued> EnetTransport::Take(const std::function<bool(const Queued&)>& matches)
{
    const auto it = std::find_if(inbox_.begin(), inbox_.end(), matches);
    if (it == inbox_.end())
        return std::nullopt;
    Queued message = std::move(*it);
    inbox_.erase(it);
    if (message.machine)
        --message.machine->queued;
    return message;
}

void EnetTransport::ClearQueue()
{
    inbox_.clear();
}

EnetTransport::Machine& EnetTransport::InjectedMachine(std::uint32_t id)
{
    const auto it = std::find_if(machines_.begin(), machines_.end(), [&](const auto& m) { return m->id == id; });
    if (it != machines_.end())
        return **it;
    auto machine = std::make_unique<Machine>();
    machine->id = id;
    machine->identified = id != 0;
    machines_.push_back(std::move(machine));
    return *machines_.back();
}

} // namespace platform::net
