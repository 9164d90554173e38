#pragma once

#include <cstdint>
#include <string_view>

namespace game {

// What the session object needs of a slot's character while it loads, saves and sets up a maze.
// The hero characters of the game world implement it.
class SlotCharacter {
public:
    // Character flag bits that the session sets.
    static constexpr std::uint32_t kFlagKluft = 0x02;
    static constexpr std::uint32_t kFlagZorby = 0x04;

    virtual ~SlotCharacter() = default;

    virtual bool IsComputerPlayer() const = 0;
    virtual std::uint8_t GetCharacterCode() const = 0;
    // The code and the model file that goes with it (a hero's, game/actors/Heroes.h).
    virtual void SetCharacterCode(std::uint8_t code, const char* modelFile) = 0;
    virtual std::uint32_t GetColour() const = 0;
    virtual void SetColour(std::uint32_t colour) = 0;
    // The cell the character stands on.
    virtual std::uint32_t GetColumn() const = 0;
    virtual std::uint32_t GetRow() const = 0;
    // Stands on the cell's centre; false, leaving the character where it was, when another
    // character is in the way.
    virtual bool PlaceAtCell(std::uint32_t column, std::uint32_t row) = 0;
    virtual void SetName(std::string_view name) = 0;
    virtual void SetController(std::uint8_t controller) = 0;
    // The character's flags become its hero's alone: the Kluft flag for the second hero, the Zorby
    // flag otherwise. A character taken again for the next maze leaves behind what the last one
    // did to it (frozen, its camera cursed).
    virtual void SetHeroFlags(bool kluft) = 0;
    virtual void SetNetworkOwner(std::uint32_t id) = 0;
    virtual void SetSlotIndex(std::uint32_t slot) = 0;
    // Clears the low 16 bits of the voice-line mask.
    virtual void ClearRecentVoiceLines() = 0;
};

} // namespace game
