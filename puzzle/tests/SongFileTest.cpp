/*
 * Checks two layers of music data in memory: a MIDI clip, and a song file that holds a tempo, one
 * such clip and, if present, a style of named clips. Both are written and read back for equality.
 * They are then damaged in chosen places or cut at every length, and the reader has to answer with
 * nothing. The MIDI cases patch bytes at fixed offsets, so they depend on the layout the writer
 * produces.
 */
#include "puzzle/music/SongFile.h"

#include <gtest/gtest.h>

namespace puzzle {
namespace {

MidiClip TwoNotes()
{
    MidiClip clip;
    clip.ticksPerBeat = 96;
    clip.lengthTicks = 200100;
    // The gap of 199904 ticks before the last event needs a delta time of three bytes, and the
    // clip ends 100 ticks after that event. Program change carries one data byte, so its second
    // stays 0.
    clip.events = { { 0, 0xC0, 5, 0 }, { 0, 0x90, 60, 100 }, { 96, 0x80, 60, 0 }, { 200000, 0xE0, 0, 64 } };
    return clip;
}

TEST(MidiClipTest, WrittenClipReadsBackTheSame)
{
    const MidiClip clip = TwoNotes();
    const auto read = ReadMidiClip(WriteMidiClip(clip));
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, clip);
}

TEST(MidiClipTest, TracksOfAFormatOneFileAreMergedInTimeOrderWithRunningStatusAndMetaSkipped)
{
    const std::vector<std::uint8_t> bytes = {
        'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1, 0, 2, 0, 120, //
        'M', 'T', 'r', 'k', 0, 0, 0, 18, //
        0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20, // tempo: read past
        0x00, 0x90, 60, 90, // note on
        0x3C, 62, 90, // running status, 60 ticks later
        0x00, 0xFF, 0x2F, 0x00, // end of track at 60
        'M', 'T', 'r', 'k', 0, 0, 0, 8, //
        0x1E, 0xC1, 12, // program change at 30
        0x81, 0x00, 0xFF, 0x2F, 0x00, // end of track at 158
    };
    const auto clip = ReadMidiClip(bytes);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->ticksPerBeat, 120);
    // The later of the two track ends counts. The second track's last delta, 0x81 0x00, is 1 * 128
    // + 0, so it ends at 30 + 128 = 158, well after the first at 60.
    EXPECT_EQ(clip->lengthTicks, 158u);
    // The event at 30 comes from the second track and falls between two of the first.
    const std::vector<MidiEvent> expected = { { 0, 0x90, 60, 90 }, { 30, 0xC1, 12, 0 }, { 60, 0x90, 62, 90 } };
    EXPECT_EQ(clip->events, expected);
}

TEST(MidiClipTest, DamagedFilesAreRefused)
{
    const auto good = WriteMidiClip(TwoNotes());
    struct Case {
        const char* what;
        std::size_t at;
        std::uint8_t value;
    };
    // The header takes 14 bytes, with the format ending at byte 9 and the division at 12 and 13.
    // The track's length fills bytes 18 to 21 and its body starts at 22: a delta, the status at
    // 23, its data at 24. Each case changes one byte of a good file.
    const Case cases[] = {
        { "not a header", 0, 'X' },
        { "format 2", 9, 2 },
        { "SMPTE division", 12, 0xE7 },
        { "division zero", 13, 0 },
        { "track longer than the file", 19, 0xFF },
        { "system common status", 23, 0xF2 },
        { "data byte above 127", 24, 0x85 },
    };
    for (const Case& c : cases) {
        auto bytes = good;
        bytes[c.at] = c.value;
        EXPECT_FALSE(ReadMidiClip(bytes)) << c.what;
    }
    for (std::size_t cut = 0; cut < good.size(); ++cut)
        EXPECT_FALSE(ReadMidiClip(std::span(good).first(cut))) << "cut at " << cut;
}

TEST(MidiClipTest, DataByteWithNoStatusAndOverlongDeltaAreRefused)
{
    auto bytes = WriteMidiClip(MidiClip {});
    // Track body: delta 0, then a data byte where a status is needed.
    bytes.insert(bytes.begin() + 22, { 0x00, 0x40, 0x40 });
    // The low byte of the track length grows with the body. Otherwise the file would be refused
    // for its length and not for the missing status.
    bytes[21] += 3;
    EXPECT_FALSE(ReadMidiClip(bytes));

    auto longDelta = WriteMidiClip(MidiClip {});
    // A delta time in a MIDI file has at most four bytes. This one has five, followed by a note
    // that is valid in itself.
    longDelta.insert(longDelta.begin() + 22, { 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 0x90, 60, 1 });
    longDelta[21] += 8;
    EXPECT_FALSE(ReadMidiClip(longDelta));
}

SongFile Song()
{
    SongFile file;
    file.microsPerBeat = 400000;
    file.song = TwoNotes();
    // The second motif is empty, so a clip without events has to survive the round trip too.
    file.style = std::vector<NamedMotif> { { "Drop", TwoNotes() }, { "Select", MidiClip {} } };
    return file;
}

TEST(SongFileTest, WrittenFileReadsBackTheSame)
{
    // Without a style the field must come back unset, which is not the same as an empty list.
    for (bool withStyle : { true, false }) {
        SongFile file = Song();
        if (!withStyle)
            file.style.reset();
        const auto read = ReadSongFile(WriteSongFile(file));
        ASSERT_TRUE(read);
        EXPECT_EQ(*read, file);
    }
}

TEST(SongFileTest, DamagedFilesAreRefused)
{
    const auto good = WriteSongFile(Song());
    // Makes sure the intact file is accepted, so the refusals below come from the damage.
    ASSERT_TRUE(ReadSongFile(good));
    for (std::size_t cut = 0; cut < good.size(); ++cut)
        EXPECT_FALSE(ReadSongFile(std::span(good).first(cut))) << "cut at " << cut;

    SongFile noTempo = Song();
    // The writer puts the tempo down as given, and it is the reader that refuses it: here 0, below
    // a beat of just over ten seconds.
    noTempo.microsPerBeat = 0;
    EXPECT_FALSE(ReadSongFile(WriteSongFile(noTempo)));
    SongFile slow = Song();
    slow.microsPerBeat = 10'000'001;
    EXPECT_FALSE(ReadSongFile(WriteSongFile(slow)));

    auto wrongType = good;
    wrongType[8] = 'X';
    EXPECT_FALSE(ReadSongFile(wrongType));
}

TEST(SongFileTest, OverlongMotifNamesAreCut)
{
    SongFile file = Song();
    (*file.style)[0].name = std::string(400, 'n');
    // The long name has to be shortened without upsetting the data that follows it, or the read
    // would fail.
    const auto read = ReadSongFile(WriteSongFile(file));
    ASSERT_TRUE(read);
    EXPECT_EQ((*read->style)[0].name, std::string(kMaxMotifName, 'n'));
}

} // namespace
} // namespace puzzle
