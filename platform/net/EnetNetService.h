#pragma once

#include "platform/net/NetService.h"
#include "platform/net/UdpSocket.h"
#include "platform/net/WireFormat.h"

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

typedef struct _ENetHost ENetHost;
typedef struct _ENetPeer ENetPeer;

namespace platform::net {

// The session service on ENet: every machine of a session keeps one link to every other (reliable
// ordered channel 0 for guaranteed sends and the session's own messages, channel 1 for the rest).
// The host answers session queries on the session port and admits joiners; a joiner is given an
// id and the addresses of the other machines and links to each of them, and its join completes
// only once every one of them has welcomed it (or fails, and says so, when that does not happen in
// time). Player ids carry the id of their machine in the high 16 bits, so that every machine
// checks that a player it hears about belongs to the machine that speaks for it. With the
// keep-alive flag every link is pinged and a machine not heard from for kKeepAliveMs is dropped;
// when that machine hosted, the survivors take the lowest machine id as the new host (with the
// migrate flag) or report the session lost. A machine that the host puts out of the session
// leaves it, rather than going on as a host of its own; so does a host that a member put out (it
// was silent, stopped or cut off, and the members moved on to the next host).
class EnetNetService final : public NetService {
public:
    static constexpr std::uint32_t kKeepAliveMs = 5000;
    static constexpr std::uint32_t kPingIntervalMs = 250;
    static constexpr std::uint32_t kJoinTimeoutMs = 20000;
    static constexpr std::uint32_t kQueryIntervalMs = 1000;
    static constexpr std::uint32_t kFoundLifetimeMs = 5000;
    // While a machine has this many messages waiting in the queue, nothing more is read from the
    // links until the caller takes some: the senders are held back by the transport's window.
    static constexpr std::size_t kMaxQueuedPerMachine = 8192;
    // A receive that waits for one sender reads on past that; a machine with this many messages
    // waiting is flooding and is dropped.
    static constexpr std::size_t kMaxQueuedFlooding = 8 * kMaxQueuedPerMachine;
    // Links from one address that have not yet said who they are; beyond this the oldest are let go.
    static constexpr std::size_t kMaxUnidentifiedPerAddress = 4;
    static constexpr std::size_t kMaxPlayers = 256;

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
    struct Machine {
        std::uint32_t id = 0; // 0 until its Hello (or, on the joiner's link to the host, its answer)
        ENetPeer* peer = nullptr;
        bool connected = false;
        bool identified = false;
        bool joinLink = false; // this machine's link to the host it is joining
        bool outgoing = false; // this machine called
        bool answered = false; // a link this machine called was accepted (joined or welcomed)
        std::uint32_t ip = 0;
        std::uint16_t port = 0;
        std::uint32_t lastHeard = 0;
        std::size_t queued = 0;
        std::vector<std::vector<std::uint8_t>> waiting; // guaranteed sends made before the link was up
    };
    struct Player {
        PlayerInfo info;
        std::uint32_t machine = 0;
    };
    struct Queued {
        PlayerId from = 0;
        PlayerId to = 0; // 0: every local player (system messages)
        Machine* machine = nullptr;
        std::vector<std::uint8_t> bytes;
    };
    struct Found {
        SessionDesc desc;
        std::uint32_t ip = 0;
        std::uint16_t port = 0;
        std::uint32_t seenAt = 0;
    };
    // Waiting for the host's answer, then linking to the other members, then in; or refused by the
    // host, or a link of the join lost before it was answered.
    enum class JoinState { None, Waiting, Linking, Accepted, Refused, Lost };

    // Reads the links unless the queue is full (or `readPastFull`), keeps them alive, answers queries.
    void Poll(bool readPastFull = false);
    bool QueueFull() const;
    bool Linked() const;
    void LimitUnidentified();
    bool StartHost();
    void Shutdown();
    void HandleEvents(bool readPastFull);
    void HandleMessage(Machine& machine, std::span<const std::uint8_t> bytes);
    void HandleHello(Machine& machine, const wire::Hello& hello);
    void HandleJoinAccept(Machine& machine, const wire::JoinAccept& accept);
    void HandlePlayer(Machine& machine, const wire::PlayerRecord& player, bool announce);
    void HandleData(Machine& machine, const wire::Data& data);
    void KeepAlive();
    void AnswerQueries();
    void ReadReplies();
    Machine* Connect(std::uint32_t ip, std::uint16_t port);
    void SendTo(Machine& machine, std::span<const std::uint8_t> bytes, bool guaranteed);
    void SendToAll(std::span<const std::uint8_t> bytes, bool guaranteed);
    void Introduce(Machine& machine);
    void Drop(Machine& machine);
    void MachineGone(Machine& machine);
    void HostGone();
    // Whether the end of the link to `machine` with the drop notice puts this machine out of the
    // session: when the host sent it, or, on a host whose session moves on to another host, a member.
    bool PutOutBy(const Machine& machine) const;
    void PutOut();
    void QueueSystem(std::vector<std::uint8_t> bytes);
    void Enqueue(Queued message);
    Player* FindPlayer(PlayerId id);
    bool IsLocal(PlayerId id) const;
    bool OwnedBy(PlayerId id, const Machine& machine) const;
    std::uint32_t ServiceNow();
    // The port other machines are told to link to.
    std::uint16_t AdvertisedPort() const;

    Clock& clock_;
    std::uint16_t advertisedPort_;
    std::string broadcastHost_;
    bool initialized_ = false;
    std::uint32_t queryIp_ = 0;
    std::uint16_t port_ = kDefaultPort;

    UdpSocket querySocket_;
    std::uint32_t lastQueryAt_ = 0;
    bool queried_ = false;
    std::vector<Found> found_;

    ENetHost* host_ = nullptr;
    UdpSocket responder_; // answers session queries on the machine that hosts
    bool inSession_ = false;
    bool hosting_ = false;
    SessionDesc desc_;
    std::uint32_t self_ = 0;
    std::uint32_t hostMachine_ = 0;
    std::uint32_t nextMachine_ = 2;
    std::uint32_t nextPlayer_ = 0;
    std::vector<std::unique_ptr<Machine>> machines_;
    std::vector<Player> players_;
    std::deque<Queued> inbox_;
    std::uint32_t lastPingAt_ = 0;
    std::uint32_t lastPollAt_ = 0;
    // When each link still being made from outside was first seen (see LimitUnidentified).
    std::map<const ENetPeer*, std::uint32_t> callsSeen_;
    JoinState joinState_ = JoinState::None;
    Result joinResult_ = kOk;
};

} // namespace platform::net
