#pragma once

#include "engine/sound/SoundStream.h"

#include <array>
#include <string>
#include <vector>

namespace engine {

// The music player: a streamed instance with a table of up to eight tracks (wave files of one PCM
// format that stay open) that moves on at a track's end to a chosen or random track, writing the
// next track into the same ring without a gap. The table owns the track files; the stream reads
// from the current track's file.
class StreamedMusic : public SoundStream {
public:
    static constexpr ClassId kClassId = 0x2044;
    static constexpr const char* kName = "STREAMED_MUSIC";
    static constexpr std::uint8_t kFlags = kMusic | kLoop | kStream;
    static constexpr std::size_t kMaxTracks = 8;
    // A track switch writes at most this much of the new track at once.
    static constexpr std::uint32_t kMaxSwitchBytes = 262144;
    // A refill writes at most this much.
    static constexpr std::uint32_t kMaxRefillBytes = 65536;

    // The music with `fileName` as track 0, activated but not playing.
    explicit StreamedMusic(const char* fileName);
    ~StreamedMusic() override;

    bool IsKindOf(std::uint32_t id) const override;
    ClassId GetClassId() const override;

    // Stops and empties the track table.
    void Deactivate() override;
    // Rebuilds the ring from the current track at its kept position.
    void RestoreData() override;
    void Update() override;
    // Keeps the track and the position that the play cursor had reached, and releases the ring.
    void ReleaseData() override;
    // Stops playing; the track files stay open and the current track stays the stream's file.
    void Stop() override;

    // Adds a track; the index, or 0 (track 0 stands in) when the table is full or the file cannot
    // be read.
    std::uint8_t AddTrack(const char* fileName, bool valid);
    // The track of that file name (case ignored), added when there is none.
    std::uint8_t FindOrAddTrack(const char* fileName);
    // Switches to that track now, from its beginning.
    void PlayTrack(const char* fileName, std::uint32_t loopCount, std::uint32_t timeLimit);
    // Switches to a random track now, or makes sure the current one plays.
    void PlayRandomTrack(std::uint32_t, std::uint32_t);
    // Chooses the random track that follows the current one.
    void QueueRandomTrack(std::uint32_t loopCount, std::uint32_t timeLimit);
    // Writes track `index` right behind the write cursor and plays it; with the current track and
    // no restart it only makes sure it plays.
    void StartTrack(std::uint8_t index, bool restart);
    // A random valid track with an open file; 0 with fewer than two tracks or none valid.
    std::uint8_t PickRandomTrack();

    std::uint8_t GetTrackCount() const { return trackCount_; }
    std::uint8_t GetCurrentTrack() const { return currentTrack_; }
    const std::string& GetTrackName(std::uint8_t index) const { return tracks_[index].name; }

protected:
    // The track files stay open: the file is only put back at its data start.
    void CloseFile() override;

private:
    struct Track {
        std::string name;
        std::unique_ptr<WavFile> file;
        std::uint32_t dataBytes = 0;
        std::uint32_t loopCount = 0;
        std::uint32_t timeLimit = 0;
        bool valid = false;
    };

    // Where a track's data begins in the stream of bytes written to the ring (counted from the
    // ring's making), so that a release can tell what the play cursor was playing.
    struct Segment {
        std::uint64_t start;
        std::uint8_t track;
        std::uint32_t dataStart;
    };

    // Writes `bytes` of track data at the ring offset and moves the write offset behind them;
    // false when the buffer refused the lock or a read failed (which stops the music).
    bool WriteTrackData(std::uint32_t offset, std::uint32_t bytes);
    // Reads one locked part of a refill, going on into the next track at the end of the data.
    bool RefillPart(std::uint8_t* to, std::uint32_t bytes);
    // The bytes the play cursor has played, on the count of written bytes.
    std::uint64_t PlayedBytes();
    // Forgets the segments that the play cursor has left behind.
    void DropPlayedSegments();
    void ClearTracks();

    std::array<Track, kMaxTracks> tracks_;
    std::uint8_t trackCount_ = 0;
    bool switchPending_ = false;
    std::uint8_t nextTrack_ = 0;
    std::uint8_t currentTrack_ = 0;
    // The format the ring was made with, for rebuilding it after a release: each added track's
    // header replaces the stream's format.
    platform::PcmFormat ringFormat_;
    std::vector<Segment> segments_;
    std::uint64_t written_ = 0; // bytes written to the ring so far, in play order
};

} // namespace engine
