#pragma once

#include "video/aggregate/AggregateFile.h"
#include "video/index/FrameIndexData.h"

#include <cstdint>
#include <string>
#include <vector>

namespace platform {
class MessageBox;
}

namespace video {

// A picture named by its number, its sequence, its offset and its flags.
struct PictureCursor {
    std::int32_t number = 0;
    const SequenceRecord* sequence = nullptr;
    std::uint32_t offset = 0;
    std::uint8_t flags = 0;
};

// A GOP entry found for a picture.
struct GopAnswer {
    std::int32_t entryNumber = 0;
    const SequenceRecord* sequence = nullptr;
    std::uint32_t entry = 0;
};

// One byte range to decode for a picture; pictureNumber -1 is the stream head.
struct ReadPlanItem {
    std::uint32_t offset = 0;
    std::uint32_t gopHeaderOffset = 0;
    std::int32_t pictureNumber = 0;
    std::uint32_t length = 0;
};

// Where every picture of a movie starts, its type, and where each GOP begins: kept in an index
// file beside the movie, read from an aggregate sub-file, or built by the video parser's hooks.
class FrameIndex {
public:
    static constexpr std::uint32_t kPresent = 0x01;
    static constexpr std::uint32_t kUnusable = 0x02;
    static constexpr std::uint32_t kReadOnly = 0x04;
    static constexpr std::uint32_t kExpectSequence = 0x08;
    static constexpr std::uint32_t kAtBoundary = 0x10;

    // `messageBox` shows a failed write; null shows nothing.
    explicit FrameIndex(platform::MessageBox* messageBox = nullptr);
    // Destroy: writes a changed index beside the movie and releases the aggregate.
    ~FrameIndex();
    FrameIndex(const FrameIndex&) = delete;
    FrameIndex& operator=(const FrameIndex&) = delete;

    // Reads the index file beside the movie: 0, kFileError (no index file, a ".mpj" movie, a
    // short read) or kNoFrameIndex (stale, or not an index). Sets kPresent only for a sound index.
    [[nodiscard]] std::int32_t Load(const std::string& moviePath);
    // Binds the index to an aggregate archive (one handle); read-only. 0 or kFileError.
    [[nodiscard]] std::int32_t InitFromAggregate(const std::string& name, const std::string& aggregatePath);
    // Reads the index from sub-file n of the bound aggregate; kFileError when it cannot be opened.
    [[nodiscard]] std::int32_t LoadFromAggregate(int n);
    // Readies an empty index to be built for the movie; kFileError for a ".mpj" path.
    [[nodiscard]] std::int32_t BeginBuild(const std::string& moviePath);
    // Frees every record, the name and the value list.
    void Clear();
    // Writes the index file (to a temporary name, then renamed over the old one). 0 or kFileError.
    [[nodiscard]] std::int32_t Write();

    // Builder hooks, called by the video parser; they do nothing unless building and writable.
    void OnSequenceHeader(int width, int height, int aspectCode, int pictureRate100, std::uint32_t bitRate,
        std::uint32_t vbvSize, bool constrained);
    // kInvalidState when it closed a GOP (the parser meets the start code again), else 0.
    [[nodiscard]] std::int32_t OnGopStart(std::uint32_t offset);
    void OnGop(std::uint32_t distance, int hours, int minutes, int seconds, int pictures);
    void OnPicture(int type, std::uint32_t offset, int payloadCount);
    // kInvalidState when building, else 0.
    [[nodiscard]] std::int32_t OnEndOfSequence(std::uint32_t offset);
    void OnEndOfStream(std::uint32_t offset);

    // Queries on the current sequence; n < 0 counts from the end. kFrameIndexDamaged when out of range.
    [[nodiscard]] std::int32_t GetPicture(std::int32_t n, PictureCursor& cursor) const;
    [[nodiscard]] std::int32_t FindGop(std::int32_t n, GopAnswer& answer) const;
    // The stream position of the GOP header, or -1.
    std::int64_t GopStartOffset(const GopAnswer& gop) const;
    // The picture near the cursor with the smallest offset above `offset`.
    [[nodiscard]] std::int32_t NextInStream(
        const PictureCursor& cursor, std::uint32_t offset, PictureCursor& next) const;
    // Bytes from the cursor's picture to the next one in the stream; -1 without a sequence.
    std::int64_t PictureLength(const PictureCursor& cursor, bool acrossGops) const;
    // The byte ranges to decode to show the cursor's picture, sorted by offset.
    [[nodiscard]] std::int32_t PlanRead(std::vector<ReadPlanItem>& plan, bool head, const PictureCursor& cursor) const;
    // The number of the last picture in stream order of the last sequence, or -1.
    std::int32_t LastInStream() const;
    // Pictures from the last GOP on, in the last sequence.
    std::int32_t LastGopPictures() const;

    std::uint32_t Flags() const { return data_.flags; }
    const FrameIndexData& Data() const { return data_; }
    bool Changed() const { return changed_; }
    // The index is not written when destroyed (a failed build, a physical seek).
    void ClearChanged() { changed_ = false; }
    void SetBuilding(bool building) { building_ = building; }
    void SetSystemStream(bool system) { systemStream_ = system; }
    void SetAggregateSubFile(int n) { aggregateSubFile_ = n; }
    int AggregateSubFile() const { return aggregateSubFile_; }

private:
    [[nodiscard]] std::int32_t ReadBytes(const std::vector<std::uint8_t>& bytes);
    bool Hooked() const { return building_ && (data_.flags & kReadOnly) == 0; }
    bool CloseGop(std::uint32_t offset);
    void AppendValue(std::int32_t value);
    const SequenceRecord* Current() const;
    const SequenceRecord* Last() const;
    void ShowWriteError(const std::string& indexName) const;

    platform::MessageBox* messageBox_;
    FrameIndexData data_;
    std::size_t current_ = 0; // the current sequence; past the end for none
    bool systemStream_ = false;
    bool changed_ = false;
    bool building_ = false;
    std::int32_t heldValue_ = -1;
    int aggregateSubFile_ = -1;
    AggregateFile* aggregate_ = nullptr;
};

} // namespace video
