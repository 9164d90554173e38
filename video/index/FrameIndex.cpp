/*
 * Keeps a movie's pictures in display order with each sequence's GOP starts, and works out which
 * bytes to read for a picture. Load and LoadFromAggregate hand raw bytes to ReadBytes, while
 * BeginBuild empties the table for the hooks to fill in stream order. The hooks share the held
 * picture, heldValue_ and the boundary flags, which CloseGop settles at a GOP's end. Queries turn
 * a number into a cursor through GetPicture, and PlanRead combines the others. Cursors point into
 * data_, so loading, clearing or adding a sequence makes them invalid.
 */
#include "video/index/FrameIndex.h"

#include "platform/fs/FileHandle.h"
#include "platform/msgbox/MessageBox.h"
#include "video/api/Status.h"
#include "video/bitstream/PictureRate.h"
#include "video/index/FrameIndexFormat.h"
#include "video/index/IndexFileName.h"

#include <algorithm>
#include <cstdio>

namespace video {
namespace {

using platform::fs::FileHandle;

constexpr const char* kWriteErrorText = "I/O error writing %s; removing...";
constexpr const char* kWriteErrorCaption = "MPEG INDEX ERROR!!!";
constexpr const char* kTemporarySuffix = ".tmp";
// With these flags the first sequence header is accepted, and a GOP start met before it closes
// nothing.
constexpr std::uint32_t kConstructed = FrameIndex::kExpectSequence | FrameIndex::kAtBoundary;
// An index of the largest movie that is indexed (2047 MB) stays far below this.
constexpr std::int64_t kMaxIndexFileSize = 256 * 1024 * 1024;

bool IsAnchor(std::uint8_t flags)
{
    const std::uint8_t type = flags & kPictureTypeMask;
    return type == kPictureI || type == kPictureP;
}

// With 10 pictures, -1 becomes 9, while -11 becomes -1 and is left for the caller's range check to
// reject.
std::int32_t Resolve(std::int32_t n, std::size_t count)
{
    return n < 0 ? n + static_cast<std::int32_t>(count) : n;
}

// Needs n below the picture count. The cursor borrows the sequence and copies the offset and
// flags.
PictureCursor CursorOf(const SequenceRecord& sequence, std::size_t n)
{
    return { static_cast<std::int32_t>(n), &sequence, sequence.pictures[n].offset, sequence.pictures[n].flags };
}

// The stamp and size of a file, the way _stat gives them.
bool StatFile(const std::string& path, std::uint32_t& stamp, std::int64_t& size)
{
    FileHandle file;
    return file.Open(path, FileHandle::kGenericRead, FileHandle::Disposition::OpenExisting) == 0
        && file.LastWriteTime(stamp) == 0 && file.Size(size) == 0;
}

bool WriteAll(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    FileHandle file;
    if (file.Open(path, FileHandle::kGenericWrite, FileHandle::Disposition::CreateAlways) != 0)
        return false;
    std::size_t transferred = 0;
    // A short write counts as a failure even when the call itself succeeds. Close stands first in
    // the return so that it runs in either case.
    const bool written = file.Write(bytes.data(), bytes.size(), transferred) == 0 && transferred == bytes.size();
    return file.Close() == 0 && written;
}

} // namespace

FrameIndex::FrameIndex(platform::MessageBox* messageBox)
    : messageBox_(messageBox)
{
    data_.flags = kConstructed;
}

// The message box must outlive the index, since the write here may still show an error through it.
FrameIndex::~FrameIndex()
{
    if (changed_)
        static_cast<void>(Write()); // a failure has already been shown and the file removed
    AggFileTerm(aggregate_);
}

std::int32_t FrameIndex::Load(const std::string& moviePath)
{
    // Stored before any check, so ReadBytes can fall back on it when the index file carries no
    // name.
    data_.movieName = moviePath;
    const std::string indexName = IndexFileName(moviePath);
    if (indexName.empty())
        return status::kFileError;
    std::uint32_t movieStamp = 0;
    std::uint32_t indexStamp = 0;
    std::int64_t movieSize = 0;
    std::int64_t indexSize = 0;
    if (!StatFile(moviePath, movieStamp, movieSize) || !StatFile(indexName, indexStamp, indexSize))
        return status::kFileError;
    // Equal stamps pass: an index stamped 500 serves a movie stamped 500, but not one stamped 501.
    // A file shorter than the fixed part cannot be an index.
    if (movieStamp > indexStamp || indexSize < static_cast<std::int64_t>(kIndexFixedSize))
        return status::kNoFrameIndex;
    if (indexSize > kMaxIndexFileSize)
        return status::kFileError;
    FileHandle file;
    if (file.Open(indexName, FileHandle::kGenericRead, FileHandle::Disposition::OpenExisting) != 0)
        return status::kFileError;
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(indexSize));
    std::size_t transferred = 0;
    if (file.Read(bytes.data(), bytes.size(), transferred) != 0)
        return status::kFileError;
    // Cut to what was really read, so that the parser sees a short file instead of trailing zeros.
    bytes.resize(transferred);
    return ReadBytes(bytes);
}

