#pragma once

#include <cstdint>

namespace game {

// The kinds of every message the game sends, in the lobby and during a maze run: the type byte of
// a message's header. No other kinds are sent; a received message of any other kind is ignored.
// To add a kind: give it its number here and its body beside the code that writes it; the lobby's
// and the run's handlers switch on these names only.
enum class MessageKind : std::uint8_t {
    // Lobby.
    CharInfo = 2,
    Roster = 4,
    MazeListRequest = 5,
    MazeList = 6,
    RequestToLaunch = 7,
    Launch = 8,
    Chat = 9,
    // Maze run.
    ObjectState = 10,
    TileClaim = 11,
    CellItemRequest = 12,
    CellItemGranted = 13,
    CellItemRefused = 14,
    PlayerState = 15,
    PlayerMotion = 16,
    Push = 17,
    BuildWall = 18,
    BreakWall = 19,
    CheeseClaim = 20,
    CheeseGranted = 21,
    Pause = 22,
    PowerUpStopped = 23,
    TimeSync = 24,
};

} // namespace game
