#pragma once

#include "game/maze/MazeMessageActions.h"

namespace game {

class Character;

// The maze messages' actions on the game world: the characters of the slots, the cell grid's
// tiles and walls, and the cheese.
class WorldMessageActions final : public MazeMessageActions {
public:
    void ApplyObjectState(SlotCharacter& character, bool decoy, GamePacket& packet) override;
    void ApplyPlayerState(SlotCharacter& character, bool decoy, const GamePacket& packet) override;
    void ApplyPlayerMotion(SlotCharacter& character, bool decoy, const GamePacket& packet) override;
    bool CellHasItem(std::uint32_t cell) const override;
    void PickUpItem(SlotCharacter& character, std::uint32_t cell) override;
    bool PushWall(std::uint32_t column, std::uint32_t row, std::uint8_t heading, bool remote) override;
    bool BuildWall(
        SlotCharacter& character, std::uint32_t column, std::uint32_t row, std::uint8_t heading, bool remote) override;
    bool BreakWall(
        SlotCharacter& character, std::uint32_t column, std::uint32_t row, std::uint8_t heading, bool remote) override;
    bool CanClaimCheese(const SlotCharacter& character) const override;
    void GiveCheese(SlotCharacter& character) override;
    void StopCarriedPowerUp(SlotCharacter& character) override;
    void LeaveSession(SlotCharacter& character) override;

private:
    // The character, or with `decoy` the decoy of its carried item; null when there is none.
    static Character* Target(SlotCharacter& character, bool decoy);
};

} // namespace game
