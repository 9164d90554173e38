/*
 * Plays music by streaming tracks into one ring buffer. Update asks for refills, WriteTrackData
 * locks the ring, and RefillPart copies sample data, crossing into a repeat or the queued track
 * when the data runs out. StartTrack instead overwrites the ring from the write cursor for an
 * immediate switch. The count written_ and the list segments_ record which track lies where in the
 * written bytes, so ReleaseData can find the audible position and RestoreData can go on from it.
 */
#include "engine/sound/StreamedMusic.h"

#include "engine/core/ProgramGlobals.h"
#include "engine/core/Random.h"
#include "engine/sound/SoundMgr.h"
#include "platform/sound/SoundResult.h"
#include "platform/text/AsciiCase.h"

#include <algorithm>

namespace engine {

using platform::soundresult::Failed;

StreamedMusic::StreamedMusic(const char* fileName)
    : SoundStream(kName, AudioFolder.c_str(), fileName, kFlags, 100.0f, 0.0f, false)
{
    Activate();
    ringFormat_ = format_;
    Track& first = tracks_[0];
    first.name = fileName ? fileName : "";
    first.valid = true;
    first.file = std::move(ownFile_);
    first.dataBytes = dataBytes_;
    trackCount_ = 1;
    segments_ = { { 0, 0, 0 } };
    written_ = writeOffset_;
}

StreamedMusic::~StreamedMusic()
{
    ClearTracks();
}

bool StreamedMusic::IsKindOf(std::uint32_t id) const
{
    return (id & 0xFFFF) == kClassId || SoundStream::IsKindOf(id);
}

ClassId StreamedMusic::GetClassId() const
{
    return kClassId;
}

void StreamedMusic::ClearTracks()
{
    // file_ points at a file the table owns, so it is cleared before the assignments below destroy
    // the files.
    file_ = nullptr;
    for (Track& track : tracks_)
        track = Track {};
    trackCount_ = 0;
}

void StreamedMusic::CloseFile()
{
    if (file_)
        (void)file_->SeekData(0);
    file_ = nullptr;
}

void StreamedMusic::Stop()
{
    SoundInstance::Stop();
}

void StreamedMusic::Deactivate()
{
    // Playing stops first, because ClearTracks destroys the file that refills read from.
    Stop();
    ClearTracks();
    SoundInstance::Deactivate();
}

void StreamedMusic::RestoreData()
{
    if (buffer_) {
        (void)buffer_->Restore();
        return;
    }
    if (!released_ || !ActiveSoundDevice || currentTrack_ >= trackCount_ || !tracks_[currentTrack_].file)
        return;
    // The ring is rebuilt from the track that was playing, at the position it had reached; the
    // track table keeps owning every file.
    const Track& track = tracks_[currentTrack_];
    const platform::PcmFormat trackFormat = format_;
    // AddTrack overwrites format_, so the ring's own format is put in just for MakeBuffer, and the
    // other comes back even when that fails.
    format_ = ringFormat_;
    const bool made = MakeBuffer();
    format_ = trackFormat;
    if (!made)
        return;
    file_ = track.file.get();
    dataBytes_ = track.dataBytes;
    FillFrom(*file_, savedPosition_);
    // The new count starts at zero with data from inside a track, hence dataStart is the saved
    // position and not 0.
    segments_ = { { 0, currentTrack_, savedPosition_ } };
    written_ = writeOffset_;
    SetVolume(volume_);
    SetPan(pan_);
    released_ = false;
}

std::uint8_t StreamedMusic::AddTrack(const char* fileName, bool valid)
{
    if (trackCount_ >= kMaxTracks || !fileName)
        return 0;
    ErrorCode error = kNoError;
    std::unique_ptr<WavFile> file = WavFile::Open(AudioFolder, fileName, error);
    if (!file)
        return 0;
    format_ = file->Format();
    Track& track = tracks_[trackCount_];
    track.name = fileName;
    track.dataBytes = file->DataBytes();
    track.file = std::move(file);
    track.loopCount = 0;
    track.timeLimit = 0;
    // A track added with valid false is passed over by PickRandomTrack, but FindOrAddTrack still
    // finds it by name.
    track.valid = valid;
    return trackCount_++;
}

std::uint8_t StreamedMusic::FindOrAddTrack(const char* fileName)
{
    if (!fileName)
        return 0;
    for (std::uint8_t i = 0; i < trackCount_; ++i) {
        if (platform::EqualsIgnoreCase(tracks_[i].name, fileName))
            return i;
    }
    return AddTrack(fileName, true);
}

std::uint8_t StreamedMusic::PickRandomTrack()
{
    if (trackCount_ < 2)
        return 0;
    // Walks down from the random choice to a playable track, wrapping at the table's start, so a
    // missing or disabled track 0 never sends the choice out of the table.
    std::uint8_t r = static_cast<std::uint8_t>(NextRandom() % trackCount_);
    for (std::uint8_t tried = 0; tried < trackCount_; ++tried) {
        if (tracks_[r].file && tracks_[r].valid)
            return r;
        r = r == 0 ? static_cast<std::uint8_t>(trackCount_ - 1) : static_cast<std::uint8_t>(r - 1);
    }
    return 0;
}

void StreamedMusic::PlayTrack(const char* fileName, std::uint32_t loopCount, std::uint32_t timeLimit)
{
    // A null name or a failed add gives index 0, so the limits below then go to track 0 and that
    // track is started.
    const std::uint8_t index = FindOrAddTrack(fileName);
    tracks_[index].loopCount = loopCount;
    tracks_[index].timeLimit = timeLimit;
    StartTrack(index, true);
}

void StreamedMusic::PlayRandomTrack(std::uint32_t, std::uint32_t)
{
    StartTrack(PickRandomTrack(), false);
}

void StreamedMusic::QueueRandomTrack(std::uint32_t loopCount, std::uint32_t timeLimit)
{
    const std::uint8_t index = PickRandomTrack();
    nextTrack_ = index;
    tracks_[index].loopCount = loopCount;
    tracks_[index].timeLimit = timeLimit;
    // RefillPart takes up nextTrack_ when the current data ends and is not to repeat; another call
    // before then replaces the choice.
    switchPending_ = true;
    if (stopped_)
        Play();
}

void StreamedMusic::StartTrack(std::uint8_t index, bool restart)
{
    if (!buffer_ || !ActiveSoundDevice || index >= trackCount_ || !tracks_[index].file)
        return;
    Track& track = tracks_[index];
    if (track.file.get() == file_) {
        Play();
        if (!restart)
            return;
    }
    if (file_)
        (void)file_->SeekData(0);
    file_ = track.file.get();
    if (!file_->SeekData(0))
        return;
    dataPosition_ = 0;
    dataBytes_ = track.dataBytes;
    if (track.loopCount != 0)
        SetLoopCount(track.loopCount);
    else
        playOnce_ = true;
    if (track.timeLimit != 0)
        SetTimeLimit(track.timeLimit);
    std::uint32_t play = 0;
    std::uint32_t write = 0;
    if (Failed(buffer_->GetCurrentPosition(play, write)))
        return;
    // The room runs from the write cursor round to the play cursor: in a ring of 1000 bytes with
    // write at 300 and play at 100 it is 1000 - 300 + 100 = 800. Equal cursors give 0, which the
    // next test turns into the maximum.
    std::uint32_t bytes = play >= write ? play - write : bufferBytes_ - write + play;
    // The switch writes at most kMaxSwitchBytes, and never more than the ring holds.
    if (bytes == 0 || bytes > kMaxSwitchBytes)
        bytes = kMaxSwitchBytes;
    bytes = std::min(bytes, bufferBytes_);
    // The bytes from the play cursor up to the write cursor are heard before the new track.
    written_ = PlayedBytes() + (write >= play ? write - play : bufferBytes_ - play + write);
    // What lay behind the write cursor is about to be overwritten, so segments starting there
    // would name data that is never heard.
    while (!segments_.empty() && segments_.back().start >= written_)
        segments_.pop_back();
    segments_.push_back({ written_, index, 0 });
    currentTrack_ = index;
    if (WriteTrackData(write, bytes))
        Play();
}

bool StreamedMusic::WriteTrackData(std::uint32_t offset, std::uint32_t bytes)
{
    platform::SoundLock lock;
    if (Failed(buffer_->Lock(offset, bytes, lock)))
        return false;
    // The lock gives a second part when the range runs over the ring's end. Unlock follows even a
    // failed read, before Stop is called.
    const bool ok = RefillPart(lock.part1, lock.bytes1) && (!lock.part2 || RefillPart(lock.part2, lock.bytes2));
    (void)buffer_->Unlock(lock);
    if (!ok) {
        Stop();
        return false;
    }
    writeOffset_ = (offset + lock.bytes1 + lock.bytes2) % bufferBytes_;
    dataPosition_ %= dataBytes_;
    return true;
}

bool StreamedMusic::RefillPart(std::uint8_t* to, std::uint32_t bytes)
{
    for (;;) {
        // The strict comparison sends a request that ends exactly with the data into the steps
        // below, so the repeat or change of track is made at once and the next round reads zero
        // bytes. With 100 bytes of data, position 70 and 50 wanted, 30 come from the end and 20
        // from what follows.
        if (dataPosition_ + bytes < dataBytes_) {
            if (!file_->Read(to, bytes))
                return false;
            dataPosition_ += bytes;
            written_ += bytes;
            return true;
        }
        ++loopCounter_;
        const std::uint32_t rest = dataBytes_ - dataPosition_;
        if (!file_->Read(to, rest) || !file_->SeekData(0))
            return false;
        to += rest;
        bytes -= rest;
        written_ += rest;
        dataPosition_ = 0;
        if ((flags_ & kLoop) && !LoopsDone()) {
            // A repeat gets its own segment, since the position in the data starts again at 0
            // here.
            segments_.push_back({ written_, currentTrack_, 0 });
            continue;
        }
        // Without a queued track a random one is drawn, which may be the same track again.
        if (!switchPending_)
            QueueRandomTrack(0, 0);
        currentTrack_ = nextTrack_;
        switchPending_ = false;
        file_ = tracks_[currentTrack_].file.get();
        dataBytes_ = tracks_[currentTrack_].dataBytes;
        segments_.push_back({ written_, currentTrack_, 0 });
        if (!file_ || !file_->SeekData(0))
            return false;
    }
}

std::uint64_t StreamedMusic::PlayedBytes()
{
    const std::uint64_t unplayed = Unplayed();
    // A count of unplayed bytes beyond written_ gives 0 instead of wrapping round the unsigned
    // type.
    return unplayed < written_ ? written_ - unplayed : 0;
}

void StreamedMusic::DropPlayedSegments()
{
    const std::uint64_t played = PlayedBytes();
    // The first segment goes only once the second has begun, so the one being heard stays: with
    // starts 0, 500 and 900 and 600 bytes played, only the first is erased.
    while (segments_.size() > 1 && segments_[1].start <= played)
        segments_.erase(segments_.begin());
}

void StreamedMusic::ReleaseData()
{
    if (!buffer_)
        return;
    // The ring runs far ahead of what is heard and may hold the starts of later tracks: the
    // track and the position to go on with are those under the play cursor.
    const std::uint64_t played = PlayedBytes();
    const Segment* heard = segments_.empty() ? nullptr : &segments_.front();
    for (const Segment& segment : segments_) {
        if (segment.start <= played)
            heard = &segment;
    }
    if (heard && heard->track < trackCount_ && tracks_[heard->track].dataBytes != 0) {
        currentTrack_ = heard->track;
        dataBytes_ = tracks_[currentTrack_].dataBytes;
        // A segment starting at 500 with dataStart 100, after 750 played bytes, gives 100 + 250 =
        // 350, which in a track of 300 bytes is position 50.
        savedPosition_ = static_cast<std::uint32_t>((heard->dataStart + (played - heard->start)) % dataBytes_);
    } else {
        savedPosition_ = 0;
    }
    dataPosition_ = savedPosition_;
    released_ = true;
    CloseFile();
    ReleaseBuffer();
    segments_.clear();
    written_ = 0;
}

void StreamedMusic::Update()
{
    SoundInstance::Update();
    if (stopped_ || !buffer_ || !file_)
        return;
    std::uint32_t play = 0;
    std::uint32_t free = 0;
    if (RefillDue(play, free) && WriteTrackData(writeOffset_, std::min(free, kMaxRefillBytes)))
        DropPlayedSegments();
}

} // namespace engine
