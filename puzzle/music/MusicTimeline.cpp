#include "puzzle/music/MusicTimeline.h"

#include <algorithm>

namespace puzzle {

MusicTimeline::MusicTimeline(std::uint32_t microsPerBeat, std::uint32_t sampleRate)
    : microsPerBeat_(microsPerBeat)
    , sampleRate_(sampleRate)
{
}

bool MusicTimeline::SetSong(MidiClip song, std::uint32_t repeats)
{
    // Each repeat delivers all of the song's messages within its length, so a song denser than a
    // message per sample would make every update deliver them over and over, without limit.
    if (song.lengthTicks > 0
        && TicksToSamples(song.lengthTicks, song.ticksPerBeat) < std::max<std::size_t>(song.events.size(), 1)) {
        song_ = {};
        repeats_ = 0;
        return false;
    }
    song_ = std::move(song);
    // A song of no length cannot repeat: it plays once.
    repeats_ = song_.lengthTicks == 0 ? std::min<std::uint32_t>(repeats, 1) : repeats;
    return true;
}

std::uint64_t MusicTimeline::TicksToSamples(std::uint64_t ticks, std::uint16_t ticksPerBeat) const
{
    // Whole-number arithmetic in 128 bits, so that repeats never drift and long runs never wrap.
    const unsigned __int128 micros = static_cast<unsigned __int128>(ticks) * microsPerBeat_;
    return static_cast<std::uint64_t>(
        micros * sampleRate_ / (static_cast<unsigned __int128>(ticksPerBeat) * 1'000'000));
}

std::uint64_t MusicTimeline::SongRepeatStart(std::uint64_t repeat) const
{
    return TicksToSamples(repeat * song_.lengthTicks, song_.ticksPerBeat);
}

std::uint64_t MusicTimeline::NextBeat(std::uint64_t sample) const
{
    const unsigned __int128 beatNumerator = static_cast<unsigned __int128>(microsPerBeat_) * sampleRate_;
    // Beat b starts at floor(b * micros * rate / 1e6): find the first such sample >= `sample`.
    std::uint64_t beat = static_cast<std::uint64_t>(static_cast<unsigned __int128>(sample) * 1'000'000 / beatNumerator);
    while (static_cast<std::uint64_t>(beat * beatNumerator / 1'000'000) < sample)
        ++beat;
    return static_cast<std::uint64_t>(beat * beatNumerator / 1'000'000);
}

void MusicTimeline::AddMotif(MidiClip motif, std::uint64_t startSample)
{
    motifs_.push_back({ std::move(motif), startSample });
}

void MusicTimeline::CollectClip(
    const MidiClip& clip, std::uint64_t start, std::uint64_t from, std::uint64_t to, std::vector<TimedEvent>& out) const
{
    for (const MidiEvent& event : clip.events) {
        const std::uint64_t at = start + TicksToSamples(event.tick, clip.ticksPerBeat);
        if (at >= to)
            break;
        if (at >= from)
            out.push_back({ at, event });
    }
}

void MusicTimeline::Collect(std::uint64_t from, std::uint64_t to, std::vector<TimedEvent>& out)
{
    const std::size_t first = out.size();
    // The repeats that can hold messages in [from, to): the one before the repeat holding `from`
    // (its last messages may fall exactly on the next repeat's start), and those after it.
    std::uint64_t repeat = 0;
    const std::uint64_t length = SongRepeatStart(1);
    if (length > 0) {
        repeat = from / length;
        while (repeat > 0 && SongRepeatStart(repeat) > from)
            --repeat;
        repeat = repeat > 0 ? repeat - 1 : 0;
    }
    for (; repeat < repeats_ && SongRepeatStart(repeat) < to; ++repeat)
        CollectClip(song_, SongRepeatStart(repeat), from, to, out);
    for (const Placed& motif : motifs_)
        CollectClip(motif.clip, motif.start, from, to, out);
    // A clip's messages never lie past its length (the reader makes the length cover them).
    std::erase_if(motifs_, [&](const Placed& motif) {
        const std::uint32_t lastTick = motif.clip.events.empty() ? 0 : motif.clip.events.back().tick;
        return motif.start + TicksToSamples(std::max(motif.clip.lengthTicks, lastTick), motif.clip.ticksPerBeat) < to;
    });
    std::stable_sort(out.begin() + static_cast<std::ptrdiff_t>(first), out.end(),
        [](const TimedEvent& a, const TimedEvent& b) { return a.sample < b.sample; });
}

} // namespace puzzle
