#pragma once

#include "game/modes/DrivenPlayer.h"
#include "platform/random/SeededRandom.h"

#include <cstdint>
#include <memory>

namespace game {

// A seeded driver that wanders the maze: on entering a cell it runs on along one of the open
// sides, chosen at random and turning back only at a dead end; it jumps onto a tile that holds a
// power-up while it carries nothing, and now and then uses what it carries.
class Wanderer : public PlayerDriver {
public:
    // A wanderer that made no headway for this many steering calls picks another side.
    static constexpr std::uint32_t kStuckCalls = 34;
    // One in this many steering calls uses the carried item.
    static constexpr int kUseOneIn = 40;

    explicit Wanderer(std::uint32_t seed);

    bool Steer(const Character& character, engine::InputAI& buttons, std::uint8_t& heading) override;

private:
    // One of the open axis directions (0, 2, 4, 6) of the character's cell, not the way back
    // unless nothing else is open; false when every side is closed.
    bool ChooseDirection(const Character& character);

    platform::SeededRandom random_;
    std::uint32_t direction_ = 0;
    std::uint32_t cell_ = ~0u;
    std::uint32_t callsInCell_ = 0;
    bool moving_ = false;
};

// A program-driven player steered by a wanderer of that seed.
std::unique_ptr<Character> MakeWanderingPlayer(std::uint32_t seed);

} // namespace game
