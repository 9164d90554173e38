#pragma once

#include "game/files/MazeBody.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace game {

class SlotCharacter;

// One player of the session.
struct PlayerSlot {
    // Who steers a slot.
    static constexpr std::uint8_t kLocalHuman = 0;
    static constexpr std::uint8_t kRemotePlayer = 4;
    static constexpr std::uint8_t kMaxController = maze_body::kMaxController;
    static constexpr std::size_t kNameField = 14;

    std::uint32_t score = 0; // tiles claimed in the slot's colour
    std::uint32_t cheeseTime = 0; // whole seconds holding the cheese
    std::uint32_t column = 0; // start cell
    std::uint32_t row = 0;
    std::uint8_t controller = kLocalHuman; // 0 local human, 1-3 and 5 computer, 4 remote
    std::uint8_t ready = 0;
    std::uint8_t hero = 0; // 0 Zorby, 1 Kluft
    std::uint8_t colour = 0; // 0-7
    std::uint32_t networkId = 0;
    std::array<char, kNameField> name {}; // at most 13 characters and the terminator
    SlotCharacter* character = nullptr;

    std::string_view GetName() const { return name.data(); }
    // Keeps at most 13 characters.
    void SetName(std::string_view text);
};

} // namespace game
