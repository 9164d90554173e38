/*
 * Runs the host's side of the lobby: Dispatch sorts each received packet to a handler, which
 * changes the player slots of the game session and usually ends in SendRoster. That sends the
 * whole roster to everyone and rebuilds the colour buttons from the slots, so the slots are the
 * state that counts. Slot 0 is the host's own, which is why a FindPlayerSlot result of 0 means an
 * unknown sender. Messages are read from and written to the same packet buffer, so a handler must
 * take what it needs before it sends.
 */
#include "frontend/lobby/LobbyHost.h"

#include "engine/core/DebugTrace.h"
#include "engine/core/GlobalState.h"
#include "engine/core/Menu.h"
#include "engine/net/DirectPlay.h"
#include "frontend/lobby/LobbyPackets.h"
#include "frontend/lobby/LobbyScreen.h"
#include "frontend/lobby/NetProcess.h"
#include "frontend/lobby/ReceivedLobbyMessage.h"
#include "frontend/menus/ColourChoice.h"
#include "game/maze/GameSession.h"
#include "game/modes/ScreenNames.h"
#include "game/net/GamePacket.h"
#include "game/net/MessageKinds.h"
#include "platform/net/SystemMessage.h"

#include <string>
#include <string_view>
#include <vector>

namespace frontend {
namespace {

namespace net = platform::net;
using game::MessageKind;

} // namespace

LobbyHost::LobbyHost(NetProcess& process)
    : process_(process)
{
}

void LobbyHost::Dispatch(int kind)
{
    // Kind 1 marks a system message, told apart by its header; other packets are told apart by
    // their message kind.
    if (kind == 1) {
        switch (game::TheGamePacket.GetHeader()) {
        case net::kSysCreatePlayer:
            AdmitPlayer();
            break;
        case net::kSysDestroyPlayer:
            PlayerLeft();
            break;
        case net::kSysSessionLost:
            process_.ShowNetDialog(NetProcess::kDisconnectedTitle, NetProcess::kHostDisconnectedText, true);
            break;
        default:
            break;
        }
        return;
    }
    if (lobby::ReceivedIs(MessageKind::CharInfo))
        TakeCharInfo();
    else if (lobby::ReceivedIs(MessageKind::MazeListRequest))
        AnswerMazeListRequest();
    else if (lobby::ReceivedIs(MessageKind::RequestToLaunch))
        TakeRequestToLaunch();
    else if (lobby::ReceivedIs(MessageKind::Chat))
        lobby::ShowChatLine();
    else
        lobby::TraceIgnored(("kind " + std::to_string(game::TheGamePacket.GetType())).c_str());
}

void LobbyHost::PutOut(std::uint32_t playerId)
{
    // Just the session is told; the player slots are not touched here.
    engine::DebugTrace("put out player " + std::to_string(playerId));
    if (engine::DirectPlayInterface)
        engine::DirectPlayInterface->DestroyPlayer(playerId);
}

void LobbyHost::AdmitPlayer()
{
    game::Maze& maze = game::GameSession();
    const std::uint32_t id = lobby::SystemMessagePlayer(lobby::PacketBuffer());
    if (!lobby::SystemMessageIsAboutPlayer(lobby::PacketBuffer()))
        return;
    // A player past the tournament's slots is put out of the session, never written past them.
    if (maze.players.playerCount >= NetProcess::kMaxPlayers || maze.players.playerCount >= game::Maze::kMaxSlots) {
        PutOut(id);
        return;
    }
    // The newcomer takes the slot just past the last one: with two players it is slot 2, and the
    // count becomes 3.
    const std::uint32_t i = maze.players.playerCount;
    game::PlayerSlot& slot = maze.players.slots[i];
    const std::string name = net::ReadShortName({ lobby::PacketBuffer(), game::GamePacket::kBufferSize });
    slot.SetName(std::string_view(name).substr(0, lobby::kNameField - 1));
    slot.networkId = id;
    // A newcomer starts as not ready, which holds back CheckAllReady until its request to launch
    // arrives.
    slot.ready = 0;
    // Stays so when no colour is free; the player is admitted all the same.
    slot.colour = lobby::kNoColour;
    maze.players.playerCount = i + 1;
    ColourChoice& colours = process_.Colours();
    // The checked colour, the host's own, is passed over although it is still enabled.
    const int colour = colours.FirstFreeColour();
    if (colour != ColourChoice::kNoFreeColour) {
        slot.colour = static_cast<std::uint8_t>(colour);
        colours.DisableColour(slot.colour);
    }
    SendRoster();
}

void LobbyHost::PlayerLeft()
{
    const std::uint32_t id = lobby::SystemMessagePlayer(lobby::PacketBuffer());
    if (!lobby::SystemMessageIsAboutPlayer(lobby::PacketBuffer()) || id == net::kServerPlayerId)
        return;
    const std::uint32_t i = FindPlayerSlot(id);
    // An unknown player frees no slot, but the roster still goes out and the dialog still shows.
    if (i == 0)
        lobby::TraceUnknownSender("LobbyHost::PlayerLeft");
    else
        game::GameSession().RemovePlayerSlot(i);
    SendRoster();
    process_.ShowNetDialog(NetProcess::kPlayerLeftTitle, NetProcess::kPlayerLeftText, false);
}

void LobbyHost::TakeCharInfo()
{
    const std::uint32_t sender = game::TheGamePacket.GetSenderId();
    const auto info = lobby::ReadCharInfo(lobby::ReceivedMessage());
    // A message that cannot be read is dropped before any slot or colour changes.
    if (!info) {
        lobby::TraceIgnored("character");
        return;
    }
    const std::uint32_t i = FindPlayerSlot(sender);
    // No return here: an unknown sender still has its version checked, and with a good one the
    // roster is sent without a slot being written.
    if (i == 0)
        lobby::TraceUnknownSender("LobbyHost::TakeCharInfo");
    // An older program cannot play here: its player is put out, and the tournament goes on.
    if (info->version < lobby::kProtocolVersion) {
        PutOut(sender);
        return;
    }
    game::Maze& maze = game::GameSession();
    ColourChoice& colours = process_.Colours();
    std::uint8_t want = info->colour;
    // The sender's present colour is freed first, so that it can be handed back if the wanted one
    // is taken. Example: slots 0, 1 and 2 hold colours 0, 1 and 2, and slot 2 asks for 1. Colour 0
    // is checked and 1 disabled, so the first free colour is 2 and the sender keeps it.
    if (i != 0 && maze.players.slots[i].colour != lobby::kNoColour)
        colours.EnableColour(maze.players.slots[i].colour);
    for (std::uint32_t j = 0; j < maze.players.playerCount && j < game::Maze::kMaxSlots; ++j) {
        if (maze.players.slots[j].networkId != sender && maze.players.slots[j].colour == want) {
            const int free = colours.FirstFreeColour();
            want = free == ColourChoice::kNoFreeColour ? lobby::kNoColour : static_cast<std::uint8_t>(free);
        }
    }
    if (i != 0) {
        game::PlayerSlot& slot = maze.players.slots[i];
        slot.hero = info->hero;
        slot.colour = want;
        slot.SetName(info->name);
        slot.networkId = sender;
    }
    SendRoster();
}

void LobbyHost::SendRoster()
{
    const game::Maze& maze = game::GameSession();
    ColourChoice& colours = process_.Colours();
    // Starts from a clean board, so colours given up since the last roster become free without
    // being tracked one by one.
    colours.ResetColours();
    std::vector<lobby::RosterEntry> entries;
    for (std::uint32_t i = 0; i < maze.players.playerCount && i < lobby::kRosterEntries; ++i) {
        const game::PlayerSlot& slot = maze.players.slots[i];
        entries.push_back({ std::string(slot.GetName()), slot.colour, slot.hero, slot.ready != 0, slot.networkId });
        // Slot 0 is left out because its colour must still be enabled to be checked below.
        if (i >= 1 && slot.colour != lobby::kNoColour)
            colours.DisableColour(slot.colour);
    }
    if (maze.players.slots[0].colour != lobby::kNoColour)
        colours.SelectColour(maze.players.slots[0].colour, false);
    colours.ClearColourClick();
    // Overwrites the message just received.
    lobby::WriteRoster(lobby::PacketBuffer(), entries);
    lobby::SendToAll();
    lobby::TraceRoster();
}

void LobbyHost::TakeRequestToLaunch()
{
    if (!lobby::ReceivedWhole()) {
        lobby::TraceIgnored("request to launch");
        return;
    }
    const std::uint32_t i = FindPlayerSlot(game::TheGamePacket.GetSenderId());
    if (i == 0)
        lobby::TraceUnknownSender("LobbyHost::TakeRequestToLaunch");
    else
        game::GameSession().players.slots[i].ready = 1;
    // Once the run screen is pending the lobby is being left, so no further roster is sent.
    if (!(engine::PendingScreen && engine::PendingScreen->GetName() == game::screen::kRun))
        SendRoster();
}

void LobbyHost::CheckAllReady()
{
    const game::Maze& maze = game::GameSession();
    // The host alone never launches; at least one other player must have joined.
    if (maze.players.playerCount <= 1 || !lobby::LobbyIsCurrent())
        return;
    // Starts at 1, as the host's own slot needs no ready mark: with three players, slots 1 and 2
    // decide.
    for (std::uint32_t i = 1; i < maze.players.playerCount && i < game::Maze::kMaxSlots; ++i)
        if (!maze.players.slots[i].ready)
            return;
    lobby::WriteLaunch(lobby::PacketBuffer());
    lobby::SendToAll();
    // A screen change already under way is left alone, so the lobby does not launch on top of it.
    if (engine::PendingScreen == nullptr) {
        if (LobbyScreen* lobby = FindLobbyScreen())
            lobby->Launch();
    }
}

void LobbyHost::AnswerMazeListRequest()
{
    if (!lobby::ReceivedWhole()) {
        lobby::TraceIgnored("maze list request");
        return;
    }
    // Just the player who asked gets the list.
    SendMazeList(game::TheGamePacket.GetSenderId());
}

void LobbyHost::SendMazeList(std::uint32_t playerId)
{
    LobbyScreen* lobby = FindLobbyScreen();
    std::vector<lobby::MazeListEntry> mazes;
    // Without a lobby screen, or when it yields no list, nothing is sent and the packet buffer
    // stays as it was.
    if (!lobby || !lobby->WriteMazeList(mazes))
        return;
    lobby::WriteMazeList(lobby::PacketBuffer(), mazes);
    if (playerId == net::kAllPlayers)
        lobby::SendToAll();
    else
        game::TheGamePacket.SendTo(playerId, true);
}

} // namespace frontend
