// Feeds arbitrary bytes to the song-file reader; whatever it accepts must write back to a file
// that reads the same, and its song and motifs must schedule without fault.

#include "puzzle/music/MusicTimeline.h"
#include "puzzle/music/SongFile.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto file = puzzle::ReadSongFile(std::span(data, size));
    if (!file)
        return 0;
    const auto again = puzzle::ReadSongFile(puzzle::WriteSongFile(*file));
    if (!again || !(*again == *file))
        std::abort();

    puzzle::MusicTimeline timeline(file->microsPerBeat, 44100);
    timeline.SetSong(file->song, 200);
    if (file->style)
        for (const auto& motif : *file->style)
            timeline.AddMotif(motif.clip, timeline.NextBeat(1000));
    std::vector<puzzle::TimedEvent> events;
    for (std::uint64_t from = 0; from < 44100 * 4; from += 4410)
        timeline.Collect(from, from + 4410, events);
    return 0;
}
