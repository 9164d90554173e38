#pragma once

#include "puzzle/music/MidiClip.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace puzzle {

// A named phrase of the song's style, played over the song on request.
struct NamedMotif {
    std::string name;
    MidiClip clip;

    bool operator==(const NamedMotif&) const = default;
};

// The music file "Lumo.sgp": a RIFF form of type "LSGP" holding
//   "tmpo"  the beat length in microseconds (32-bit little-endian),
//   "song"  the looping song as a Standard MIDI File,
//   "LIST" of type "styl"  the style: one "motf" chunk per motif, in order, each a zero-ended
//           name followed by the motif as a Standard MIDI File.
// Chunks of other identifiers are skipped; every chunk is padded to an even length.
struct SongFile {
    std::uint32_t microsPerBeat = 500000;
    MidiClip song;
    // Absent when the file has no style list.
    std::optional<std::vector<NamedMotif>> style;

    bool operator==(const SongFile&) const = default;
};

// The longest motif name kept, in characters.
inline constexpr std::size_t kMaxMotifName = 259;

// Nothing when the bytes are not a song file: not a "LSGP" form, a chunk running past its form,
// no tempo or song, a beat length of zero or over ten seconds, or a damaged clip.
std::optional<SongFile> ReadSongFile(std::span<const std::uint8_t> bytes);

std::vector<std::uint8_t> WriteSongFile(const SongFile& file);

} // namespace puzzle
