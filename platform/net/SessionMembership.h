#pragma once

#include "platform/net/EnetTransport.h"
#include "platform/net/NetService.h"
#include "platform/net/WireFormat.h"

#include <vector>

namespace platform::net {

class SessionDiscovery;

// Who is in the session, on the links of the transport: the machines (the host admits joiners and
// gives each an id and the addresses of the others; a joiner links to each of them, and its join
// completes only once every one has welcomed it), their players (whose ids carry the id of their
// machine in the high 16 bits, so that every machine checks that a player it hears about belongs
// to the machine that speaks for it), and what happens when a machine goes. With the keep-alive
// flag a machine not heard from for kKeepAliveMs is dropped; when that machine hosted, the
// survivors take the lowest machine id as the new host (with the migrate flag) or report the
// session lost. A machine that the host puts out of the session leaves it, rather than going on as
// a host of its own; so does a host that a member put out (it was silent, stopped or cut off, and
// the members moved on to the next host).
class SessionMembership final : public EnetTransport::Listener {
public:
    static constexpr std::size_t kMaxPlayers = 256;

    // Waiting for the host's answer, then linking to the other members, then in; or refused by the
    // host, or a link of the join lost before it was answered.
    enum class JoinState { None, Waiting, Linking, Accepted, Refused, Lost };

    SessionMembership(Clock& clock, EnetTransport& transport, SessionDiscovery& discovery);

    // Hosts a new session from `desc`, on a started transport.
    void Host(const SessionDesc& desc);
    // Starts joining the session described, once the transport has called its host (the link
    // marked as the join's).
    void BeginJoin(const SessionDesc& desc);
    // How the join stands; it is Accepted once the host has let this machine in and every member
    // it called has answered.
    JoinState Join();
    // The host's reason for a refused join.
    Result JoinRefusal() const { return joinResult_; }
    // Forgets the session: no players, no machine ids, not hosting.
    void Reset();

    bool InSession() const { return inSession_; }
    const Guid& Application() const { return desc_.application; }
    // The description with the number of players now in the session.
    SessionDesc Description() const;
    Result SetDescription(const SessionDesc& desc);

    Result CreatePlayer(const std::string& shortName, std::uint32_t flags, PlayerId& id);
    Result DestroyPlayer(PlayerId id);
    std::vector<PlayerInfo> Players() const;
    // Tells every other machine that this machine's players are gone.
    void SayGoodbye();
    Result Send(PlayerId from, PlayerId to, std::uint32_t flags, std::span<const std::uint8_t> data);

    // Pings the links and drops the machines silent for too long, judged at `now` (the instant the
    // links were last read).
    void KeepAlive(std::uint32_t now);
    // Handles a message as if the machine linked as `node` had sent it (listing it, without a link,
    // when it is not); makes this machine a host first when it is in no session. For the fuzz target.
    void Inject(std::uint32_t node, std::span<const std::uint8_t> bytes);

    // EnetTransport::Listener
    bool TakesCalls() const override { return inSession_; }
    std::vector<std::uint8_t> Greeting() override;
    bool KeepsAlive() const override;
    void Received(EnetTransport::Machine& machine, std::span<const std::uint8_t> bytes) override;
    void Ended(EnetTransport::Machine& machine, bool putOut) override;

private:
    using Machine = EnetTransport::Machine;
    struct Player {
        PlayerInfo info;
        std::uint32_t machine = 0;
    };

    void HandleHello(Machine& machine, const wire::Hello& hello);
    void HandleJoinAccept(Machine& machine, const wire::JoinAccept& accept);
    void HandlePlayer(Machine& machine, const wire::PlayerRecord& player, bool announce);
    void HandleData(Machine& machine, const wire::Data& data);
    void Introduce(Machine& machine);
    void Drop(Machine& machine);
    void MachineGone(Machine& machine);
    void HostGone();
    // Whether the end of the link to `machine` with the drop notice puts this machine out of the
    // session: when the host sent it, or, on a host whose session moves on to another host, a member.
    bool PutOutBy(const Machine& machine) const;
    void PutOut();
    void QueueSystem(std::vector<std::uint8_t> bytes);
    Player* FindPlayer(PlayerId id);
    bool IsLocal(PlayerId id) const;
    bool OwnedBy(PlayerId id, const Machine& machine) const;

    Clock& clock_;
    EnetTransport& transport_;
    SessionDiscovery& discovery_;
    bool inSession_ = false;
    bool hosting_ = false;
    SessionDesc desc_;
    std::uint32_t self_ = 0;
    std::uint32_t hostMachine_ = 0;
    std::uint32_t nextMachine_ = 2;
    std::uint32_t nextPlayer_ = 0;
    std::vector<Player> players_;
    JoinState joinState_ = JoinState::None;
    Result joinResult_ = kOk;
};

} // namespace platform::net