// Parses into a local first, so a bad header or a short file leaves the old records in place. A
// damaged record still gives kSuccess, so callers must look at kPresent to know whether the index
// can be used.
std::int32_t FrameIndex::ReadBytes(const std::vector<std::uint8_t>& bytes)
{
    FrameIndexData read;
    const IndexReadResult result = ReadFrameIndex(bytes, read);
    current_ = 0;
    if (result == IndexReadResult::BadHeader)
        return status::kNoFrameIndex;
    if (result == IndexReadResult::Short) {
        data_.flags &= ~kPresent;
        return status::kFileError;
    }
    // Kept aside because the move replaces the name too. A name stored in the index wins over it.
    const std::string movieName = data_.movieName;
    data_ = std::move(read);
    if (data_.movieName.empty())
        data_.movieName = movieName;
    // A damaged record leaves the index absent, so that it is built afresh.
    if (result == IndexReadResult::Ok)
        data_.flags |= kPresent;
    else
        data_.flags &= ~kPresent;
    return status::kSuccess;
}

std::int32_t FrameIndex::InitFromAggregate(const std::string& name, const std::string& aggregatePath)
{
    // Releases an earlier binding first, so the index can be bound again without losing that
    // archive.
    AggFileTerm(aggregate_);
    data_.movieName = name;
    aggregate_ = AggFileInit(aggregatePath, 1);
    // kPresent is set before anything has been loaded; LoadFromAggregate takes it away again if
    // its read fails. kReadOnly keeps the builder hooks idle.
    data_.flags = kConstructed | kPresent | kReadOnly;
    return aggregate_ ? status::kSuccess : status::kFileError;
}

std::int32_t FrameIndex::LoadFromAggregate(int n)
{
    AggregateHandle* handle = AggFileOpen(aggregate_, n);
    if (!handle)
        return status::kFileError;
    std::vector<std::uint8_t> bytes(handle->descriptor->length);
    std::size_t filled = 0;
    while (filled < bytes.size()) {
        // The cap keeps the count within an int. With full reads, 2,500,000 bytes arrive as
        // 1,048,576 twice and then 402,848.
        const int chunk = static_cast<int>(std::min<std::size_t>(bytes.size() - filled, 1 << 20));
        const int got = AggFileRead(handle, bytes.data() + filled, chunk);
        if (got <= 0)
            break;
        filled += static_cast<std::size_t>(got);
    }
    AggFileClose(handle);
    bytes.resize(filled);
    // ReadBytes may replace the whole flags word, so the bound one is saved to be restored,
    // without kPresent, on failure.
    const std::uint32_t boundFlags = data_.flags;
    const std::int32_t result = ReadBytes(bytes);
    // A bound index stays read-only whatever flags word it was stored with.
    data_.flags |= kReadOnly;
    if (result != status::kSuccess)
        data_.flags = boundFlags & ~kPresent;
    return result;
}

std::int32_t FrameIndex::BeginBuild(const std::string& moviePath)
{
    if (IndexFileName(moviePath).empty())
        return status::kFileError;
    // The path is checked before this, so a refused call leaves the old index as it was. The name
    // is set afterwards because Clear wipes it.
    Clear();
    data_.movieName = moviePath;
    data_.flags = kConstructed | kPresent;
    current_ = 0;
    changed_ = false;
    // SetBuilding(true) must therefore come after BeginBuild, or the hooks record nothing.
    building_ = false;
    heldValue_ = -1;
    return status::kSuccess;
}

// Resets the records and flags only: the aggregate, the building state and the change mark stay as
// they are.
void FrameIndex::Clear()
{
    data_ = FrameIndexData {};
    data_.flags = kConstructed;
    current_ = 0;
}

