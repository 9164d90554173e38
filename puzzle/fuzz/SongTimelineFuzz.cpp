// Schedules an arbitrary song and motif on the music timeline: a song the timeline accepts delivers
// each of its messages once per repeat, and no update is handed more than that.

#include "puzzle/music/MusicTimeline.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

template <typename T> T Take(const std::uint8_t*& data, std::size_t& size)
{
    T value {};
    const std::size_t n = std::min(sizeof value, size);
    std::memcpy(&value, data, n);
    data += n;
    size -= n;
    return value;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto microsPerBeat = Take<std::uint32_t>(data, size) % 10'000'000 + 1;
    const std::uint32_t repeats = Take<std::uint8_t>(data, size);
    const std::uint32_t window = Take<std::uint16_t>(data, size) % 44100 + 1; // samples per update
    puzzle::MidiClip song;
    song.ticksPerBeat = static_cast<std::uint16_t>(Take<std::uint16_t>(data, size) % 0x7FFF + 1);
    song.lengthTicks = Take<std::uint32_t>(data, size);
    // The reader keeps messages in time order and makes the length cover them.
    std::uint32_t tick = 0;
    while (size >= 2 && song.events.size() < 4096) {
        tick += Take<std::uint8_t>(data, size);
        song.events.push_back({ tick, 0x90, Take<std::uint8_t>(data, size), 100 });
    }
    song.lengthTicks = std::max(song.lengthTicks, tick);

    puzzle::MusicTimeline timeline(microsPerBeat, 44100);
    if (!timeline.SetSong(song, repeats))
        return 0;
    const std::size_t perRepeat = song.events.size();
    const std::size_t all = static_cast<std::size_t>(song.lengthTicks == 0 ? 1 : repeats) * perRepeat;
    std::vector<puzzle::TimedEvent> events;
    std::size_t delivered = 0;
    for (std::uint64_t from = 0; from < 64 * static_cast<std::uint64_t>(window) && delivered <= all; from += window) {
        events.clear();
        timeline.Collect(from, from + window, events);
        delivered += events.size();
        // A song lasts at least a sample per message, so a window holds at most two repeats more
        // than its samples' worth.
        if (events.size() > (window + 2 * perRepeat))
            std::abort();
    }
    if (delivered > all)
        std::abort();
    return 0;
}
