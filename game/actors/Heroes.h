#pragma once

#include <array>
#include <cstdint>

namespace game {

// The two heroes a player steers, indexed by a player slot's hero number (0 Zorby, 1 Kluft): the
// kind code their character objects carry, their model in the art folder and the word that names
// them in maze sources and default player names.
struct Hero {
    std::uint8_t code;
    const char* model;
    const char* word;
};

inline constexpr std::uint8_t kZorby = 0;
inline constexpr std::uint8_t kKluft = 1;

// The hero generator (tools/heroes) writes these models; the test game_tables checks it.
inline constexpr std::array<Hero, 2> kHeroes = { {
    { 80, "Zorby.x", "ZORBY" },
    { 81, "Kluft.x", "KLUFT" },
} };

// The hero of a slot's hero number: Kluft for 1, Zorby for every other number.
constexpr const Hero& HeroOf(std::uint8_t hero)
{
    return kHeroes[hero == kKluft ? kKluft : kZorby];
}

} // namespace game