std::int32_t FrameIndex::Write()
{
    const std::string indexName = IndexFileName(data_.movieName);
    if (indexName.empty())
        return status::kFileError;
    // Written under a temporary name and renamed over the old index, so a failed write never
    // leaves a cut-short index that a later run could take for a sound one.
    const std::string temporary = indexName + kTemporarySuffix;
    // The rename runs only after every byte is written and the file has closed without error.
    if (WriteAll(temporary, WriteFrameIndex(data_)) && platform::fs::MoveFile(temporary, indexName) == 0) {
        changed_ = false;
        return status::kSuccess;
    }
    ShowWriteError(indexName);
    static_cast<void>(platform::fs::DeleteFile(temporary));
    static_cast<void>(platform::fs::DeleteFile(indexName)); // an old index no longer matches
    return status::kFileError;
}

void FrameIndex::ShowWriteError(const std::string& indexName) const
{
    if (!messageBox_)
        return;
    // The format's own length already counts the two characters of "%s", so with one more for the
    // terminator the text fits.
    std::vector<char> text(indexName.size() + std::char_traits<char>::length(kWriteErrorText) + 1);
    std::snprintf(text.data(), text.size(), kWriteErrorText, indexName.c_str());
    messageBox_->Show(kWriteErrorCaption, text.data(), platform::MessageButtons::Ok, platform::MessageIcon::None);
}

// The current sequence is kept as a number and not a pointer, so it stays valid when the vector
// grows.
const SequenceRecord* FrameIndex::Current() const
{
    return current_ < data_.sequences.size() ? &data_.sequences[current_] : nullptr;
}

const SequenceRecord* FrameIndex::Last() const
{
    return data_.sequences.empty() ? nullptr : &data_.sequences.back();
}

// Skips -1, which means nothing is held, and 0 as well. Only the low 16 bits are kept, so 70000
// would be stored as 4464.
void FrameIndex::AppendValue(std::int32_t value)
{
    if (value > 0)
        data_.values.push_back(static_cast<std::uint16_t>(value));
}

// Returns true when it leaves the open state, even if no sequence or GOP has been recorded yet. A
// second call at the same place finds kAtBoundary set and returns false.
bool FrameIndex::CloseGop(std::uint32_t offset)
{
    if (data_.flags & kAtBoundary)
        return false;
    data_.flags |= kAtBoundary;
    if (systemStream_) {
        AppendValue(heldValue_);
        heldValue_ = -1;
    }
    if (current_ >= data_.sequences.size())
        return true;
    SequenceRecord& sequence = data_.sequences[current_];
    if (sequence.gops.empty())
        return true;
    // A type of 0 in held means no picture is waiting. The held anchor is shown last in its GOP,
    // so it must join the table before kLastOfGop is set on the final entry.
    if (sequence.held.flags & kPictureTypeMask) {
        sequence.pictures.push_back(sequence.held);
        sequence.held = {};
    }
    if (!sequence.pictures.empty())
        sequence.pictures.back().flags |= kLastOfGop;
    // Moves forward with each GOP closed, so after the last one it marks where the sequence's
    // pictures end. PictureLength and PlanRead rely on it.
    sequence.endOffset = offset;
    changed_ = true;
    return true;
}

void FrameIndex::OnSequenceHeader(int width, int height, int aspectCode, int pictureRate100, std::uint32_t bitRate,
    std::uint32_t vbvSize, bool constrained)
{
    // Sequence headers repeated inside a sequence are ignored, because kExpectSequence returns
    // only with OnEndOfSequence.
    if (!Hooked() || (data_.flags & kExpectSequence) == 0)
        return;
    data_.flags &= ~(kAtBoundary | kExpectSequence);
    SequenceRecord record;
    // Packs width in bits 0 to 11, height in 12 to 23, aspect code in 24 to 27 and rate code in 28
    // to 31. A 352 by 288 picture gives 0x120160 in the low 24 bits.
    record.word1 = (static_cast<std::uint32_t>(width) & 0xFFF) | (static_cast<std::uint32_t>(height) & 0xFFF) << 12
        | (static_cast<std::uint32_t>(aspectCode) & 0xF) << 24 | (PictureRateCode(pictureRate100) & 0xF) << 28;
    // Bit rate takes bits 0 to 17, buffer size bits 18 to 27 and the constrained flag bit 28.
    // Higher bits of each value are masked off so they cannot spill into the next field.
    record.word2 = (bitRate & 0x3FFFF) | (vbvSize & 0x3FF) << 18 | (constrained ? 1u : 0u) << 28;
    record.unusable = (data_.flags & kUnusable) != 0;
    data_.sequences.push_back(std::move(record));
    current_ = data_.sequences.size() - 1;
    changed_ = true;
}

