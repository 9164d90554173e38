#pragma once

#include "video/bitstream/BitReader.h"
#include "video/decoder/DecodedPicture.h"

#include <cstddef>
#include <cstdint>

namespace video {

// What the picture decoder needs from the rest of the player. Each port has do-nothing defaults,
// so the decoder also runs alone (tools, tests, fuzzing).

// Filled for the caller when a picture is dropped: its display number and coding type.
struct PictureReport {
    std::int32_t frameNumber = -1;
    std::uint8_t type = 0;
};

// The picture buffers. Allocate answers nullptr when none is free.
class PictureSupply {
public:
    virtual ~PictureSupply() = default;
    virtual DecodedPicture* Allocate() = 0;
    // Back of the free ring (a displaced picture) and front (a buffer that was not used).
    virtual void Return(DecodedPicture* picture) = 0;
    virtual void ReturnFront(DecodedPicture* picture) = 0;
    virtual void SetPictureSize(int width, int height) = 0;
};

// The player around the decoder: display interleaving, audio backlog and view.
class DecoderHost {
public:
    virtual ~DecoderHost() = default;
    // Runs before every start code; a non-zero status stops the decoder call with that status.
    virtual std::uint32_t AttemptToDisplay(PictureReport* /*report*/) { return 0; }
    // Whether the stream's audio is being played, and how many audio blocks wait at the device.
    virtual bool AudioActive() { return false; }
    virtual int QueuedAudioBlocks() { return 0; }
    virtual void ResizeView(int /*width*/, int /*height*/) { }
    // Playback starts anew: the strategy's two filter stages go back to their start values.
    virtual void ResetStrategyFilter() { }
    // Each picture header, for the frame log: its coding type and decode number.
    virtual void WriteFrameLog(int /*type*/, std::int32_t /*decodeCounter*/) { }
};

// The frame index hooks. The default index records nothing and is never in scan-only mode.
class FrameIndexHooks {
public:
    virtual ~FrameIndexHooks() = default;
    virtual bool ScanOnly() const { return false; }
    virtual std::int32_t CurrentPictureNumber() const { return 0; }
    virtual bool HasSequenceRecord() const { return true; }
    virtual void OnSequenceHeader(int /*width*/, int /*height*/, int /*aspect*/, int /*rate*/, int /*bitRate*/,
        int /*vbv*/, bool /*constrained*/, std::int32_t /*decodeCounter*/)
    {
    }
    // Answers kStatusBadData when it has just closed the previous group and wants the start again.
    virtual std::uint32_t OnGopStart(std::uint32_t /*offset*/, std::int32_t /*decodeCounter*/) { return 0; }
    // bytes: the group header's length up to the next start code.
    virtual void OnGop(std::uint32_t /*bytes*/, std::int32_t /*decodeCounter*/, int /*hours*/, int /*minutes*/,
        int /*seconds*/, int /*pictures*/)
    {
    }
    virtual void OnPicture(
        int /*type*/, std::uint32_t /*offset*/, std::uint32_t /*bytesBehind*/, std::int32_t /*decodeCounter*/)
    {
    }
    virtual void OnEndOfSequence(std::uint32_t /*offset*/, std::int32_t /*decodeCounter*/) { }
    virtual void OnEndOfStream(std::uint32_t /*offset*/, std::int32_t /*decodeCounter*/) { }
};

// Where the video bytes come from: a bare video stream, or the video payloads of a system stream.
class StreamInput {
public:
    virtual ~StreamInput() = default;
    // Points the reader at the next chunk (BitReader::SetCurrent) and answers its size and the
    // stream offset of its first byte; a size of 0 means that no more data will come.
    virtual std::size_t Fetch(BitReader& reader, std::uint32_t& offset) = 0;
};

// The playback strategy's fields that the decoder reads and the walking bit it moves.
struct DropStrategy {
    std::uint16_t level = 0;
    std::uint32_t walkingBit = 0;
    std::uint32_t bSkipMask = 0;
    std::uint32_t bSkipStartBit = 0; // the current level's start bit
};

} // namespace video
