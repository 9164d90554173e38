/*
 * Turns the in-memory index into the bytes of an index file and back. Reading and writing walk the
 * same fields in the same order, so a change to one side needs the matching change on the other.
 * The reader moves forward through one cursor and tests its failure state after a group of reads,
 * before a count from that group is used. GOP entries are the one table whose words differ between
 * memory and file.
 */
#include "video/index/FrameIndexFormat.h"

#include "video/index/ByteCursor.h"
#include "video/index/ByteSink.h"

#include <bit>
#include <limits>
#include <string_view>

namespace video {
namespace {

constexpr std::uint32_t kStoredWord2Mask = 0x1FFFFFFF; // bits 29-31 live in memory only
constexpr std::size_t kPictureEntrySize = 5;
constexpr std::size_t kGopEntrySize = 4;

bool ReadSequence(ByteCursor& cursor, SequenceRecord& record)
{
    record.word1 = cursor.U32();
    record.word2 = cursor.U32();
    const std::uint32_t pictureCount = cursor.U32();
    record.endOffset = cursor.U32();
    // Dividing the bytes left keeps the test free of overflow, which multiplying a huge count by 5
    // would not. With 14 bytes left, 14 / 5 = 2, so a count of 3 is refused before the table
    // grows.
    if (cursor.Failed() || pictureCount > cursor.Remaining() / kPictureEntrySize)
        return false;
    for (std::uint32_t n = 0; n < pictureCount; ++n) {
        PictureEntry entry;
        entry.offset = cursor.U32();
        entry.flags = cursor.U8();
        record.pictures.push_back(entry);
    }
    const std::uint32_t gopCount = cursor.U32();
    // Read only to step past it: the writer stores the end offset a second time here, and the GOP
    // table follows directly.
    cursor.U32(); // the end offset again
    if (cursor.Failed() || gopCount > cursor.Remaining() / kGopEntrySize)
        return false;
    std::uint32_t previousStart = 0;
    for (std::uint32_t n = 0; n < gopCount; ++n) {
        // The file keeps the picture number in the low 24 bits and the distance byte on top;
        // memory has them the other way round. The file word 0x2000000C becomes 0x00000C20: start
        // 12, distance 0x20.
        const std::uint32_t entry = std::rotl(cursor.U32(), 8);
        // GOPs start in picture order and inside the table; the queries walk from these numbers.
        const std::uint32_t start = entry >> 8;
        // A start equal to the picture count passes: it is a GOP with no pictures recorded after
        // it. For 30 pictures the starts 0, 12, 30 are accepted, while 12, 9 or a 31 is refused.
        if (start < previousStart || start > pictureCount)
            return false;
        previousStart = start;
        record.gops.push_back(entry);
    }
    return !cursor.Failed();
}

} // namespace

IndexReadResult ReadFrameIndex(std::span<const std::uint8_t> bytes, FrameIndexData& data)
{
    // Old contents go first, so after a failure the caller finds only what was read before it,
    // including the complete sequences that precede a damaged one.
    data = FrameIndexData {};
    ByteCursor cursor(bytes);
    const std::uint32_t fixedSize = cursor.U32();
    if (cursor.Failed())
        return IndexReadResult::Short;
    if (fixedSize != kIndexFixedSize)
        return IndexReadResult::BadHeader;
    data.firstTimeCode.hours = cursor.U16();
    data.firstTimeCode.minutes = cursor.U16();
    data.firstTimeCode.seconds = cursor.U16();
    data.firstTimeCode.pictures = cursor.U16();
    data.flags = cursor.U32();
    const std::uint32_t valueCount = cursor.U32();
    if (cursor.Failed() || valueCount > cursor.Remaining() / 2)
        return IndexReadResult::Short;
    for (std::uint32_t n = 0; n < valueCount; ++n)
        data.values.push_back(cursor.U16());
    data.pictureCount = cursor.U32();
    const std::uint32_t sequenceCount = cursor.U32();
    const std::uint16_t nameLength = cursor.U16();
    const auto name = cursor.Bytes(nameLength);
    if (cursor.Failed())
        return IndexReadResult::Short;
    // Cut at the first NUL: the terminator is not trusted to be there.
    const std::string_view nameText(reinterpret_cast<const char*>(name.data()), name.size());
    data.movieName = std::string(nameText.substr(0, nameText.find('\0')));

    for (std::uint32_t n = 0; n < sequenceCount; ++n) {
        SequenceRecord record;
        // A stored record has no such mark of its own; bit 1 of the flags word sets it for all
        // sequences alike.
        record.unusable = (data.flags & 0x02) != 0;
        if (!ReadSequence(cursor, record))
            return IndexReadResult::Damaged; // what follows would be read out of step
        data.sequences.push_back(std::move(record));
    }
    return IndexReadResult::Ok;
}

std::vector<std::uint8_t> WriteFrameIndex(const FrameIndexData& data)
{
    ByteSink sink;
    sink.U32(kIndexFixedSize);
    sink.U16(data.firstTimeCode.hours);
    sink.U16(data.firstTimeCode.minutes);
    sink.U16(data.firstTimeCode.seconds);
    sink.U16(data.firstTimeCode.pictures);
    sink.U32(data.flags);
    sink.U32(static_cast<std::uint32_t>(data.values.size()));
    for (const std::uint16_t value : data.values)
        sink.U16(value);
    sink.U32(data.pictureCount);
    sink.U32(static_cast<std::uint32_t>(data.sequences.size()));
    // A name too long for the 16-bit length is left out rather than cut into another file's name.
    const bool nameFits = !data.movieName.empty() && data.movieName.size() < std::numeric_limits<std::uint16_t>::max();
    // The length counts the terminator: "a.mpg" is stored as 6. An omitted name is length 0 with
    // no terminator byte.
    sink.U16(nameFits ? static_cast<std::uint16_t>(data.movieName.size() + 1) : 0);
    if (nameFits) {
        sink.Text(data.movieName);
        sink.U8(0);
    }
    for (const SequenceRecord& record : data.sequences) {
        sink.U32(record.word1);
        // The bits above 28 are dropped here, so they do not survive a write and a read.
        sink.U32(record.word2 & kStoredWord2Mask);
        sink.U32(static_cast<std::uint32_t>(record.pictures.size()));
        sink.U32(record.endOffset);
        for (const PictureEntry& entry : record.pictures) {
            sink.U32(entry.offset);
            sink.U8(entry.flags);
        }
        sink.U32(static_cast<std::uint32_t>(record.gops.size()));
        sink.U32(record.endOffset);
        // Undoes the reader's rotation: 0x00000C20 goes out as 0x2000000C.
        for (const std::uint32_t entry : record.gops)
            sink.U32(std::rotr(entry, 8));
    }
    return sink.Bytes();
}

} // namespace video