std::int32_t FrameIndex::OnGopStart(std::uint32_t offset)
{
    if (!Hooked())
        return status::kSuccess;
    // The first call closes the open GOP and returns kInvalidState; when the parser comes back to
    // the same start code, the boundary flag is set and it may go on.
    return CloseGop(offset) ? status::kInvalidState : status::kSuccess;
}

void FrameIndex::OnGop(std::uint32_t distance, int hours, int minutes, int seconds, int pictures)
{
    if (!Hooked() || current_ >= data_.sequences.size())
        return;
    data_.flags &= ~kAtBoundary;
    SequenceRecord& sequence = data_.sequences[current_];
    if (sequence.gops.empty())
        data_.firstTimeCode = { static_cast<std::uint16_t>(hours), static_cast<std::uint16_t>(minutes),
            static_cast<std::uint16_t>(seconds), static_cast<std::uint16_t>(pictures) };
    // The upper 24 bits hold the number of the GOP's first picture, the low 8 the distance. After
    // 15 pictures, a distance of 8 gives 0xF08. OnGopStart must have run first, or a picture still
    // held would be missing from the count.
    sequence.gops.push_back(static_cast<std::uint32_t>(sequence.pictures.size()) << 8 | (distance & 0xFF));
    changed_ = true;
}

void FrameIndex::OnPicture(int type, std::uint32_t offset, int payloadCount)
{
    if (!Hooked() || current_ >= data_.sequences.size())
        return;
    data_.flags &= ~kAtBoundary;
    SequenceRecord& sequence = data_.sequences[current_];
    const PictureEntry entry { offset, static_cast<std::uint8_t>(type & kPictureTypeMask) };
    // I and P pictures are shown after the B pictures that follow them in the stream: holding
    // each back until the next one puts the table in display order.
    if (entry.flags == kPictureB) {
        sequence.pictures.push_back(entry);
        if (systemStream_)
            data_.values.push_back(static_cast<std::uint16_t>(payloadCount));
    } else {
        if (sequence.held.flags & kPictureTypeMask)
            sequence.pictures.push_back(sequence.held);
        sequence.held = entry;
        if (systemStream_) {
            // Payload counts are held back in step with their pictures, so the list follows the
            // table's order.
            AppendValue(heldValue_);
            heldValue_ = payloadCount;
        }
    }
    // Counts pictures as they are met, so it runs one ahead of the table while an anchor is held.
    ++data_.pictureCount;
    changed_ = true;
}

std::int32_t FrameIndex::OnEndOfSequence(std::uint32_t offset)
{
    if (data_.flags & kReadOnly)
        return status::kSuccess;
    // Set even when not building, so a sequence header that follows is taken as a new sequence.
    data_.flags |= kExpectSequence;
    if (!building_)
        return status::kSuccess;
    CloseGop(offset);
    return status::kInvalidState;
}

void FrameIndex::OnEndOfStream(std::uint32_t offset)
{
    if (Hooked()) {
        CloseGop(offset);
        // Freezes the finished index against further hooks. The change mark stays, so the
        // destructor still writes it.
        data_.flags |= kReadOnly;
    }
    current_ = 0;
}

std::int32_t FrameIndex::GetPicture(std::int32_t n, PictureCursor& cursor) const
{
    const SequenceRecord* sequence = Current();
    if (!sequence || sequence->unusable)
        return status::kFrameIndexDamaged;
    n = Resolve(n, sequence->pictures.size());
    if (n < 0 || static_cast<std::size_t>(n) >= sequence->pictures.size())
        return status::kFrameIndexDamaged;
    cursor = CursorOf(*sequence, static_cast<std::size_t>(n));
    return status::kSuccess;
}

