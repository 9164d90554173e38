// The level simulation's network role: the simulation as one machine of a network game over the
// real transport, with the game's own session, packet, maze dispatcher and run start handshake.
// The host opens a session and the joiners find it by its name and join, as the lobby does; once
// every player is in, each machine gives the slots to the session's players in the order of their
// ids (the host's first), builds the same maze and the start handshake starts the play on every
// machine together. Each machine steers the character of its own slot (a wanderer seeded by the
// seed and the slot); the other characters follow their players' messages. The frames follow the
// real clock. When the time is up a last handshake makes sure that every claim has reached every
// machine before the tiles are printed.
//
//   LevelSim maze=<file> players=N net=host|join [session=NAME] [address=HOST] [port=P] [name=X]
//            [seed=S] [pause-at=S pause-for=S] [forge-at=S] ...
//
// Lines: "player <id> <name> port <link port>", "slots local=<slot> ids=<id,...>",
// "handshake <n> error=<code>", "tile <cell> <colour> <ms>" for every change of a tile's colour
// (steady clock), "paused here|by <id> left=<s>", "resumed left=<s>", "dropped slot=<slot>",
// "left slot=<slot>", "session-lost", "forged <n>" (the bad messages of forge-at sent), "tiles <one hex digit a cell>"
// and "sent messages=<n> bytes=<n> seconds=<s of play> settled=<s after it until the last handshake>" (a message to
// every other machine counts once).
#include "engine/app/ApplicationState.h"
#include "engine/core/Engine.h"
#include "engine/core/FrameClock.h"
#include "engine/net/Connection.h"
#include "engine/net/DirectPlay.h"
#include "engine/net/Session.h"
#include "game/actors/WorldMessageActions.h"
#include "game/maze/GameSession.h"
#include "game/maze/Maze.h"
#include "game/maze/MazeDispatcher.h"
#include "game/modes/MazeOutcome.h"
#include "game/modes/RunHandshake.h"
#include "game/modes/RunPause.h"
#include "game/modes/RunSession.h"
#include "game/modes/Wanderer.h"
#include "game/net/GameNetwork.h"
#include "game/net/GamePacket.h"
#include "game/object3d/GameClock.h"
#include "game/tests/app/LevelSimOptions.h"
#include "platform/Platform.h"
#include "platform/net/EnetNetService.h"
#include "platform/net/NetService.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace game::sim {
namespace {

namespace net = platform::net;

constexpr net::Guid kSimApplication = { 0x5a, 0x4b, 0x53, 0x49, 0x4d, 0x01 };
// How long the host waits for every player to join, and a joiner for the session to be found and
// for every other player to be linked.
constexpr std::uint32_t kGatherMs = 120000;
constexpr std::uint32_t kLookPauseMs = 50;
// The host's time left goes to the others this often.
constexpr std::uint32_t kTimeSyncMs = 10000;
// After the last handshake the host stays until the joiners have left, at most this long, so that
// its launch is not lost with its links.
constexpr std::uint32_t kFarewellMs = 10000;

void NetLog(const std::string& line)
{
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

std::uint64_t SteadyMs()
{
    return static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count());
}

// The session service with a count of what this machine sends.
class CountingService final : public net::NetService {
public:
    explicit CountingService(std::unique_ptr<net::NetService> inner)
        : inner_(std::move(inner))
    {
    }

    net::Result Initialize(const net::ConnectionAddress& address) override { return inner_->Initialize(address); }
    net::Result EnumSessions(const net::Guid& application, std::uint32_t timeoutMs, std::uint32_t flags,
        const net::EnumCallback& callback) override
    {
        return inner_->EnumSessions(application, timeoutMs, flags, callback);
    }
    net::Result Open(const net::SessionDesc& desc, std::uint32_t mode) override { return inner_->Open(desc, mode); }
    net::Result Close() override { return inner_->Close(); }
    net::Result GetSessionDesc(net::SessionDesc& desc) override { return inner_->GetSessionDesc(desc); }
    net::Result SetSessionDesc(const net::SessionDesc& desc) override { return inner_->SetSessionDesc(desc); }
    net::Result CreatePlayer(const std::string& name, std::uint32_t flags, net::PlayerId& id) override
    {
        return inner_->CreatePlayer(name, flags, id);
    }
    net::Result DestroyPlayer(net::PlayerId id) override { return inner_->DestroyPlayer(id); }
    std::vector<net::PlayerInfo> Players() override { return inner_->Players(); }
    net::Result Send(
        net::PlayerId from, net::PlayerId to, std::uint32_t flags, std::span<const std::uint8_t> data) override
    {
        ++messages;
        bytes += data.size();
        return inner_->Send(from, to, flags, data);
    }
    net::Result Receive(net::PlayerId from, net::PlayerId to, std::uint32_t flags, std::span<std::uint8_t> area,
        net::ReceivedMessage& received) override
    {
        return inner_->Receive(from, to, flags, area, received);
    }

