#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <vector>

typedef struct _ENetHost ENetHost;
typedef struct _ENetPeer ENetPeer;

namespace platform {
class Clock;
} // namespace platform

namespace platform::net {

// The links of a session on ENet, one to every other machine (reliable ordered channel 0 for
// guaranteed sends, channel 1 for the rest), and the queue of what they brought, with the limits
// that keep one machine from flooding this one: a full queue stops the reading, a machine far
// past it is dropped, and calls from one address that do not say who they are are let go beyond a
// few. What the messages mean is the listener's business.
class EnetTransport {
public:
    // While a machine has this many messages waiting in the queue, nothing more is read from the
    // links until the caller takes some: the senders are held back by the transport's window.
    static constexpr std::size_t kMaxQueuedPerMachine = 8192;
    // A receive that waits for one sender reads on past that; a machine with this many messages
    // waiting is flooding and is dropped.
    static constexpr std::size_t kMaxQueuedFlooding = 8 * kMaxQueuedPerMachine;
    // Links from one address that have not yet said who they are; beyond this the oldest are let go.
    static constexpr std::size_t kMaxUnidentifiedPerAddress = 4;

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
    struct Queued {
        std::uint32_t from = 0;
        std::uint32_t to = 0; // 0: every local player (system messages)
        Machine* machine = nullptr; // the machine it came from, while that stays linked
        std::vector<std::uint8_t> bytes;
    };
    using Machines = std::vector<std::unique_ptr<Machine>>;

    // What the links bring, handed to the session.
    class Listener {
    public:
        virtual ~Listener() = default;
        // Whether a call from another machine is taken (only while in a session).
        virtual bool TakesCalls() const = 0;
        // The first message on a link this machine called, once the link is made.
        virtual std::vector<std::uint8_t> Greeting() = 0;
        // Whether the links are kept alive by pings: the transport's own time-outs are then long.
        virtual bool KeepsAlive() const = 0;
        virtual void Received(Machine& machine, std::span<const std::uint8_t> bytes) = 0;
        // The link to the machine ended; `putOut` when the other side ended it with the notice
        // that this machine is put out. The machine is still listed, without its link.
        virtual void Ended(Machine& machine, bool putOut) = 0;
    };

    // `advertisedPort`: the port other machines are told to call (0: the port the links are bound to).
    EnetTransport(Clock& clock, std::uint16_t advertisedPort);
    ~EnetTransport();
    EnetTransport(const EnetTransport&) = delete;
    EnetTransport& operator=(const EnetTransport&) = delete;

    // Binds the links to a free port; false when the transport cannot be started.
    bool Start();
    // Ends every link at once and forgets every machine; what waits in the queue stays.
    void Shutdown();
    bool Started() const { return host_ != nullptr; }
    // The port the links are bound to (0 when not started).
    std::uint16_t LinkPort() const;
    // The port other machines are told to call.
    std::uint16_t AdvertisedPort() const;

    const Machines& List() const { return machines_; }
    // Calls a machine; null when no link can be made.
    Machine* Connect(std::uint32_t ip, std::uint16_t port);
    // Sends now when the link is made; a guaranteed send waits for it otherwise.
    void SendTo(Machine& machine, std::span<const std::uint8_t> bytes, bool guaranteed);
    // Sends to every machine that has said who it is.
    void SendToAll(std::span<const std::uint8_t> bytes, bool guaranteed);
    // Pings every identified machine linked, at most once each kPingIntervalMs.
    void Ping(std::uint32_t now);
    void Flush();
    // Gives the link the long time-outs of a session whose silence the keep-alive judges.
    void UseKeepAliveTimeouts(Machine& machine);

    // Reads the links and hands what they bring to the listener, until nothing waits or (unless
    // `readPastFull`) the queue is full.
    void Service(bool readPastFull, Listener& listener);
    // Holds the resend time of every unanswered guaranteed message to half a second: the transport's
    // own doubles without bound and holds back everything behind the message.
    void BoundResends();
    // Lets go of the oldest calls beyond kMaxUnidentifiedPerAddress from one address.
    void LimitUnidentified();
    // Counts what the transport itself heard on a link (pings, acknowledgements) as hearing from
    // its machine: the machine's silence is judged at `now`.
    void NoteHeard(std::uint32_t now);
    // Nothing is read while the queue is full, so nobody's silence can be told: it does not count
    // against them.
    void ExcuseSilence(std::uint32_t now);

    // Ends the link with the notice that the other side is put out; nothing more from it is read.
    // The machine stays listed until Forget.
    void LetGo(Machine& machine);
    // Ends the link to a machine that called and was not let in, once what was sent has gone out.
    void Release(Machine& machine);
    // Takes the machine off the list (its link ended at once, if it has one).
    void Forget(Machine& machine);
    // Ends every link and takes every machine off the list.
    void ForgetAll();
    // Ends every link once the other side has taken what was still under way to it, serving the
    // links meanwhile (for at most `graceMs`); what they bring is thrown away.
    void Leave(std::uint32_t graceMs);

    // Whether some machine has kMaxQueuedPerMachine messages waiting.
    bool QueueFull() const;
    // Whether every link this machine called has been answered.
    bool AllAnswered() const;
    void Enqueue(Queued message);
    // Whether a queued message passes `matches`.
    bool Waiting(const std::function<bool(const Queued&)>& matches) const;
    // The first queued message that passes `matches`, taken out of the queue.
    std::optional<Queued> Take(const std::function<bool(const Queued&)>& matches);
    void ClearQueue();

    // The machine with this id, listed without a link when there is none; for the fuzz target.
    Machine& InjectedMachine(std::uint32_t id);

private:
    void Linked(Machine& machine, ENetPeer& peer, Listener& listener);

    Clock& clock_;
    std::uint16_t advertisedPort_;
    ENetHost* host_ = nullptr;
    Machines machines_;
    std::deque<Queued> inbox_;
    std::uint32_t lastPingAt_ = 0;
    // When each link still being made from outside was first seen (see LimitUnidentified).
    std::map<const ENetPeer*, std::uint32_t> callsSeen_;
};

} // namespace platform::net