// Finds the first GOP that starts after the picture and steps back one. With GOPs starting at 0,
// 15 and 30, picture 15 lands in entry 1 and picture 14 in entry 0. The entries must rise by start
// number, as OnGop appends them.
std::int32_t FrameIndex::FindGop(std::int32_t n, GopAnswer& answer) const
{
    PictureCursor picture;
    if (GetPicture(n, picture) != status::kSuccess)
        return status::kFrameIndexDamaged;
    const SequenceRecord* sequence = picture.sequence;
    // Searches with the cursor's number and not n, which may still be negative.
    const auto after
        = std::upper_bound(sequence->gops.begin(), sequence->gops.end(), static_cast<std::uint32_t>(picture.number),
            [](std::uint32_t picture, std::uint32_t entry) { return picture < (entry >> 8); });
    if (after == sequence->gops.begin())
        return status::kFrameIndexDamaged;
    const auto found = after - 1;
    answer = { static_cast<std::int32_t>(found - sequence->gops.begin()), sequence, *found };
    return status::kSuccess;
}

std::int64_t FrameIndex::GopStartOffset(const GopAnswer& gop) const
{
    if (!gop.sequence)
        return -1;
    const auto& pictures = gop.sequence->pictures;
    for (std::size_t n = gop.entry >> 8; n < pictures.size(); ++n) {
        const std::uint8_t flags = pictures[n].flags;
        if ((flags & kPictureTypeMask) == kPictureI || (flags & kLastOfGop))
            return static_cast<std::int64_t>(pictures[n].offset) - static_cast<std::int64_t>(gop.entry & 0xFF);
    }
    return -1;
}

std::int32_t FrameIndex::NextInStream(const PictureCursor& cursor, std::uint32_t offset, PictureCursor& next) const
{
    if (!cursor.sequence || cursor.number < 0
        || static_cast<std::size_t>(cursor.number) >= cursor.sequence->pictures.size())
        return status::kFrameIndexDamaged;
    const auto& pictures = cursor.sequence->pictures;
    // Stream order differs from display order only around the anchors, so the next picture in the
    // stream lies within two anchors either side.
    std::size_t first = static_cast<std::size_t>(cursor.number);
    // The step inside the test takes in the second anchor itself, so the window includes both
    // ends.
    for (int anchors = 0; first > 0 && anchors < 2;)
        anchors += IsAnchor(pictures[--first].flags) ? 1 : 0;
    std::size_t last = static_cast<std::size_t>(cursor.number);
    for (int anchors = 0; last + 1 < pictures.size() && anchors < 2;)
        anchors += IsAnchor(pictures[++last].flags) ? 1 : 0;
    const PictureEntry* best = nullptr;
    std::size_t bestNumber = 0;
    for (std::size_t n = first; n <= last; ++n) {
        // With display offsets 100, 300, 400 and 200, a search above 100 picks 200, the fourth
        // picture. The test is strict, so a picture never follows itself.
        if (pictures[n].offset > offset && (!best || pictures[n].offset < best->offset)) {
            best = &pictures[n];
            bestNumber = n;
        }
    }
    if (!best)
        return status::kFrameIndexDamaged;
    next = CursorOf(*cursor.sequence, bestNumber);
    return status::kSuccess;
}

std::int64_t FrameIndex::PictureLength(const PictureCursor& cursor, bool acrossGops) const
{
    if (!cursor.sequence)
        return -1;
    PictureCursor next;
    // Nothing later in the stream means this is the sequence's last picture, which runs up to the
    // end offset.
    if (NextInStream(cursor, cursor.offset, next) != status::kSuccess)
        return static_cast<std::int64_t>(cursor.sequence->endOffset) - cursor.offset;
    std::int64_t length = static_cast<std::int64_t>(next.offset) - cursor.offset;
    GopAnswer own;
    GopAnswer theirs;
    // FindGop looks in the current sequence, so the cursor must come from it. With pictures at
    // 4000 and 5008 in different GOPs and a distance of 8, the length is 1000; without acrossGops
    // it stays 1008.
    if (acrossGops && FindGop(cursor.number, own) == status::kSuccess
        && FindGop(next.number, theirs) == status::kSuccess && own.entryNumber != theirs.entryNumber)
        length -= theirs.entry & 0xFF; // the GOP header in between belongs to the next GOP
    return length;
}

