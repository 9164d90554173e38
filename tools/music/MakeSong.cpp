// make_song: writes the gem puzzle's music file, "Lumo.sgp": a four-bar looping song in C major
// at 120 beats a minute (electric piano chords, bass, flute tune, drums) and the four motifs of
// its style in the order the game plays them: drop, select, move, remove.
//
//   make_song <output file>

#include "puzzle/music/SongFile.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <initializer_list>

namespace {

constexpr std::uint16_t kTicksPerBeat = 480;
constexpr std::uint32_t kBeat = kTicksPerBeat;
constexpr std::uint32_t kBar = 4 * kBeat;
constexpr std::uint32_t kBars = 4;

void Note(puzzle::MidiClip& clip, int channel, int key, int velocity, std::uint32_t at, std::uint32_t length)
{
    clip.events.push_back({ at, static_cast<std::uint8_t>(0x90 | channel), static_cast<std::uint8_t>(key),
        static_cast<std::uint8_t>(velocity) });
    clip.events.push_back(
        { at + length, static_cast<std::uint8_t>(0x80 | channel), static_cast<std::uint8_t>(key), 0 });
}

void Program(puzzle::MidiClip& clip, int channel, int program)
{
    clip.events.push_back({ 0, static_cast<std::uint8_t>(0xC0 | channel), static_cast<std::uint8_t>(program), 0 });
}

void Sort(puzzle::MidiClip& clip)
{
    // Note-offs sort before note-ons at the same tick, so a repeated key is released first.
    std::stable_sort(clip.events.begin(), clip.events.end(), [](const auto& a, const auto& b) {
        if (a.tick != b.tick)
            return a.tick < b.tick;
        return (a.status & 0xF0) == 0x80 && (b.status & 0xF0) != 0x80;
    });
}

puzzle::MidiClip Song()
{
    puzzle::MidiClip clip;
    clip.ticksPerBeat = kTicksPerBeat;
    clip.lengthTicks = kBars * kBar;
    Program(clip, 0, 4); // electric piano
    Program(clip, 1, 33); // finger bass
    Program(clip, 2, 73); // flute
    // I - vi - IV - V
    const int chords[kBars][3] = { { 60, 64, 67 }, { 57, 60, 64 }, { 53, 57, 60 }, { 55, 59, 62 } };
    const int roots[kBars] = { 36, 33, 29, 31 };
    const int tune[kBars][8] = {
        { 76, 74, 72, 74, 76, 76, 76, 0 },
        { 74, 74, 74, 0, 76, 79, 79, 0 },
        { 76, 74, 72, 74, 76, 76, 76, 76 },
        { 74, 74, 76, 74, 72, 0, 0, 0 },
    };
    for (std::uint32_t bar = 0; bar < kBars; ++bar) {
        const std::uint32_t start = bar * kBar;
        for (int key : chords[bar])
            Note(clip, 0, key, 56, start, kBar - 20);
        for (std::uint32_t beat = 0; beat < 4; ++beat)
            Note(clip, 1, roots[bar] + (beat == 2 ? 7 : 0), 90, start + beat * kBeat, kBeat - 40);
        for (std::uint32_t eighth = 0; eighth < 8; ++eighth) {
            const std::uint32_t at = start + eighth * kBeat / 2;
            if (tune[bar][eighth] != 0)
                Note(clip, 2, tune[bar][eighth], 80, at, kBeat / 2 - 30);
            Note(clip, 9, 42, 50, at, 60); // closed hi-hat
        }
        for (std::uint32_t beat = 0; beat < 4; ++beat)
            Note(clip, 9, beat % 2 == 0 ? 36 : 38, 100, start + beat * kBeat, 60); // kick, snare
    }
    Sort(clip);
    return clip;
}

puzzle::MidiClip Motif(int channel, int program, std::initializer_list<int> keys, std::uint32_t step)
{
    puzzle::MidiClip clip;
    clip.ticksPerBeat = kTicksPerBeat;
    Program(clip, channel, program);
    std::uint32_t at = 0;
    for (int key : keys) {
        Note(clip, channel, key, 110, at, step + kBeat / 2);
        at += step;
    }
    clip.lengthTicks = at + kBeat / 2;
    Sort(clip);
    return clip;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_song <output file>\n");
        return 2;
    }
    puzzle::SongFile file;
    file.microsPerBeat = 500000;
    file.song = Song();
    file.style = std::vector<puzzle::NamedMotif> {
        { "Drop", Motif(3, 9, { 91, 88, 84, 79 }, kBeat / 4) }, // glockenspiel, falling
        { "Select", Motif(4, 8, { 84, 91 }, kBeat / 4) }, // celesta, a rising fifth
        { "Move", Motif(5, 13, { 72, 74, 76, 77, 79 }, kBeat / 8) }, // xylophone run
        { "Remove", Motif(6, 11, { 84, 88, 91, 96 }, kBeat / 6) }, // vibraphone sweep
    };
    const auto bytes = puzzle::WriteSongFile(file);
    std::ofstream out(argv[1], std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        std::fprintf(stderr, "make_song: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
