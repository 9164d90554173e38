#pragma once

#include "game/net/MessageKinds.h"

#include <cstdint>
#include <span>

// What both halves of the tournament process (the host's and the joiner's) do with the message
// that the game packet holds: take it apart, check where it came from, say what was ignored, show
// a chat line; and the send to every player that both make.
namespace frontend::lobby {

// The game packet's buffer, where a message is built to be sent and a received one lies.
std::uint8_t* PacketBuffer();
// The received message, cut to its header's length and the buffer.
std::span<const std::uint8_t> ReceivedMessage();
// Whether the received message is of this kind.
bool ReceivedIs(game::MessageKind kind);
// Whether the received message has exactly its kind's length (the kinds that carry nothing more).
bool ReceivedWhole();
// Whether the received message came from the host: its player, as this machine knows it.
bool ReceivedFromHost();
// A system message about a player (at `message`): whether it is about a player, not a group, and
// the player's id.
bool SystemMessageIsAboutPlayer(const std::uint8_t* message);
std::uint32_t SystemMessagePlayer(const std::uint8_t* message);
// Whether the maze-options screen is the one shown.
bool LobbyIsCurrent();

// The message built in the packet sent, guaranteed, to every other player. A lobby message that
// cannot be sent stays in the game packet's error word and ends nothing.
void SendToAll();
// A chat line received shown on the lobby screen, when that screen is up.
void ShowChatLine();

// Diagnostics: a lobby message this machine read and did not act on.
void TraceIgnored(const char* what);
// A message from a player that has no slot here; nothing is done about it.
void TraceUnknownSender(const char* where);
// The table of players as this machine has it: name, colour, hero and readiness of each slot.
void TraceRoster();

} // namespace frontend::lobby