    std::uint16_t LinkPort() const
    {
        const auto* enet = dynamic_cast<const net::EnetNetService*>(inner_.get());
        return enet ? enet->LinkPort() : 0;
    }

    std::uint64_t messages = 0;
    std::uint64_t bytes = 0;

private:
    std::unique_ptr<net::NetService> inner_;
};

// This machine's part of the network game.
struct NetRole {
    bool host = false;
    std::string session = "Level Sim";
    std::string address = "127.255.255.255";
    std::uint16_t port = net::kDefaultPort;
    std::string name;
    std::uint32_t seed = 1;
    std::uint32_t pauseAt = 0; // game second at which this machine pauses; 0: never
    std::uint32_t pauseForSeconds = 3;
    std::uint32_t forgeAt = 0; // game second at which this machine sends the bad messages; 0: never

    CountingService* service = nullptr;
    WorldMessageActions actions;
    std::optional<MazeDispatcher> dispatcher;
    std::optional<RunHandshake> handshake;
    RunPause pause;
    bool pausedOnce = false;
    bool forged = false;
    std::uint32_t lastSync = 0;
    std::uint32_t handshakes = 0;
    std::uint64_t playStart = 0;
    std::uint64_t lastFrame = 0;
    std::vector<std::uint32_t> shownColours;
};

NetRole role;

// A machine that cannot take its part ends at once: a game of fewer machines is not the one asked.
[[noreturn]] void Fail(const std::string& line)
{
    NetLog(line);
    std::exit(1);
}

void OpenSession(std::uint32_t players)
{
    net::ConnectionAddress address;
    address.host = role.address;
    address.port = role.port;
    if (const engine::NetResult created = engine::CreateDirectPlay(&address); created != net::kOk)
        Fail("create-failed " + std::to_string(created));
    auto counting = std::make_unique<CountingService>(std::move(engine::DirectPlayInterface));
    role.service = counting.get();
    engine::DirectPlayInterface = std::move(counting);
    engine::ApplicationGuid = &kSimApplication;
    engine::TheSession.SetMaxPlayers(players);
    if (role.host) {
        engine::TheSession.SetSessionName(role.session.c_str());
        if (engine::TheSession.Host() != net::kOk)
            Fail("host-failed");
    } else {
        platform::Clock& clock = *engine::Engine::Platform().clock;
        const std::uint32_t start = clock.Milliseconds();
        bool joined = false;
        while (!joined && clock.Milliseconds() - start < kGatherMs) {
            engine::TheSession.EnumSessions();
            for (std::uint32_t i = 0; i < engine::FoundSessionTable.count && !joined; ++i)
                if (engine::FoundSessionTable.entries[i].name == role.session)
                    joined = engine::TheSession.Join(i);
            clock.Sleep(kLookPauseMs);
        }
        if (!joined)
            Fail("no-session");
    }
    engine::TheConnection.SetName(role.name.c_str());
    engine::TheConnection.Activate();
    if (engine::TheConnection.HasError())
        Fail("player-failed");
    TheGamePacket.SetPlayerId(engine::TheConnection.GetPlayerId());
    NetLog("player " + std::to_string(engine::TheConnection.GetPlayerId()) + " " + role.name + " port "
        + std::to_string(role.service->LinkPort()));
}

// The players' ids once all of them are in the session, the host's (the lowest) first.
std::vector<std::uint32_t> GatherPlayers(std::uint32_t players)
{
    platform::Clock& clock = *engine::Engine::Platform().clock;
    const std::uint32_t start = clock.Milliseconds();
    while (clock.Milliseconds() - start < kGatherMs) {
        std::vector<std::uint32_t> ids;
        for (const net::PlayerInfo& player : engine::DirectPlayInterface->Players())
            ids.push_back(player.id);
        if (ids.size() >= players) {
            std::ranges::sort(ids);
            ids.resize(players);
            return ids;
        }
        clock.Sleep(kLookPauseMs);
    }
    return {};
}

// Before the build: the session, then the slots in the order of the players' ids.
void SetUpNetworkSlots(Maze& maze)
{
    const std::uint32_t players = std::max<std::uint32_t>(TheOptions().players, 1);
    OpenSession(players);
    const std::vector<std::uint32_t> ids = GatherPlayers(players);
    if (ids.empty())
        Fail("players-missing");
    const std::uint32_t self = TheGamePacket.GetPlayerId();
    engine::HostPlayerId = ids.front();
    std::string list;
    for (std::uint32_t i = 0; i < players && i < Maze::kMaxSlots; ++i) {
        PlayerSlot& slot = maze.players.slots[i];
        slot.networkId = ids[i];
        slot.controller = ids[i] == self ? 1 : PlayerSlot::kRemotePlayer;
        if (ids[i] == self)
            maze.players.localSlot = i;
        list += (i ? "," : "") + std::to_string(ids[i]);
    }
    NetworkGame = true;
    run_session::Begin();
    MazeInPlay = true;
    NetLog("slots local=" + std::to_string(maze.players.localSlot) + " ids=" + list);
}

void Handshake()
{
    const engine::ErrorCode error = role.handshake->Run(TheGamePacket, role.name.c_str());
    NetLog("handshake " + std::to_string(++role.handshakes) + " error=" + std::to_string(error));
}

// Once built: the maze's messages go to the dispatcher, then the handshakes of the countdown's
// beginning and end.
void StartPlay(Maze& maze)
{
    role.dispatcher.emplace(maze, role.actions,
        MazeDispatcher::Hooks { [](std::uint32_t sender) { role.pause.OnToggle(sender); },
            [](std::span<const std::uint8_t>) {}, [] { NetLog("new-host"); } });
    role.handshake.emplace(maze, *role.dispatcher,
        RunHandshake::Hooks { {}, [](std::size_t slot) {
                                 NetLog("dropped slot=" + std::to_string(slot) + " " + RunHandshake::kDroppedText);
                             } });
    DispatchGamePacket = [](GamePacket& packet) { role.dispatcher->ProcessGamePacket(packet); };
    role.shownColours.assign(maze.rules.cellCount, ~0u);
    Handshake();
    Handshake();
    role.playStart = SteadyMs();
    role.lastFrame = role.playStart;
    role.lastSync = GameClockNow();
}

// Changes of a tile's colour since the last look, stamped with the time given.
void LogTileChanges(const Maze& maze, std::uint64_t now)
{
    for (std::uint32_t cell = 0; cell < maze.rules.cellCount; ++cell) {
        const std::uint32_t colour = maze.Pieces().GetTileColour(cell);
        if (colour != role.shownColours[cell]) {
            if (role.shownColours[cell] != ~0u)
                NetLog("tile " + std::to_string(cell) + " " + std::to_string(colour) + " " + std::to_string(now));
            role.shownColours[cell] = colour;
        }
    }
}

void LogLeavers(const Maze& maze, std::vector<bool>& known)
{
    known.resize(Maze::kMaxSlots);
    for (std::uint32_t i = 0; i < maze.players.playerCount && i < Maze::kMaxSlots; ++i)
        if (role.dispatcher->HasLeft(i) && !known[i]) {
            known[i] = true;
            NetLog("left slot=" + std::to_string(i));
        }
}

// The pause scripted on this machine and the others' toggles; false while the run is paused.
bool FollowPause(Maze& maze, std::uint32_t now)
{
    const auto left = [&maze] { return std::to_string(maze.UpdateTimeLeft()); };
    if (role.pause.remotePause) {
        role.pause.PauseForRemote(now);
        NetLog("paused by " + std::to_string(role.pause.remotePauser) + " left=" + left());
    }
    const std::uint32_t played = maze.rules.timeLimit - std::min(maze.rules.timeLimit, maze.clock.SecondsLeft());
    if (role.pauseAt && !role.pausedOnce && engine::ApplicationState == engine::kStateRunning
        && played >= role.pauseAt) {
        role.pausedOnce = true;
        const std::string before = left();
        role.pause.PauseHere(TheGamePacket, now);
        NetLog("paused here left=" + before);
    }
    if (engine::ApplicationState != engine::kStateClockStopped)
        return true;
    const bool ownTime = role.pause.pausedHere && now - role.pause.pauseStart >= role.pauseForSeconds * 1000;
    if ((ownTime || role.pause.remoteResume)
        && role.pause.ResumeFromPause(maze, TheGamePacket, true, true, now, engine::CurrentTime)) {
        NetLog("resumed left=" + left());
        return true;
    }
    return false;
}

// A bad peer's messages: each field out of range once, lengths that are not the kind's, and
// messages that only the host may send; with its own slot byte where one is asked for.
std::vector<std::vector<std::uint8_t>> ForgedMessages(std::uint8_t slot)
{
    const auto message = [](std::uint8_t type, std::uint16_t length,
                             std::initializer_list<std::pair<std::size_t, std::uint8_t>> fields) {
        std::vector<std::uint8_t> bytes(length, 0);
        bytes[0] = type;
        bytes[2] = static_cast<std::uint8_t>(length);
        for (const auto& [at, value] : fields)
            if (at < bytes.size())
                bytes[at] = value;
        return bytes;
    };
    const std::uint8_t other = slot == 0 ? 1 : 0;
    return {
        message(11, 8, { { 4, 5 }, { 5, 200 } }), // a colour past the table
        message(11, 8, { { 4, 5 }, { 5, 8 } }), // the neutral colour
        message(11, 6, { { 4, 5 }, { 5, slot } }), // short
        message(12, 8, { { 4, 255 } }), // a cell past a small maze
        message(13, 8, { { 4, 5 }, { 5, 200 } }), // a grant for no slot
        message(13, 8, { { 4, 5 }, { 5, slot } }), // a grant from a joiner
        message(15, 29, { { 1, 7 }, { 4, 200 } }), // a button past the table, another flag
        message(16, 20, { { 5, 9 } }), // short motion
        message(17, 10, { { 1, other }, { 4, 0xFF }, { 5, 0x3F }, { 8, 1 }, { 9, 64 } }), // a push far outside
        message(17, 10, { { 1, slot }, { 4, 0x01 }, { 8, 1 }, { 9, 0 } }), // a grant from a joiner
        message(18, 10, { { 1, slot }, { 4, 0x7F }, { 5, 0x3F }, { 8, 1 } }), // a build at column and row 127
        message(19, 10, { { 1, 200 }, { 4, 0x02 }, { 8, 1 } }), // a break for no slot
        message(20, 8, {}), // a cheese claim in a maze without cheese
        message(21, 8, { { 4, 200 } }), // a cheese grant for no slot
        message(22, 5, {}), // a pause toggle of the wrong length
        message(24, 8, { { 4, 0 }, { 5, 0 }, { 6, 0 }, { 7, 0 } }), // no time left
        message(24, 8, { { 4, 0xFF }, { 5, 0xFF }, { 6, 0xFF }, { 7, 0xFF } }), // endless time
        message(99, 4, {}), // no kind
        message(10, 3, {}), // shorter than a header
    };
}

void SendForged(const Maze& maze)
{
    const auto forged = ForgedMessages(static_cast<std::uint8_t>(maze.players.localSlot));
    for (const auto& bytes : forged) {
        std::copy(bytes.begin(), bytes.end(), TheGamePacket.Buffer());
        TheGamePacket.SendToAll(true);
    }
    NetLog("forged " + std::to_string(forged.size()));
}

bool PlayFrame(Maze& maze)
{
    static std::vector<bool> leavers;
    if (!role.dispatcher)
        return true;
    const std::uint32_t now = GameClockNow();
    // The changes of the last frame's update, made just after its look here; then what came in.
    LogTileChanges(maze, role.lastFrame);
    role.lastFrame = SteadyMs();
    if (run_session::ReceiveMessages(TheGamePacket, *role.dispatcher, &*role.handshake)) {
        NetLog("session-lost");
        // Nothing more can come: the time is up at once.
        maze.clock.Shift(-static_cast<std::int32_t>(maze.rules.timeLimit * 1000u));
        return true;
    }
    LogLeavers(maze, leavers);
    LogTileChanges(maze, role.lastFrame);
    if (!FollowPause(maze, now))
        return false;
    if (role.forgeAt && !role.forged
        && maze.rules.timeLimit - std::min(maze.rules.timeLimit, maze.clock.SecondsLeft()) >= role.forgeAt) {
        role.forged = true;
        SendForged(maze);
    }
    if (engine::HostingFlag && now - role.lastSync >= kTimeSyncMs) {
        maze.UpdateTimeLeft();
        TheGamePacket.BuildTimeSync(maze.clock.SecondsLeft() * 1000u);
        TheGamePacket.SendToAll(false);
        role.lastSync = now;
    }
    return true;
}

// The host stays until the joiners have gone (or a while), so that its last launch reaches them.
void WaitForJoinersToLeave()
{
    platform::Clock& clock = *engine::Engine::Platform().clock;
    const std::uint32_t start = clock.Milliseconds();
    while (clock.Milliseconds() - start < kFarewellMs && engine::DirectPlayInterface->Players().size() > 1)
        clock.Sleep(kLookPauseMs);
}

// The time is up: a last handshake takes in every claim still on its way, then the tiles.
void EndPlay(Maze& maze)
{
    if (!role.dispatcher)
        return;
    const double seconds = static_cast<double>(SteadyMs() - role.playStart) / 1000.0;
    GameSession().clock.SetRunning(false);
    Handshake();
    run_session::ReceiveMessages(TheGamePacket, *role.dispatcher, &*role.handshake);
    const double settled = static_cast<double>(SteadyMs() - role.playStart) / 1000.0 - seconds;
    LogTileChanges(maze, SteadyMs());
    NetLog("tiles " + TileColours(maze));
    char line[128];
    std::snprintf(line, sizeof line, "sent messages=%llu bytes=%llu seconds=%.2f settled=%.2f",
        static_cast<unsigned long long>(role.service->messages), static_cast<unsigned long long>(role.service->bytes),
        seconds, settled);
    NetLog(line);
    if (engine::HostingFlag)
        WaitForJoinersToLeave();
    DispatchGamePacket = nullptr;
    role.handshake.reset();
    role.dispatcher.reset();
    engine::TheSession.Leave();
    run_session::End();
}

void TakeRole(std::string_view value)
{
    Options& options = TheOptions();
    role.host = value == "host";
    if (role.name.empty())
        role.name = role.host ? "HOST" : "JOINER";
    options.realTime = true;
    options.makeComputer = [] { return MakeWanderingPlayer(role.seed * 7919u + GameSession().players.localSlot); };
    // Added here, after the players' switch has added its own set-up, which this one overrides.
    options.beforeBuild.emplace_back(SetUpNetworkSlots);
    options.beforePlay.emplace_back(StartPlay);
    options.eachFrame.emplace_back(PlayFrame);
    options.afterPlay.emplace_back(EndPlay);
}

[[maybe_unused]] const bool kNetworkSwitchesAdded = AddSwitches({
    { "net=", TakeRole },
    { "session=", [](std::string_view value) { role.session = value; } },
    { "address=", [](std::string_view value) { role.address = value; } },
    { "port=", [](std::string_view value) { role.port = static_cast<std::uint16_t>(Number(value)); } },
    { "name=", [](std::string_view value) { role.name = value; } },
    { "seed=", [](std::string_view value) { role.seed = Number(value); } },
    { "pause-at=", [](std::string_view value) { role.pauseAt = Number(value); } },
    { "pause-for=", [](std::string_view value) { role.pauseForSeconds = Number(value); } },
    { "forge-at=", [](std::string_view value) { role.forgeAt = Number(value); } },
});

} // namespace
} // namespace game::sim
