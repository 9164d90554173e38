/*
 * Converts a song between its RIFF bytes and a SongFile. Reading and writing both rest on one
 * chunk layout: a four-byte identifier, a length, the body and a padding byte after an odd length.
 * The reader walks the form's chunks and uses the same walker again for the motifs inside the
 * style list, so bounds are checked in one place. The writer works from the inside out, because a
 * chunk's length is known only when its body is complete.
 */
#include "puzzle/music/SongFile.h"

#include "platform/bytes/LittleEndian.h"

#include <algorithm>
#include <cstring>

namespace puzzle {

namespace {

// Ten million microseconds is 6 beats a minute; exactly that is still accepted.
constexpr std::uint32_t kLongestBeat = 10'000'000;

// The caller makes sure that four bytes exist at the offset; the same holds for IsId.
std::uint32_t LittleEndian32(std::span<const std::uint8_t> bytes, std::size_t at)
{
    return platform::LoadLE32(bytes.data() + at);
}

bool IsId(std::span<const std::uint8_t> bytes, std::size_t at, const char* id)
{
    return std::memcmp(bytes.data() + at, id, 4) == 0;
}

// Calls visit(id offset, body) for each chunk of `area`; false when a chunk runs past it.
template <typename Visit> bool ForEachChunk(std::span<const std::uint8_t> area, Visit visit)
{
    std::size_t pos = 0;
    while (pos < area.size()) {
        // One to seven leftover bytes cannot hold a chunk header and fail the whole area, while an
        // empty area succeeds.
        if (area.size() - pos < 8)
            return false;
        const std::uint32_t length = LittleEndian32(area, pos + 4);
        // Subtracting from the size, rather than adding to the position, keeps a huge length from
        // wrapping past the check.
        if (length > area.size() - pos - 8)
            return false;
        if (!visit(pos, area.subspan(pos + 8, length)))
            return false;
        // A length of 5 moves on by 14 bytes. If the last chunk lacks its padding byte, the
        // position ends one past the area, which simply ends the loop.
        pos += 8 + static_cast<std::size_t>(length) + (length & 1);
    }
    return true;
}

// Returns the motifs read so far even on failure, so the caller must look at ok.
std::optional<std::vector<NamedMotif>> ReadStyle(std::span<const std::uint8_t> list, bool& ok)
{
    std::vector<NamedMotif> motifs;
    ok = ForEachChunk(list, [&](std::size_t at, std::span<const std::uint8_t> body) {
        if (!IsId(list, at, "motf"))
            return true;
        const auto end = std::find(body.begin(), body.end(), std::uint8_t { 0 });
        if (end == body.end())
            return false;
        const auto nameLength = static_cast<std::size_t>(end - body.begin());
        auto clip = ReadMidiClip(body.subspan(nameLength + 1));
        if (!clip)
            return false;
        NamedMotif motif;
        // Only the kept name is cut. The clip was located by the full length, so after a
        // 300-character name it still starts at byte 301.
        motif.name.assign(
            body.begin(), body.begin() + static_cast<std::ptrdiff_t>(std::min(nameLength, kMaxMotifName)));
        motif.clip = std::move(*clip);
        motifs.push_back(std::move(motif));
        return true;
    });
    return motifs;
}

// Lowest byte first: 500000 is written as 20 A1 07 00 in hexadecimal.
void PutLittleEndian32(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

void PutChunk(std::vector<std::uint8_t>& out, const char* id, const std::vector<std::uint8_t>& body)
{
    out.insert(out.end(), id, id + 4);
    // The length leaves out the padding byte, as the walker expects.
    PutLittleEndian32(out, static_cast<std::uint32_t>(body.size()));
    out.insert(out.end(), body.begin(), body.end());
    if (body.size() & 1)
        out.push_back(0);
}

} // namespace

std::optional<SongFile> ReadSongFile(std::span<const std::uint8_t> bytes)
{
    if (bytes.size() < 12 || !IsId(bytes, 0, "RIFF") || !IsId(bytes, 8, "LSGP"))
        return std::nullopt;
    const std::uint32_t formLength = LittleEndian32(bytes, 4);
    // The form length counts from the type at byte 8, so it includes those four bytes. Data after
    // the form is ignored.
    if (formLength < 4 || formLength > bytes.size() - 8)
        return std::nullopt;

    SongFile file;
    bool haveTempo = false;
    bool haveSong = false;
    const auto form = bytes.subspan(12, formLength - 4);
    // When a chunk is repeated, the last one wins.
    const bool ok = ForEachChunk(form, [&](std::size_t at, std::span<const std::uint8_t> body) {
        if (IsId(form, at, "tmpo")) {
            if (body.size() < 4)
                return false;
            file.microsPerBeat = LittleEndian32(body, 0);
            haveTempo = true;
        } else if (IsId(form, at, "song")) {
            auto clip = ReadMidiClip(body);
            if (!clip)
                return false;
            file.song = std::move(*clip);
            haveSong = true;
        } else if (IsId(form, at, "LIST") && body.size() >= 4 && IsId(body, 0, "styl")) {
            bool styleOk = true;
            file.style = ReadStyle(body.subspan(4), styleOk);
            return styleOk;
        }
        return true;
    });
    // A beat of zero would make the timeline's beat search divide by zero.
    if (!ok || !haveTempo || !haveSong || file.microsPerBeat == 0 || file.microsPerBeat > kLongestBeat)
        return std::nullopt;
    return file;
}

std::vector<std::uint8_t> WriteSongFile(const SongFile& file)
{
    std::vector<std::uint8_t> form = { 'L', 'S', 'G', 'P' };
    std::vector<std::uint8_t> tempo;
    PutLittleEndian32(tempo, file.microsPerBeat);
    PutChunk(form, "tmpo", tempo);
    PutChunk(form, "song", WriteMidiClip(file.song));
    // An empty style still writes a list holding only its type, so it reads back as empty rather
    // than absent.
    if (file.style) {
        std::vector<std::uint8_t> list = { 's', 't', 'y', 'l' };
        for (const NamedMotif& motif : *file.style) {
            std::vector<std::uint8_t> body(motif.name.begin(), motif.name.end());
            body.push_back(0);
            const auto clip = WriteMidiClip(motif.clip);
            body.insert(body.end(), clip.begin(), clip.end());
            PutChunk(list, "motf", body);
        }
        PutChunk(form, "LIST", list);
    }
    std::vector<std::uint8_t> out;
    PutChunk(out, "RIFF", form);
    return out;
}

} // namespace puzzle
