#pragma once

#include <cstdint>

namespace game {

// One family of a hero's voice lines: the files "<Z|K><category><number>.wav" numbered first to
// last for each hero (Zorby's range, then Kluft's; an empty range, first 0, for a hero without
// the family), the one-shot bit it sets (kRepeats: none) and its chance in percent.
struct VoiceLine {
    const char* category;
    std::uint32_t zorbyFirst;
    std::uint32_t zorbyLast;
    std::uint32_t kluftFirst;
    std::uint32_t kluftLast;
    std::int32_t bit;
    std::uint32_t chance;
};

namespace voice {

inline constexpr std::int32_t kRepeats = -1;

// The bits of CharacterVoices::saidBits that lines set and the game clears.
inline constexpr std::uint32_t Bit(std::int32_t n)
{
    return n < 0 ? 0u : 1u << n;
}
inline constexpr std::uint32_t kIdleBits = Bit(1) | Bit(2);
inline constexpr std::uint32_t kPushBits = Bit(3) | Bit(4) | Bit(5);
inline constexpr std::uint32_t kFallBit = Bit(6);
inline constexpr std::uint32_t kOilBit = Bit(25);
inline constexpr std::uint32_t kGlueBit = Bit(26);

// The table of the lines, by occasion. The voice files are made by tools/sounds.
inline constexpr VoiceLine kTaunt { "tnt", 1, 31, 1, 21, kRepeats, 100 };
inline constexpr VoiceLine kIdleShort { "idl", 1, 10, 1, 10, 1, 50 };
inline constexpr VoiceLine kIdleLong { "idl", 11, 19, 11, 20, 2, 50 };
inline constexpr VoiceLine kPushStart { "psh", 1, 1, 5, 7, 3, 100 };
inline constexpr VoiceLine kPushMoves { "psh", 2, 4, 1, 3, 4, 100 };
inline constexpr VoiceLine kPushStuck { "psh", 5, 10, 5, 12, 5, 75 };
inline constexpr VoiceLine kFalling { "fal", 1, 2, 2, 4, 6, 100 };
inline constexpr VoiceLine kOuch { "ouc", 1, 10, 1, 2, 6, 100 };
inline constexpr VoiceLine kCheeseFromSameHero { "che", 1, 13, 1, 8, kRepeats, 100 };
inline constexpr VoiceLine kCheeseFromOtherHero { "che", 14, 26, 9, 16, kRepeats, 100 };
inline constexpr VoiceLine kCheeseFromFloor { "che", 2, 4, 6, 8, kRepeats, 100 };
inline constexpr VoiceLine kCheeseLost { "che", 27, 30, 17, 18, kRepeats, 50 };
inline constexpr VoiceLine kCheeseIdle { "che", 31, 34, 19, 21, kRepeats, 50 };
inline constexpr VoiceLine kGrab { "grb", 1, 11, 1, 4, kRepeats, 100 };
inline constexpr VoiceLine kPowerEnds { "pow", 4, 6, 7, 12, kRepeats, 100 };
inline constexpr VoiceLine kGrabBreaker { "brk", 1, 2, 1, 2, kRepeats, 100 };
inline constexpr VoiceLine kGrabBuilder { "bld", 1, 4, 1, 4, kRepeats, 100 };
inline constexpr VoiceLine kGrabCameraCurse { "cca", 1, 6, 1, 4, kRepeats, 100 };
inline constexpr VoiceLine kGrabSlippery { "oil", 1, 6, 1, 3, kRepeats, 100 };
inline constexpr VoiceLine kGrabSpeed { "spe", 1, 7, 1, 6, kRepeats, 100 };
inline constexpr VoiceLine kGrabSticky { "glu", 1, 7, 1, 8, kRepeats, 100 };
inline constexpr VoiceLine kGrabStrength { "str", 1, 6, 1, 8, kRepeats, 100 };
inline constexpr VoiceLine kGrabZap { "zap", 1, 6, 1, 2, kRepeats, 100 };
inline constexpr VoiceLine kGrabBomb { "bom", 1, 5, 1, 4, kRepeats, 100 };
inline constexpr VoiceLine kGrabGrenade { "gre", 1, 5, 1, 4, kRepeats, 100 };
inline constexpr VoiceLine kBreakStarts { "brk", 3, 7, 4, 7, 24, 25 };
inline constexpr VoiceLine kSlipperyUsed { "oil", 7, 12, 4, 9, 25, 25 };
// Zorby only.
inline constexpr VoiceLine kStickyUsed { "glu", 8, 11, 0, 0, 26, 25 };
inline constexpr VoiceLine kPortal { "por", 1, 9, 1, 4, 28, 25 };
inline constexpr VoiceLine kMazeWon { "ifw", 1, 5, 1, 3, 29, 50 };
inline constexpr VoiceLine kMazeLost { "ifl", 1, 7, 1, 4, 30, 50 };
inline constexpr VoiceLine kMazeTied { "tie", 1, 9, 1, 5, 31, 50 };

} // namespace voice
} // namespace game
