/*
 * Converts between the bytes of a standard MIDI file and a MidiClip. Reading checks the header,
 * then turns the relative delta times of each track into absolute ticks and merges the tracks into
 * one list sorted by time. Channel messages are kept, while meta and system-exclusive events are
 * skipped, so tempo changes do not reach the clip. Writing goes the other way and produces a
 * single track. Damaged input yields no clip at all, never a partial one.
 */
#include "puzzle/music/MidiClip.h"

#include <algorithm>

namespace puzzle {

namespace {

// Reads big-endian numbers and variable-length quantities from a bounded span; every read past
// the end fails the reader instead of reading on.
class MidiReader {
public:
    explicit MidiReader(std::span<const std::uint8_t> bytes)
        : bytes_(bytes)
    {
    }

    // Failure is sticky: once a read fails, later ones return zero or an empty span, so a caller
    // can read several fields and check once. AtEnd can stay false after a failure, so loops must
    // test Ok as well.
    bool Ok() const { return ok_; }
    bool AtEnd() const { return pos_ >= bytes_.size(); }
    std::size_t Remaining() const { return ok_ ? bytes_.size() - pos_ : 0; }

    std::uint8_t Byte()
    {
        if (!ok_ || pos_ >= bytes_.size()) {
            ok_ = false;
            return 0;
        }
        return bytes_[pos_++];
    }
    // Meant for at most four bytes, since earlier ones would be shifted out. The bytes 0x01 0xE0
    // give 480.
    std::uint32_t BigEndian(int count)
    {
        std::uint32_t value = 0;
        for (int i = 0; i < count; ++i)
            value = (value << 8) | Byte();
        return value;
    }
    // At most four bytes, as the file format allows.
    std::uint32_t VariableLength()
    {
        std::uint32_t value = 0;
        // Each byte carries seven bits, and its top bit says that another follows: 0x83 0x60 gives
        // 3 * 128 + 96 = 480. A fourth byte that still announces another fails the reader.
        for (int i = 0; i < 4; ++i) {
            const std::uint8_t b = Byte();
            value = (value << 7) | (b & 0x7F);
            if ((b & 0x80) == 0)
                return value;
        }
        ok_ = false;
        return 0;
    }
    std::span<const std::uint8_t> Take(std::uint32_t count)
    {
        // Comparing with what remains, rather than adding count to the position, keeps a huge
        // length from overflowing the sum.
        if (!ok_ || count > Remaining()) {
            ok_ = false;
            return {};
        }
        const auto part = bytes_.subspan(pos_, count);
        pos_ += count;
        return part;
    }

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t pos_ = 0;
    bool ok_ = true;
};

// Times stay within what one delta of a written file can hold, so a clip read can always be
// written again and no sum of deltas can wrap.
constexpr std::uint32_t kLastTick = 0x0FFFFFFF;

// Program change (0xC0) and channel pressure (0xD0) carry one data byte, the other channel
// messages two.
int DataBytesOf(std::uint8_t status)
{
    const std::uint8_t kind = status & 0xF0;
    return kind == 0xC0 || kind == 0xD0 ? 1 : 2;
}

// Appends the track's channel messages to `clip`; false when the track is damaged.
bool ReadTrack(std::span<const std::uint8_t> track, MidiClip& clip)
{
    MidiReader reader(track);
    std::uint32_t tick = 0;
    std::uint8_t running = 0;
    while (!reader.AtEnd()) {
        tick += reader.VariableLength();
        std::uint8_t status = reader.Byte();
        // Checking at each event keeps the sum from wrapping: a tick within the limit plus one
        // delta of at most 28 bits still fits in 32.
        if (!reader.Ok() || tick > kLastTick)
            return false;
        if (status == 0xFF) {
            const std::uint8_t type = reader.Byte();
            // A length that runs past the track fails the reader here, and the next pass or the
            // final return reports it.
            reader.Take(reader.VariableLength());
            if (type == 0x2F) {
                // The clip lasts as long as its longest track. Bytes after the end-of-track event
                // are ignored.
                clip.lengthTicks = std::max(clip.lengthTicks, tick);
                return reader.Ok();
            }
            continue;
        }
        if (status == 0xF0 || status == 0xF7) {
            reader.Take(reader.VariableLength());
            // System-exclusive data cancels the running status, so the next channel message must
            // state its own.
            running = 0;
            continue;
        }
        MidiEvent event;
        event.tick = tick;
        // Running status: after 0x90 60 100, a delta followed by 64 100 is another 0x90 message,
        // and the byte just read is already its first data byte.
        if (status < 0x80) {
            if (running == 0)
                return false; // data byte with no status in force
            event.data1 = status;
            status = running;
        } else {
            if (status >= 0xF0)
                return false; // system common messages do not occur in files
            running = status;
            event.data1 = reader.Byte();
        }
        event.status = status;
        if (DataBytesOf(status) == 2)
            event.data2 = reader.Byte();
        if (!reader.Ok() || event.data1 > 0x7F || event.data2 > 0x7F)
            return false;
        clip.events.push_back(event);
    }
    // A track without an end-of-track event still ends at its last event.
    clip.lengthTicks = std::max(clip.lengthTicks, tick);
    // On failure the clip may already hold events from this track; ReadMidiClip then drops the
    // whole clip.
    return reader.Ok();
}

void PutBigEndian(std::vector<std::uint8_t>& out, std::uint32_t value, int count)
{
    for (int i = count - 1; i >= 0; --i)
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

void PutVariableLength(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    std::uint8_t groups[4];
    int count = 0;
    // Groups are collected lowest first and written highest first: 480 gives 0x60 and 3, written
    // as 0x83 0x60. Testing at the end lets zero still produce one byte.
    do {
        groups[count++] = value & 0x7F;
        value >>= 7;
    } while (value != 0 && count < 4);
    while (count > 1)
        out.push_back(static_cast<std::uint8_t>(groups[--count] | 0x80));
    out.push_back(groups[0]);
}

} // namespace

std::optional<MidiClip> ReadMidiClip(std::span<const std::uint8_t> bytes)
{
    MidiReader reader(bytes);
    if (reader.BigEndian(4) != 0x4D546864) // "MThd"
        return std::nullopt;
    const std::uint32_t headerLength = reader.BigEndian(4);
    if (!reader.Ok() || headerLength < 6)
        return std::nullopt;
    // A header longer than six bytes is accepted; taking its full length steps over the extra
    // fields to the first chunk.
    auto header = MidiReader(reader.Take(headerLength));
    const std::uint32_t format = header.BigEndian(2);
    const std::uint32_t trackCount = header.BigEndian(2);
    const std::uint32_t division = header.BigEndian(2);
    // Format 2 holds independent sequences that cannot be merged, and a set top bit in the
    // division means time-code units instead of ticks per beat.
    if (!reader.Ok() || !header.Ok() || format > 1 || division == 0 || (division & 0x8000) != 0)
        return std::nullopt;

    MidiClip clip;
    clip.ticksPerBeat = static_cast<std::uint16_t>(division);
    std::uint32_t tracksRead = 0;
    while (tracksRead < trackCount && !reader.AtEnd()) {
        const std::uint32_t id = reader.BigEndian(4);
        const auto body = reader.Take(reader.BigEndian(4));
        if (!reader.Ok())
            return std::nullopt;
        if (id != 0x4D54726B) // "MTrk"; other chunks are skipped as the format asks
            continue;
        if (!ReadTrack(body, clip))
            return std::nullopt;
        ++tracksRead;
    }
    if (tracksRead != trackCount)
        return std::nullopt;
    // The sort must be stable: events on the same tick keep their file order, so a program change
    // stays ahead of the note it precedes.
    std::stable_sort(
        clip.events.begin(), clip.events.end(), [](const MidiEvent& a, const MidiEvent& b) { return a.tick < b.tick; });
    return clip;
}

std::vector<std::uint8_t> WriteMidiClip(const MidiClip& clip)
{
    std::vector<std::uint8_t> track;
    std::uint32_t tick = 0;
    for (const MidiEvent& event : clip.events) {
        // Events must be in tick order, or this unsigned difference would wrap.
        PutVariableLength(track, event.tick - tick);
        tick = event.tick;
        track.push_back(event.status);
        track.push_back(event.data1);
        if (DataBytesOf(event.status) == 2)
            track.push_back(event.data2);
    }
    // A length shorter than the last event is raised to it, so the closing delta cannot go below
    // zero.
    PutVariableLength(track, std::max(clip.lengthTicks, tick) - tick);
    track.insert(track.end(), { 0xFF, 0x2F, 0x00 });

    std::vector<std::uint8_t> out = { 'M', 'T', 'h', 'd' };
    PutBigEndian(out, 6, 4);
    // Format 0, with one track. The track was built first because its byte count comes before its
    // data.
    PutBigEndian(out, 0, 2);
    PutBigEndian(out, 1, 2);
    PutBigEndian(out, clip.ticksPerBeat, 2);
    out.insert(out.end(), { 'M', 'T', 'r', 'k' });
    PutBigEndian(out, static_cast<std::uint32_t>(track.size()), 4);
    out.insert(out.end(), track.begin(), track.end());
    return out;
}

} // namespace puzzle
