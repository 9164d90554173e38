#include "platform/net/SessionMembership.h"

#include "platform/clock/Clock.h"
#include "platform/net/SessionDiscovery.h"
#include "platform/net/SessionTimes.h"
#include "platform/net/SystemMessage.h"
#include "platform/net/WrappingTime.h"

#include <algorithm>
#include <random>

namespace platform::net {
namespace {

// A caller's Hello may come late when the link's first datagrams were lost (the transport backs off
// its resends): it is awaited as long as the caller awaits its answer. Floods of such links are
// held off by EnetTransport::kMaxUnidentifiedPerAddress instead.
constexpr std::uint32_t kHelloTimeoutMs = kJoinTimeoutMs;

Guid RandomGuid()
{
    std::random_device random;
    Guid guid {};
    for (auto& byte : guid)
        byte = static_cast<std::uint8_t>(random());
    return guid;
}

std::uint32_t MachineOf(PlayerId id)
{
    return id >> 16;
}

} // namespace

SessionMembership::SessionMembership(Clock& clock, EnetTransport& transport, SessionDiscovery& discovery)
    : clock_(clock)
    , transport_(transport)
    , discovery_(discovery)
{
}

void SessionMembership::Host(const SessionDesc& desc)
{
    desc_ = desc;
    desc_.name.resize(std::min(desc_.name.size(), kMaxSessionName));
    desc_.instance = RandomGuid();
    hosting_ = true;
    self_ = hostMachine_ = 1;
    nextMachine_ = 2;
    discovery_.StartAnswering();
    inSession_ = true;
}

void SessionMembership::BeginJoin(const SessionDesc& desc)
{
    desc_ = desc;
    hosting_ = false;
    joinState_ = JoinState::Waiting;
}

SessionMembership::JoinState SessionMembership::Join()
{
    if (joinState_ == JoinState::Linking && transport_.AllAnswered())
        joinState_ = JoinState::Accepted;
    return joinState_;
}

void SessionMembership::Reset()
{
    discovery_.StopAnswering();
    players_.clear();
    inSession_ = false;
    hosting_ = false;
    joinState_ = JoinState::None;
    self_ = hostMachine_ = 0;
    nextPlayer_ = 0;
}

SessionDesc SessionMembership::Description() const
{
    SessionDesc desc = desc_;
    desc.currentPlayers = static_cast<std::uint32_t>(players_.size());
    return desc;
}

Result SessionMembership::SetDescription(const SessionDesc& desc)
{
    if (!inSession_)
        return kNoConnection;
    if (!hosting_)
        return kAccessDenied;
    desc_.flags = desc.flags;
    desc_.maxPlayers = desc.maxPlayers;
    desc_.name = desc.name.substr(0, kMaxSessionName);
    transport_.SendToAll(wire::EncodeSessionUpdate(desc_), true);
    return kOk;
}

Result SessionMembership::CreatePlayer(const std::string& shortName, std::uint32_t flags, PlayerId& id)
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
    transport_.SendToAll(
        wire::Encode(wire::Kind::PlayerCreated, { player.info.id, player.info.flags, player.info.name }), true);
    id = player.info.id;
    return kOk;
}

Result SessionMembership::DestroyPlayer(PlayerId id)
{
    Player* player = FindPlayer(id);
    if (!player)
        return kInvalidPlayer;
    // The host may destroy another machine's player: that machine is put out of the session.
    if (!player->info.local) {
        if (!hosting_)
            return kInvalidPlayer;
        const std::uint32_t owner = player->machine;
        const auto& machines = transport_.List();
        const auto it = std::find_if(
            machines.begin(), machines.end(), [&](const auto& m) { return m->identified && m->id == owner; });
        if (it == machines.end())
            return kInvalidPlayer;
        Drop(**it);
        return kOk;
    }
    std::erase_if(players_, [&](const Player& p) { return p.info.id == id; });
    transport_.SendToAll(wire::EncodePlayerDestroyed(id), true);
    return kOk;
}

std::vector<PlayerInfo> SessionMembership::Players() const
{
    std::vector<PlayerInfo> players;
    for (const Player& player : players_)
        players.push_back(player.info);
    return players;
}

void SessionMembership::SayGoodbye()
{
    for (const Player& player : players_)
        if (player.info.local)
            transport_.SendToAll(wire::EncodePlayerDestroyed(player.info.id), true);
}

