#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace puzzle {

// One channel message of a clip: status byte (0x80-0xEF) and its one or two data bytes, at a time
// in ticks from the start of the clip.
struct MidiEvent {
    std::uint32_t tick = 0;
    std::uint8_t status = 0;
    std::uint8_t data1 = 0;
    std::uint8_t data2 = 0;

    bool operator==(const MidiEvent&) const = default;
};

// A piece of music as the channel messages of a Standard MIDI File, merged from all its tracks
// and sorted by time. Meta events and system-exclusive messages are read past and not kept: the
// tempo is the song file's own.
struct MidiClip {
    std::uint16_t ticksPerBeat = 480;
    // The clip's length in ticks: the latest end-of-track time, so a clip can end in a rest.
    std::uint32_t lengthTicks = 0;
    std::vector<MidiEvent> events;

    bool operator==(const MidiClip&) const = default;
};

// Reads a Standard MIDI File (format 0 or 1, ticks per quarter note); nothing when the bytes are
// not one, a chunk runs past the end, or the division is in SMPTE frames or zero.
std::optional<MidiClip> ReadMidiClip(std::span<const std::uint8_t> bytes);

// Writes the clip as a format 0 Standard MIDI File with one track; events must be sorted by tick.
std::vector<std::uint8_t> WriteMidiClip(const MidiClip& clip);

} // namespace puzzle
