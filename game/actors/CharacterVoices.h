#pragma once

#include <cstdint>

namespace engine {
class SoundInstance;
} // namespace engine

namespace game {

struct VoiceLine;

// A hero's voice: the line it is saying, one at a time, and the bits of the lines it has said, so
// that a one-shot line is not said again until the game clears its bit.
class CharacterVoices {
public:
    // One line of the category, numbered first to last, unless muted, one of the one-shot bits of
    // `bits` is set or a line is still playing; `chance` in percent.
    void Play(const char* category, bool isKluft, std::uint32_t first, std::uint32_t last, std::uint32_t bits,
        std::uint32_t chance);
    // A line of the voice table for the hero.
    void Say(const VoiceLine& line, bool isKluft);
    // Clears the low 16 bits of the said lines.
    void ClearRecentLines() { saidBits &= 0xFFFF0000u; }

    // Held until it has finished, so that no second line starts over it.
    engine::SoundInstance* line = nullptr;
    std::uint32_t saidBits = 0xFFFFFFFFu;
    std::uint8_t muted = 0;
};

} // namespace game
