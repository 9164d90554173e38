#include "frontend/lobby/ReceivedLobbyMessage.h"

#include "engine/core/DebugTrace.h"
#include "engine/core/GlobalState.h"
#include "engine/core/Menu.h"
#include "engine/net/DirectPlay.h"
#include "frontend/lobby/LobbyPackets.h"
#include "frontend/lobby/LobbyScreen.h"
#include "frontend/lobby/NetProcess.h"
#include "game/maze/GameSession.h"
#include "game/modes/ScreenNames.h"
#include "game/net/GamePacket.h"
#include "game/net/MessageKinds.h"
#include "game/net/PacketHeader.h"
#include "platform/bytes/LittleEndian.h"
#include "platform/net/SystemMessage.h"

#include <algorithm>
#include <string>

namespace frontend::lobby {
namespace {

// The kind of player (1: a player, not a group) and the player id field of the system messages.
constexpr std::size_t kSysKindAt = 4;
constexpr std::size_t kSysIdAt = 8;

} // namespace

std::uint8_t* PacketBuffer()
{
    return game::TheGamePacket.Buffer();
}

std::span<const std::uint8_t> ReceivedMessage()
{
    const std::size_t length = game::PacketHeader::Read(PacketBuffer()).length;
    return { PacketBuffer(), std::min(length, game::GamePacket::kBufferSize) };
}

bool ReceivedIs(game::MessageKind kind)
{
    return game::TheGamePacket.GetType() == static_cast<std::uint8_t>(kind);
}

bool ReceivedWhole()
{
    return ReceivedMessage().size() == game::FindMessageKind(game::TheGamePacket.GetType())->length;
}

bool ReceivedFromHost()
{
    return game::TheGamePacket.GetSenderId() == engine::HostPlayerId;
}

bool SystemMessageIsAboutPlayer(const std::uint8_t* message)
{
    return platform::LoadLE32(message + kSysKindAt) == platform::net::kSysKindPlayer;
}

std::uint32_t SystemMessagePlayer(const std::uint8_t* message)
{
    return platform::LoadLE32(message + kSysIdAt);
}

bool LobbyIsCurrent()
{
    return engine::CurrentScreen && engine::CurrentScreen->GetName() == game::screen::kMazeOptions;
}

// A send fails when its addressee has just left or the session is going: the system messages that
// follow (a player destroyed, the session lost, the host moved) take this machine on from there,
// and making the failure fatal would end the program for every player a departing one was talking
// to.
void SendToAll()
{
    game::TheGamePacket.SendToAll(true);
}

void ShowChatLine()
{
    const auto text = ReadChat(ReceivedMessage());
    if (!text) {
        TraceIgnored("chat");
        return;
    }
    if (text->empty() || !LobbyIsCurrent())
        return;
    if (LobbyScreen* lobby = FindLobbyScreen())
        lobby->AddChatLine(*text);
}

void TraceIgnored(const char* what)
{
    engine::DebugTrace(std::string("ignored ") + what + " from " + std::to_string(game::TheGamePacket.GetSenderId()));
}

void TraceUnknownSender(const char*) { }

void TraceRoster()
{
    const game::Maze& maze = game::GameSession();
    std::string line = "roster";
    for (std::uint32_t i = 0; i < maze.players.playerCount && i < game::Maze::kMaxSlots; ++i) {
        const game::PlayerSlot& slot = maze.players.slots[i];
        line += " " + std::string(slot.GetName()) + ":" + std::to_string(slot.colour) + ":" + std::to_string(slot.hero)
            + ":" + std::to_string(slot.ready);
    }
    engine::DebugTrace(line);
}

} // namespace frontend::lobby
