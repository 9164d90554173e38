/*
 * Runs one meeting of the machines through the ready flags in the maze's player slots. Run takes
 * this machine's side: a joiner sends a request and waits for the launch, while the host collects
 * requests through TakeLaunchRequest until AllReady holds or its time is up, then sends the
 * launch. The flags are cleared at the end of a handshake and not at its start, so that a request
 * that arrives early still counts for the next one.
 */
#include "game/modes/RunHandshake.h"

#include "engine/core/Engine.h"
#include "engine/net/DirectPlay.h"
#include "game/maze/GameSession.h"
#include "game/maze/Maze.h"
#include "game/maze/MazeDispatcher.h"
#include "game/net/GamePacket.h"
#include "game/net/LaunchMessages.h"
#include "game/net/MessageKinds.h"
#include "game/net/PacketHeader.h"
#include "platform/Platform.h"
#include "platform/clock/Clock.h"

#include <algorithm>

namespace game {

namespace {

constexpr std::uint8_t kRequestType = static_cast<std::uint8_t>(MessageKind::RequestToLaunch);
constexpr std::uint8_t kLaunchType = static_cast<std::uint8_t>(MessageKind::Launch);
// The host's pause between two looks for a message while it waits.
constexpr std::uint32_t kHostPollMs = 1;

} // namespace

RunHandshake::RunHandshake(Maze& maze, MazeDispatcher& dispatcher, Hooks hooks)
    : maze_(maze)
    , dispatcher_(dispatcher)
    , hooks_(std::move(hooks))
{
}

engine::ErrorCode RunHandshake::Run(GamePacket& packet, const char* playerName)
{
    if (!NetworkGame)
        return engine::kNoError;
    if (!engine::HostingFlag)
        return RunJoiner(packet, playerName);
    RunHost(packet);
    return engine::kNoError;
}

engine::ErrorCode RunHandshake::RunJoiner(GamePacket& packet, const char* playerName)
{
    launch_message::WriteRequestToLaunch(packet.Buffer(), playerName ? playerName : "");
    packet.SendTo(engine::HostPlayerId, true);
    // Stands unless a try below succeeds. The request has gone out once, before the tries, and is
    // not repeated.
    engine::ErrorCode error = kErrorNoLaunch;
    for (std::uint32_t i = 0; i < kJoinerTries; ++i) {
        if (hooks_.keepAlive)
            hooks_.keepAlive();
        if (packet.WaitFor(engine::HostPlayerId, kJoinerWaitSeconds, kLaunchType)) {
            error = engine::kNoError;
            break;
        }
    }
    ClearReadyFlags();
    return error;
}

bool RunHandshake::TakeLaunchRequest(const GamePacket& packet)
{
    const PacketHeader header = PacketHeader::Read(packet.Buffer());
    if (header.type != kRequestType)
        return false;
    const int slot = dispatcher_.FindSlot(packet.GetSenderId());
    // A request from a sender without a slot, or of the wrong length, marks nobody, yet it still
    // counts as handled and does not go on to the dispatcher.
    if (engine::HostingFlag && slot >= 0 && header.length == FindMessageKind(kRequestType)->length)
        maze_.players.slots[static_cast<std::size_t>(slot)].ready = 1;
    return true;
}

bool RunHandshake::AllReady() const
{
    // The cap keeps the index inside the slots should playerCount be larger than the table.
    const std::uint32_t count = std::min<std::uint32_t>(maze_.players.playerCount, Maze::kMaxSlots);
    for (std::uint32_t i = 0; i < count; ++i)
        if (!maze_.players.slots[i].ready && !dispatcher_.HasLeft(i))
            return false;
    return true;
}

void RunHandshake::RunHost(GamePacket& packet)
{
    maze_.players.Local().ready = 1;
    platform::Clock& clock = *engine::Engine::Platform().clock;
    const std::uint32_t start = clock.Milliseconds();
    while (!AllReady()) {
        if (hooks_.keepAlive)
            hooks_.keepAlive();
        switch (packet.Receive()) {
        case 1:
            dispatcher_.ProcessSystemMessage(packet);
            continue;
        case 2:
            if (!TakeLaunchRequest(packet))
                dispatcher_.ProcessGamePacket(packet);
            continue;
        default:
            break;
        }
        // Reached only when no message waits, since both message cases continue the loop. The
        // unsigned difference stays right when the clock wraps: start 0xFFFFFF00 and now 0x100
        // give 512 ms.
        if (clock.Milliseconds() - start >= kHostWaitMs) {
            DropUnready(packet);
            break;
        }
        clock.Sleep(kHostPollMs);
    }
    launch_message::WriteLaunch(packet.Buffer());
    packet.SendToAll(true);
    ClearReadyFlags();
}

void RunHandshake::DropUnready(GamePacket& packet)
{
    const std::uint32_t count = std::min<std::uint32_t>(maze_.players.playerCount, Maze::kMaxSlots);
    for (std::uint32_t i = 0; i < count; ++i) {
        if (maze_.players.slots[i].ready || dispatcher_.HasLeft(i))
            continue;
        if (maze_.players.slots[i].networkId != packet.GetPlayerId())
            engine::DestroyDirectPlayPlayer(maze_.players.slots[i].networkId);
        // From here on AllReady and a later handshake pass over this slot.
        dispatcher_.MarkLeft(i);
        if (hooks_.playerDropped)
            hooks_.playerDropped(i);
    }
}

void RunHandshake::ClearReadyFlags()
{
    for (PlayerSlot& slot : maze_.players.slots)
        slot.ready = 0;
}

} // namespace game
