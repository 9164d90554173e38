#include "frontend/lobby/LobbyJoiner.h"

#include "engine/core/GlobalState.h"
#include "engine/core/Menu.h"
#include "engine/net/Connection.h"
#include "engine/net/DirectPlay.h"
#include "engine/net/Session.h"
#include "frontend/lobby/LobbyPackets.h"
#include "frontend/lobby/LobbyScreen.h"
#include "frontend/lobby/NetProcess.h"
#include "frontend/lobby/ReceivedLobbyMessage.h"
#include "frontend/menus/ColourChoice.h"
#include "game/maze/GameSession.h"
#include "game/net/GamePacket.h"
#include "game/net/MessageKinds.h"
#include "game/settings/GamePrefs.h"
#include "game/settings/PlayerPrefs.h"
#include "platform/net/SystemMessage.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>

namespace frontend {
namespace {

namespace net = platform::net;
using game::MessageKind;

// The host takes a player who left out of its table by moving the later slots' whole records up
// (a new host moves its own into the first slot): a roster whose entry names a player found in a
// later slot here moves that record up the same way, so that every machine keeps the scores and
// characters of the maze just played with their players.
void MoveUpTo(std::size_t index, std::uint32_t playerId)
{
    auto& slots = game::GameSession().players.slots;
    if (playerId == 0 || slots[index].networkId == playerId)
        return;
    const auto later = std::find_if(slots.begin() + static_cast<std::ptrdiff_t>(index) + 1, slots.end(),
        [playerId](const game::PlayerSlot& slot) { return slot.networkId == playerId; });
    if (later != slots.end())
        std::rotate(slots.begin() + static_cast<std::ptrdiff_t>(index), later, later + 1);
}

} // namespace

LobbyJoiner::LobbyJoiner(NetProcess& process)
    : process_(process)
{
}

void LobbyJoiner::Dispatch(int kind)
{
    if (kind == 1) {
        switch (game::TheGamePacket.GetHeader()) {
        case net::kSysDestroyPlayer:
            // The others' departures come with the host's next roster.
            if (!lobby::SystemMessageIsAboutPlayer(lobby::PacketBuffer()))
                break;
            if (lobby::SystemMessagePlayer(lobby::PacketBuffer()) == game::TheGamePacket.GetPlayerId())
                process_.ShowNetDialog(NetProcess::kOutdatedTitle, NetProcess::kOutdatedText, true);
            else if (lobby::SystemMessagePlayer(lobby::PacketBuffer()) == engine::HostPlayerId)
                FollowClaimedHost();
            break;
        case net::kSysSessionLost:
            process_.ShowNetDialog(NetProcess::kDisconnectedTitle, NetProcess::kJoinerDisconnectedText, true);
            break;
        case net::kSysHost:
            BecomeHost();
            break;
        default:
            break;
        }
        return;
    }
    if (lobby::ReceivedIs(MessageKind::Roster))
        TakeRoster();
    else if (lobby::ReceivedIs(MessageKind::MazeList))
        TakeMazeList();
    else if (lobby::ReceivedIs(MessageKind::Launch))
        TakeLaunch();
    else if (lobby::ReceivedIs(MessageKind::Chat))
        lobby::ShowChatLine();
    else
        lobby::TraceIgnored(("kind " + std::to_string(game::TheGamePacket.GetType())).c_str());
}

void LobbyJoiner::TakeRoster()
{
    const auto roster = lobby::ReadRoster(lobby::ReceivedMessage());
    if (!roster) {
        lobby::TraceIgnored("roster");
        return;
    }
    const std::uint32_t sender = game::TheGamePacket.GetSenderId();
    // After the host has left, the player that hosts now names itself in the first entry.
    bool fromHost = lobby::ReceivedFromHost();
    if (!fromHost && !roster->entries.empty() && roster->entries[0].playerId == sender && engine::DirectPlayInterface) {
        const auto players = engine::DirectPlayInterface->Players();
        fromHost = std::none_of(players.begin(), players.end(),
            [](const net::PlayerInfo& player) { return player.id == engine::HostPlayerId; });
    }
    if (!fromHost) {
        // A member that names itself first while the host is still in the session here has taken
        // the host's place on a machine that saw the host leave sooner.
        if (!roster->entries.empty() && roster->entries[0].playerId == sender)
            claimedHost_ = sender;
        lobby::TraceIgnored("roster");
        return;
    }
    claimedHost_ = 0;
    if (roster->version < lobby::kProtocolVersion) {
        engine::TheSession.Leave();
        engine::TheConnection.Deactivate();
        engine::ShowErrorCode(NetProcess::kErrorOutdatedHost);
        return;
    }
    ColourChoice& colours = process_.Colours();
    colours.ResetColours();
    game::Maze& maze = game::GameSession();
    const std::uint32_t self = game::TheGamePacket.GetPlayerId();
    for (std::size_t i = 0; i < roster->entries.size(); ++i) {
        const lobby::RosterEntry& entry = roster->entries[i];
        if (i == 0)
            engine::HostPlayerId = entry.playerId;
        MoveUpTo(i, entry.playerId);
        game::PlayerSlot& slot = maze.players.slots[i];
        slot.SetName(entry.name);
        slot.networkId = entry.playerId;
        slot.colour = entry.colour;
        slot.hero = entry.hero;
        slot.ready = entry.ready ? 1 : 0;
        maze.players.playerCount = static_cast<std::uint32_t>(i + 1);
        if (entry.playerId == self) {
            maze.players.localSlot = static_cast<std::uint32_t>(i);
            colours.SelectColour(entry.colour, false);
        } else {
            colours.DisableColour(entry.colour);
        }
    }
    lobby::TraceRoster();
}

void LobbyJoiner::TakeMazeList()
{
    const auto mazes = lobby::ReceivedFromHost() ? lobby::ReadMazeList(lobby::ReceivedMessage()) : std::nullopt;
    if (!mazes) {
        lobby::TraceIgnored("maze list");
        return;
    }
    if (LobbyScreen* lobby = FindLobbyScreen())
        lobby->ReadMazeList(*mazes);
}

void LobbyJoiner::TakeLaunch()
{
    if (!lobby::ReceivedFromHost() || !lobby::ReceivedWhole()) {
        lobby::TraceIgnored("launch");
    } else if (lobby::LobbyIsCurrent() && engine::PendingScreen == nullptr) {
        if (LobbyScreen* lobby = FindLobbyScreen())
            lobby->Launch();
    }
}

// The host has left this machine's session. A member whose roster claimed the host's place before
// then was ignored: it hosts now, and is asked again for the table (a roster answers a character)
// and for the maze list.
void LobbyJoiner::FollowClaimedHost()
{
    if (claimedHost_ == 0)
        return;
    engine::HostPlayerId = std::exchange(claimedHost_, 0);
    SendCharInfo(255);
    SendMazeListRequest();
}

void LobbyJoiner::BecomeHost()
{
    claimedHost_ = 0;
    game::Maze& maze = game::GameSession();
    const std::uint32_t self = game::TheGamePacket.GetPlayerId();
    const std::uint32_t i = FindPlayerSlot(self);
    // Without a slot of its own this machine has nothing to move into the host's place; the host's
    // slot is never overwritten with a copy of itself.
    if (i == 0) {
        lobby::TraceUnknownSender("LobbyJoiner::BecomeHost");
        return;
    }
    engine::HostingFlag = 1;
    engine::HostPlayerId = self;
    maze.players.slots[0] = maze.players.slots[i];
    maze.RemovePlayerSlot(i);
    maze.players.localSlot = 0;
    ClearReadyFlags();
    if (LobbyScreen* lobby = FindLobbyScreen())
        lobby->EnableButtons();
    process_.SendRosterPacket();
    engine::TheSession.SetJoinEnabled(true);
    process_.ShowNetDialog(NetProcess::kNewHostTitle, NetProcess::kNewHostText, false);
}

// Every sender below leaves a failure in the game packet's error word (see lobby::SendToAll).
void LobbyJoiner::SendCharInfo(std::uint8_t colour)
{
    const game::Maze& maze = game::GameSession();
    const game::PlayerSlot& own = maze.players.Local();
    // The name and the hero are this player's own choices: the slot may not be this machine's yet
    // (the roster that admits it can still be on its way).
    lobby::CharInfo info;
    info.name = std::string_view(game::GamePreferences().GetPlayerName()).substr(0, lobby::kNameField - 1);
    info.colour = colour == 255 ? own.colour : colour;
    info.hero = game::PlayerPreferences().character == game::PlayerPrefs::kKluft ? 1 : 0;
    lobby::WriteCharInfo(lobby::PacketBuffer(), info, game::TheGamePacket.GetPlayerId());
    game::TheGamePacket.SendTo(engine::HostPlayerId, true);
}

void LobbyJoiner::SendRequestToLaunch()
{
    lobby::WriteRequestToLaunch(lobby::PacketBuffer());
    game::TheGamePacket.SendTo(engine::HostPlayerId, true);
}

void LobbyJoiner::SendMazeListRequest()
{
    lobby::WriteMazeListRequest(lobby::PacketBuffer());
    game::TheGamePacket.SendTo(engine::HostPlayerId, true);
}

} // namespace frontend