Result SessionMembership::Send(PlayerId from, PlayerId to, std::uint32_t flags, std::span<const std::uint8_t> data)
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
                transport_.Enqueue({ from, player.info.id, nullptr, { data.begin(), data.end() } });
        transport_.SendToAll(bytes, guaranteed);
    } else {
        Player* player = FindPlayer(to);
        if (!player)
            return kInvalidPlayer;
        if (player->info.local) {
            transport_.Enqueue({ from, to, nullptr, { data.begin(), data.end() } });
        } else {
            for (const auto& machine : transport_.List())
                if (machine->identified && machine->id == player->machine)
                    transport_.SendTo(*machine, bytes, guaranteed);
        }
    }
    transport_.Flush();
    return kOk;
}

void SessionMembership::KeepAlive(std::uint32_t now)
{
    // Silence is judged at the instant the links were read, not at the clock's present: a process
    // stopped between reading its links and judging them would otherwise find every other machine
    // silent for as long as it was stopped, with what they sent meanwhile (the host's notice that
    // this machine is out among it) still unread, and drop them all.
    const bool keepAlive = KeepsAlive();
    if (keepAlive)
        transport_.Ping(now);
    // Whatever the transport hears on a link made and identified (its own pings and acknowledgements
    // too) shows that the other side lives, also when the pings are lost or held back.
    transport_.NoteHeard(now);
    // One machine at a time: dropping one may change the list.
    for (;;) {
        const auto& machines = transport_.List();
        const auto silent = std::find_if(machines.begin(), machines.end(), [&](const auto& m) {
            const std::uint32_t quiet = TimeSince(now, m->lastHeard);
            if (!m->identified)
                return !m->outgoing && quiet > kHelloTimeoutMs;
            // A link this machine called while joining is awaited as long as the join is: when it
            // fails, the join fails and says so.
            if (m->outgoing && !m->answered)
                return false;
            return keepAlive && quiet > kKeepAliveMs;
        });
        if (silent == machines.end())
            break;
        Drop(**silent);
    }
}

void SessionMembership::Inject(std::uint32_t node, std::span<const std::uint8_t> bytes)
{
    if (!inSession_) {
        inSession_ = true;
        self_ = hostMachine_ = 1;
        hosting_ = true;
    }
    Received(transport_.InjectedMachine(node), bytes);
}

std::vector<std::uint8_t> SessionMembership::Greeting()
{
    return wire::Encode(wire::Hello { desc_.application, desc_.instance, self_, transport_.AdvertisedPort() });
}

bool SessionMembership::KeepsAlive() const
{
    return (desc_.flags & kSessionKeepAlive) != 0;
}

void SessionMembership::Received(Machine& machine, std::span<const std::uint8_t> bytes)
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
    machine.lastHeard = clock_.Milliseconds();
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

void SessionMembership::Ended(Machine& machine, bool putOut)
{
    if (putOut && PutOutBy(machine))
        PutOut();
    else
        MachineGone(machine);
}

void SessionMembership::HandleHello(Machine& machine, const wire::Hello& hello)
{
    if (hello.application != desc_.application || hello.instance != desc_.instance) {
        Drop(machine);
        return;
    }
    const auto refuse = [&](Result result) {
        transport_.SendTo(machine, wire::EncodeJoinRefuse(result), true);
        transport_.Release(machine);
    };
    const auto& machines = transport_.List();
    const std::size_t identified
        = std::count_if(machines.begin(), machines.end(), [](const auto& m) { return m->identified; });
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
        for (const auto& other : machines)
            if (other->identified && other.get() != &machine)
                accept.nodes.push_back({ other->id, other->ip, other->port });
        transport_.SendTo(machine, wire::Encode(accept), true);
        Introduce(machine);
        return;
    }
    const bool taken = hello.node == self_
        || std::any_of(machines.begin(), machines.end(), [&](const auto& m) { return m->id == hello.node; });
    if (taken || hello.node > 0xFFFF) {
        Drop(machine);
        return;
    }
    machine.id = hello.node;
    machine.identified = true;
    machine.port = hello.port;
    nextMachine_ = std::max(nextMachine_, hello.node + 1);
    transport_.SendTo(machine, wire::EncodeWelcome(), true);
    Introduce(machine);
}

