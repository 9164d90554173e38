#pragma once

#include "puzzle/music/MidiClip.h"

#include <cstdint>

namespace puzzle {

// A General MIDI synthesiser rendering 16-bit stereo at a fixed rate.
class SoftSynth {
public:
    virtual ~SoftSynth() = default;
    virtual void Send(const MidiEvent& event) = 0;
    // Writes `frames` interleaved stereo frames of everything sounding.
    virtual void Render(std::int16_t* stereo, std::uint32_t frames) = 0;
    // Ends every note at once.
    virtual void Silence() = 0;
};

} // namespace puzzle
