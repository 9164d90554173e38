#pragma once

#include "video/player/PlayerPicture.h"

#include <cstdint>

namespace video {

class AudioSink;
class StrategyManager;

// What the player reports to the host after each call.
struct WorkReport {
    std::int32_t frameNumber = 0;
    std::uint8_t type = 0;
    std::uint8_t queueDepth = 0;
    std::uint8_t bestLevel = 0;
    std::uint8_t currentLevel = 0;
    std::uint8_t audioBlocks = 0; // 255 without audio
};

// The picture decoder as the work loop drives it.
class PictureSource {
public:
    virtual ~PictureSource() = default;
    // Decodes (or drops) the next picture; answers the decoder's status. A dropped picture's
    // number and type go to report.
    virtual std::uint32_t DecodePicture(WorkReport* report) = 0;
    // Steps one picture backward (backward play); answers a status like DecodePicture.
    virtual std::uint32_t StepBack(WorkReport* report) = 0;
    // The picture the last DecodePicture produced.
    virtual PlayerPicture* LastDecoded() = 0;
    virtual bool EndOfStream() const = 0;
    // Forgets the end of the stream, so that decoding can go on after a speed change or a seek.
    virtual void ClearEndOfStream() = 0;
    virtual std::int32_t NextFrameNumber() const = 0;
    virtual int PictureWidth() const = 0;
    // Pictures a second × 100 of the sequence; 0 or less while unknown.
    virtual int FrameRate() const = 0;
    // The decoder's copy of the option word.
    virtual void SetOptions(std::uint32_t options) = 0;
    // Forgets the decoder's references, numbering and parse states (another clip, a physical seek).
    virtual void ResetParsing() = 0;
    // Positions the stream so that the next decoded picture is the given frame.
    virtual std::uint32_t Seek(std::int32_t frame) = 0;
    // A stream frame number as the host counts it (clip lists renumber frames).
    virtual std::int32_t VirtualFrame(std::int32_t frame) const { return frame; }
};

// The picture-buffer pool.
class PicturePoolPort {
public:
    virtual ~PicturePoolPort() = default;
    virtual bool HasFree() const = 0;
    virtual void Return(PlayerPicture* picture) = 0;
    // Gives back every buffer of this player.
    virtual void ReleaseAll() = 0;
    // Recovers this player's buffers that nothing refers to any more.
    virtual void SweepLost() = 0;
};

// The display binding: redraws the picture on screen into the caller's view.
class ViewPort {
public:
    virtual ~ViewPort() = default;
    virtual void Redraw() = 0;
};

// The movie's audio, as far as the player drives it. Without an audio stream every operation
// does nothing and QueuedBlocks answers -1.
class AudioPort {
public:
    virtual ~AudioPort() = default;
    // The stream has audio and its device is open and playing.
    virtual bool IsActive() const = 0;
    // The queue level: decoded audio frames waiting at the output.
    virtual int QueuedBlocks() const = 0;
    // sink: the caller's audio sink, or null for the wave-out device.
    virtual void Enable(bool highQuality, AudioSink* sink) = 0;
    virtual void Disable() = 0;
    virtual void Flush() = 0;
    // Attaches the strategy manager to the audio output's completion feed; null detaches it, and
    // once that returns the previous manager is no longer called.
    virtual void SetStrategy(StrategyManager* manager) = 0;

    // The audio clock: whether an audio output exists, its reading (-1 on failure; timerOffset
    // turns the system time into the player's timer, which the audio clock falls back on), its
    // reset (answers the starting reading) and the played position at the end of the audio.
    virtual bool HasOutput() const = 0;
    virtual std::int64_t Clock(std::uint32_t timerOffset) = 0;
    virtual std::int64_t ResetClock() = 0;
    virtual std::int64_t PlayedPosition() = 0;
};

} // namespace video