std::int32_t FrameIndex::PlanRead(std::vector<ReadPlanItem>& plan, bool head, const PictureCursor& cursor) const
{
    const SequenceRecord* sequence = cursor.sequence;
    if (!sequence || sequence->unusable)
        return status::kNoFrameIndex;
    const auto& pictures = sequence->pictures;
    if (cursor.number < 0 || static_cast<std::size_t>(cursor.number) >= pictures.size())
        return status::kFrameIndexDamaged;
    // Cleared only after the checks, so a refused call leaves the caller's plan alone. From here
    // on the table is known not to be empty.
    plan.clear();
    const auto gopHeaderOf = [this](std::int32_t n) {
        GopAnswer gop;
        return FindGop(n, gop) == status::kSuccess ? static_cast<std::uint32_t>(GopStartOffset(gop)) : 0u;
    };
    const auto lengthOf = [this, sequence](std::size_t n) {
        return static_cast<std::uint32_t>(PictureLength(CursorOf(*sequence, n), false));
    };
    if (head) {
        // Looks through the whole first GOP because its first picture in the stream need not be
        // the first one shown.
        const std::size_t firstGopEnd = sequence->gops.size() > 1
            ? std::min<std::size_t>(sequence->gops[1] >> 8, pictures.size())
            : pictures.size();
        std::uint32_t lowest = pictures.front().offset;
        for (std::size_t n = 0; n < firstGopEnd; ++n)
            lowest = std::min(lowest, pictures[n].offset);
        plan.push_back({ 0, 0, -1, lowest - 4 });
    }
    const auto target = static_cast<std::size_t>(cursor.number);
    std::uint32_t gopHeader = gopHeaderOf(cursor.number);
    plan.push_back({ pictures[target].offset, gopHeader, cursor.number, lengthOf(target) });

    bool anchorAhead = false;
    for (std::size_t n = target + 1; n < pictures.size() && !anchorAhead; ++n) {
        // The picture before closed its GOP, so this one belongs to the next and needs that GOP's
        // header.
        if (pictures[n - 1].flags & kLastOfGop)
            gopHeader = gopHeaderOf(static_cast<std::int32_t>(n));
        if (IsAnchor(pictures[n].flags)) {
            plan.push_back({ pictures[n].offset, gopHeader, static_cast<std::int32_t>(n), lengthOf(n) });
            anchorAhead = true;
        }
    }
    // No anchor follows, so the end code takes its place, numbered one past the last picture.
    if (!anchorAhead) // the sequence end code closes the last pictures
        plan.push_back({ sequence->endOffset, gopHeader, static_cast<std::int32_t>(pictures.size()), 4 });

    if ((pictures[target].flags & kPictureTypeMask) != kPictureI) {
        // The forward walk may have moved on to a later GOP's header, so it is looked up again for
        // the target.
        gopHeader = gopHeaderOf(cursor.number);
        for (std::size_t n = target; n-- > 0;) {
            if (pictures[n].flags & kLastOfGop)
                gopHeader = gopHeaderOf(static_cast<std::int32_t>(n));
            if (IsAnchor(pictures[n].flags))
                plan.push_back({ pictures[n].offset, gopHeader, static_cast<std::int32_t>(n), lengthOf(n) });
            if ((pictures[n].flags & kPictureTypeMask) == kPictureI)
                break;
        }
    }
    // Puts the ranges in stream order, so an anchor is read before the B pictures that depend on
    // it.
    std::stable_sort(
        plan.begin(), plan.end(), [](const ReadPlanItem& a, const ReadPlanItem& b) { return a.offset < b.offset; });
    return status::kSuccess;
}

std::int32_t FrameIndex::LastInStream() const
{
    const SequenceRecord* sequence = Last();
    if (!sequence || sequence->unusable || sequence->pictures.empty())
        return -1;
    PictureCursor cursor = CursorOf(*sequence, sequence->pictures.size() - 1);
    PictureCursor next;
    // Starts from the last picture shown and follows rising offsets until none is left, which is
    // also why it ends. With display offsets 100, 300, 400 and 200 it goes from 200 to 300 to 400
    // and returns 2.
    while (NextInStream(cursor, cursor.offset, next) == status::kSuccess)
        cursor = next;
    return cursor.number;
}

std::int32_t FrameIndex::LastGopPictures() const
{
    const SequenceRecord* sequence = Last();
    if (!sequence)
        return 0;
    const std::uint32_t lastStart = sequence->gops.empty() ? 0 : sequence->gops.back() >> 8;
    // An unusable sequence answers with a negative number that still carries the GOP's start: 0
    // gives -1 and 30 gives -31. Otherwise 40 pictures with the last GOP at 30 give 10.
    if (sequence->unusable)
        return static_cast<std::int32_t>(~lastStart);
    return static_cast<std::int32_t>(sequence->pictures.size()) - static_cast<std::int32_t>(lastStart);
}

} // namespace video
