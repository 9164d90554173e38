#pragma once

#include "tools/sounds/Synth.h"

#include <array>
#include <cstdint>

namespace tools::sounds {

// A short looping tune: bass, arpeggio, a melody and drums over a four-chord progression. Every
// note ends inside its own step, so the last sample leads straight back into the first.
struct Song {
    int bpm = 120;
    int rootMidi = 60; // the key's tonic
    bool minor = false;
    std::array<int, 4> chords = { 0, 5, 3, 4 }; // scale degrees, one a bar
    int bars = 4;
    Shape lead = Shape::Square;
    Shape arp = Shape::Triangle;
    bool drums = true;
    std::uint32_t seed = 1;
};

// The frames of one pass: bars × 16 steps, each a whole number of frames.
std::size_t SongFrames(const Song& song);
Wave Compose(const Song& song);

} // namespace tools::sounds