void SessionMembership::HandleJoinAccept(Machine& machine, const wire::JoinAccept& accept)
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
        if (Machine* other = transport_.Connect(node.ip, node.port)) {
            other->id = node.node;
            other->identified = true;
            nextMachine_ = std::max(nextMachine_, node.node + 1);
        }
    }
    if (KeepsAlive())
        for (const auto& m : transport_.List())
            transport_.UseKeepAliveTimeouts(*m);
}

// Tells a newly linked machine about the players of this one.
void SessionMembership::Introduce(Machine& machine)
{
    for (const Player& player : players_)
        if (player.info.local)
            transport_.SendTo(machine,
                wire::Encode(wire::Kind::PlayerExists, { player.info.id, player.info.flags, player.info.name }), true);
}

bool SessionMembership::OwnedBy(PlayerId id, const Machine& machine) const
{
    if (id == kServerPlayerId)
        return machine.id == hostMachine_;
    return MachineOf(id) == machine.id;
}

void SessionMembership::HandlePlayer(Machine& machine, const wire::PlayerRecord& record, bool announce)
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

void SessionMembership::HandleData(Machine& machine, const wire::Data& data)
{
    Player* sender = FindPlayer(data.from);
    if (!sender || sender->machine != machine.id) {
        Drop(machine);
        return;
    }
    for (const Player& player : players_) {
        if (!player.info.local || (data.to != kAllPlayers && data.to != player.info.id))
            continue;
        transport_.Enqueue({ data.from, player.info.id, &machine, { data.payload.begin(), data.payload.end() } });
        if (machine.queued > EnetTransport::kMaxQueuedFlooding) {
            Drop(machine);
            return;
        }
    }
}

void SessionMembership::QueueSystem(std::vector<std::uint8_t> bytes)
{
    transport_.Enqueue({ kSystemSender, 0, nullptr, std::move(bytes) });
}

// The link ends with a notice, so that the other side knows it was put out; nothing more from it
// is read.
void SessionMembership::Drop(Machine& machine)
{
    transport_.LetGo(machine);
    MachineGone(machine);
}

void SessionMembership::MachineGone(Machine& machine)
{
    const std::uint32_t id = machine.id;
    const bool identified = machine.identified;
    // A join fails when its link to the host, or a link it called to a member, ends unanswered.
    const bool joining = joinState_ == JoinState::Waiting || joinState_ == JoinState::Linking;
    if (joining && (machine.joinLink || (machine.outgoing && !machine.answered))) {
        joinState_ = JoinState::Lost;
    }
    transport_.Forget(machine);
    if (!identified)
        return;
    for (const Player& player : players_)
        if (player.machine == id)
            QueueSystem(MakeDestroyPlayerMessage(player.info));
    std::erase_if(players_, [&](const Player& p) { return p.machine == id; });
    if (inSession_ && id == hostMachine_)
        HostGone();
}

void SessionMembership::HostGone()
{
    if (!(desc_.flags & kSessionMigrateHost)) {
        QueueSystem(MakeTypeOnlyMessage(kSysSessionLost));
        inSession_ = false;
        return;
    }
    // Every survivor makes the same choice from the same list of machines.
    std::uint32_t lowest = self_;
    for (const auto& machine : transport_.List())
        if (machine->identified)
            lowest = std::min(lowest, machine->id);
    hostMachine_ = lowest;
    if (lowest == self_) {
        hosting_ = true;
        discovery_.StartAnswering();
        QueueSystem(MakeTypeOnlyMessage(kSysHost));
    }
}

bool SessionMembership::PutOutBy(const Machine& machine) const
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
void SessionMembership::PutOut()
{
    transport_.ForgetAll();
    std::erase_if(players_, [](const Player& p) { return !p.info.local; });
    inSession_ = false;
    hosting_ = false;
    discovery_.StopAnswering();
    if (joinState_ == JoinState::Linking) {
        joinState_ = JoinState::Lost;
    }
    QueueSystem(MakeTypeOnlyMessage(kSysSessionLost));
}

SessionMembership::Player* SessionMembership::FindPlayer(PlayerId id)
{
    const auto it = std::find_if(players_.begin(), players_.end(), [&](const Player& p) { return p.info.id == id; });
    return it == players_.end() ? nullptr : &*it;
}

bool SessionMembership::IsLocal(PlayerId id) const
{
    return std::any_of(
        players_.begin(), players_.end(), [&](const Player& p) { return p.info.local && p.info.id == id; });
}

} // namespace platform::net
