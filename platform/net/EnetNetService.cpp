#include "platform/net/EnetNetService.h"

#include "platform/Environment.h"
#include "platform/clock/Clock.h"
#include "platform/net/SessionTimes.h"

#include <arpa/inet.h>
#include <cstdio>
#include <cstdlib>
#include <enet/enet.h>

namespace platform::net {
namespace {

// A machine that leaves goes on serving its links until every other side has taken what was still
// under way to it and acknowledged the goodbye, at most this long: under loss the transport's resends
// back off, and links cut earlier lose the last guaranteed messages (the end of a game among them).
constexpr std::uint32_t kCloseGraceMs = kKeepAliveMs;

// ENet is set up once for the process and left until the process ends.
bool InitializeEnet()
{
    static const bool ok = enet_initialize() == 0;
    return ok;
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
    , broadcastHost_(std::move(broadcastHost))
    , discovery_(clock)
    , transport_(clock, advertisedPort)
    , members_(clock, transport_, discovery_)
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
    std::uint32_t queryIp = INADDR_BROADCAST;
    if (!host.empty()) {
        const auto ip = ResolveIpv4(host);
        if (!ip)
            return kInvalidParams;
        queryIp = *ip;
    }
    discovery_.Aim(queryIp, address.port ? address.port : kDefaultPort);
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
    if (!initialized_ || !discovery_.OpenQuerySocket())
        return kFailed;
    const bool async = (flags & kEnumAsync) != 0;
    const std::uint32_t start = ServiceNow();
    discovery_.Ask(application, async, start);
    if (!async) {
        const std::uint32_t wait = timeoutMs ? timeoutMs : SessionDiscovery::kQueryIntervalMs;
        while (ServiceNow() - start < wait) {
            Poll();
            discovery_.ReadReplies();
            clock_.Sleep(5);
        }
    }
    Poll();
    discovery_.ReadReplies();
    discovery_.Report(application, timeoutMs, flags, callback);
    return kOk;
}

Result EnetNetService::Open(const SessionDesc& desc, std::uint32_t mode)
{
    if (!initialized_)
        return kFailed;
    if (mode == kOpenCreate) {
        Shutdown();
        if (!transport_.Start())
            return kFailed;
        members_.Host(desc);
        return kOk;
    }
    if (mode != kOpenJoin)
        return kInvalidParams;
    const SessionDiscovery::Found* found = discovery_.Find(desc.instance);
    if (!found)
        return kNoSessions;
    return Join(*found);
}

Result EnetNetService::Join(const SessionDiscovery::Found& found)
{
    const SessionDiscovery::Found target = found;
    Shutdown();
    if (!transport_.Start())
        return kFailed;
    EnetTransport::Machine* link = transport_.Connect(target.ip, target.port);
    if (!link) {
        Shutdown();
        return kFailed;
    }
    link->joinLink = true;
    members_.BeginJoin(target.desc);
    using JoinState = SessionMembership::JoinState;
    JoinState state = JoinState::Waiting;
    const std::uint32_t start = ServiceNow();
    while (ServiceNow() - start < kJoinTimeoutMs) {
        Poll();
        state = members_.Join();
        if (state != JoinState::Waiting && state != JoinState::Linking)
            break;
        clock_.Sleep(1);
    }
    if (state != JoinState::Accepted) {
        const Result result = state == JoinState::Refused ? members_.JoinRefusal() : kNoSessions;
        const char* why = state == JoinState::Refused ? "refused"
            : state == JoinState::Lost                ? "a link ended before it was answered"
            : state == JoinState::Linking             ? "not every member answered"
                                                      : "no answer";
        std::fprintf(stderr, "net: joining \"%s\" failed: %s (%08X)\n", target.desc.name.c_str(), why, result);
        // The links that were made are ended, so that the members drop this machine at once.
        Close();
        return result;
    }
    return kOk;
}

Result EnetNetService::Close()
{
    if (!transport_.Started())
        return kOk;
    members_.SayGoodbye();
    // A peer that misses the goodbyes even so notices by its keep-alive.
    transport_.Leave(kCloseGraceMs);
    Shutdown();
    transport_.ClearQueue();
    return kOk;
}

void EnetNetService::Shutdown()
{
    transport_.Shutdown();
    members_.Reset();
}

std::uint16_t EnetNetService::LinkPort() const
{
    return transport_.LinkPort();
}

Result EnetNetService::GetSessionDesc(SessionDesc& desc)
{
    Poll();
    if (!members_.InSession())
        return kNoConnection;
    desc = members_.Description();
    return kOk;
}

Result EnetNetService::SetSessionDesc(const SessionDesc& desc)
{
    return members_.SetDescription(desc);
}

Result EnetNetService::CreatePlayer(const std::string& shortName, std::uint32_t flags, PlayerId& id)
{
    return members_.CreatePlayer(shortName, flags, id);
}

Result EnetNetService::DestroyPlayer(PlayerId id)
{
    return members_.DestroyPlayer(id);
}

std::vector<PlayerInfo> EnetNetService::Players()
{
    Poll();
    return members_.Players();
}

Result EnetNetService::Send(PlayerId from, PlayerId to, std::uint32_t flags, std::span<const std::uint8_t> data)
{
    return members_.Send(from, to, flags, data);
}

Result EnetNetService::Receive(
    PlayerId from, PlayerId to, std::uint32_t flags, std::span<std::uint8_t> area, ReceivedMessage& received)
{
    const auto matches = [&](const EnetTransport::Queued& m) {
        if ((flags & kReceiveToPlayer) && m.to != to && m.to != 0)
            return false;
        if ((flags & kReceiveFromPlayer) && m.from != from)
            return false;
        return true;
    };
    // Messages are taken in batches: the links are read when nothing waits for the caller, and
    // otherwise once a millisecond, so that a receiver keeps up with its senders.
    const bool waiting = transport_.Waiting(matches);
    if (!waiting || ServiceNow() != lastPollAt_) {
        // A receive that waits for one sender reads on past a full queue: its message may be behind.
        Poll(!waiting && (flags & kReceiveFromPlayer));
    }
    const auto message = transport_.Take(matches);
    if (!message)
        return kNoMessages;
    received.from = message->from;
    received.to = message->to;
    received.size = message->bytes.size();
    if (message->bytes.size() > area.size())
        return kBufferTooSmall;
    std::copy(message->bytes.begin(), message->bytes.end(), area.begin());
    return kOk;
}

void EnetNetService::Poll(bool readPastFull)
{
    lastPollAt_ = ServiceNow();
    if (!transport_.Started())
        return;
    if (!readPastFull && transport_.QueueFull())
        transport_.ExcuseSilence(lastPollAt_);
    else
        transport_.Service(readPastFull, members_);
    if (!transport_.Started())
        return;
    transport_.BoundResends();
    transport_.LimitUnidentified();
    members_.KeepAlive(lastPollAt_);
    if (discovery_.Answering())
        discovery_.AnswerQueries(members_.Application(), [&] {
            return wire::Reply { transport_.AdvertisedPort(), members_.Description() };
        });
    transport_.Flush();
}

void EnetNetService::InjectForTest(std::uint32_t node, std::span<const std::uint8_t> bytes)
{
    members_.Inject(node, bytes);
}

} // namespace platform::net
