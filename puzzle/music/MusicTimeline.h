#pragma once

#include "puzzle/music/MidiClip.h"

#include <cstdint>
#include <vector>

namespace puzzle {

// A channel message placed at a sample position of the music's output.
struct TimedEvent {
    std::uint64_t sample = 0;
    MidiEvent event;
};

// When each message of the playing song and motifs is due, counted in output samples from the
// start of the music. The song repeats a set number of times from sample 0; the beat grid starts
// there and runs on after the song has ended, so motifs keep their beat.
class MusicTimeline {
public:
    MusicTimeline(std::uint32_t microsPerBeat, std::uint32_t sampleRate);

    // The song plays `repeats` times in a row from sample 0. A song that lasts fewer samples than
    // it holds messages (so also one shorter than one sample) is refused: false, and no song.
    bool SetSong(MidiClip song, std::uint32_t repeats);
    // The first beat at or after `sample`.
    std::uint64_t NextBeat(std::uint64_t sample) const;
    // The motif plays from `startSample` over whatever else plays.
    void AddMotif(MidiClip motif, std::uint64_t startSample);

    // Appends the messages due in [from, to) in time order, and forgets motifs that have ended.
    void Collect(std::uint64_t from, std::uint64_t to, std::vector<TimedEvent>& out);

    // The sample after the last repeat of the song.
    std::uint64_t SongEnd() const { return SongRepeatStart(repeats_); }

private:
    struct Placed {
        MidiClip clip;
        std::uint64_t start = 0;
    };

    std::uint64_t TicksToSamples(std::uint64_t ticks, std::uint16_t ticksPerBeat) const;
    std::uint64_t SongRepeatStart(std::uint64_t repeat) const;
    void CollectClip(const MidiClip& clip, std::uint64_t start, std::uint64_t from, std::uint64_t to,
        std::vector<TimedEvent>& out) const;

    std::uint32_t microsPerBeat_;
    std::uint32_t sampleRate_;
    MidiClip song_;
    std::uint32_t repeats_ = 0;
    std::vector<Placed> motifs_;
};

} // namespace puzzle
