#pragma once

#include <cstdint>

namespace game {

class GamePacket;
class SlotCharacter;

// What the maze's messages do to the level's actors and walls. The session object reaches the
// characters, the walls and the cheese only through this interface; the game world implements it.
// Every cell, slot and colour handed in has been checked against the maze already.
class MazeMessageActions {
public:
    virtual ~MazeMessageActions() = default;

    // The object-state, player-state and player-motion messages in the packet, applied to the
    // character, or, with `decoy`, to the decoy of the spool it carries (nothing when it has none).
    virtual void ApplyObjectState(SlotCharacter& character, bool decoy, GamePacket& packet) = 0;
    virtual void ApplyPlayerState(SlotCharacter& character, bool decoy, const GamePacket& packet) = 0;
    virtual void ApplyPlayerMotion(SlotCharacter& character, bool decoy, const GamePacket& packet) = 0;

    // Whether a power-up lies on the cell's tile, and the character taking it.
    virtual bool CellHasItem(std::uint32_t cell) const = 0;
    virtual void PickUpItem(SlotCharacter& character, std::uint32_t cell) = 0;

    // The wall changes of a push, build or break from the cell (column, row) toward the heading.
    // With `remote` false this machine decides (the host) and the answer says whether the change
    // was made; with `remote` true the host's decision is applied. Build and break first stand the
    // character on the cell.
    virtual bool PushWall(std::uint32_t column, std::uint32_t row, std::uint8_t heading, bool remote) = 0;
    virtual bool BuildWall(
        SlotCharacter& character, std::uint32_t column, std::uint32_t row, std::uint8_t heading, bool remote)
        = 0;
    virtual bool BreakWall(
        SlotCharacter& character, std::uint32_t column, std::uint32_t row, std::uint8_t heading, bool remote)
        = 0;

    // Whether the character can take the cheese now: the maze has one, it does not hold it, and it
    // stands next to the cheese or to its holder.
    virtual bool CanClaimCheese(const SlotCharacter& character) const = 0;
    // The character holds the cheese from now on (its holding time starts now).
    virtual void GiveCheese(SlotCharacter& character) = 0;

    // The character's carried power-up, when it has one, stops.
    virtual void StopCarriedPowerUp(SlotCharacter& character) = 0;
    // The character's player left the session: it stops and stays out of play.
    virtual void LeaveSession(SlotCharacter& character) = 0;
};

} // namespace game
