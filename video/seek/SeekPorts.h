#pragma once

#include "video/player/PlayerOptions.h"

#include <cstdint>

namespace video {

struct WorkReport;

// What the seek machinery needs of a session's stream, decoder, display queue and picture pool.
// The player implements it over the real parts; tools and tests over a decoder alone.
class SeekPorts {
public:
    // Option bits the seek machinery reads or sets.
    static constexpr std::uint32_t kSilent = PlayerOptions::kSilent;
    static constexpr std::uint32_t kDropB = PlayerOptions::kFixedSkipB;
    static constexpr std::uint32_t kDropP = PlayerOptions::kFixedSkipP;
    static constexpr std::uint32_t kNoIndexDialog = PlayerOptions::kNoIndexProgress;
    static constexpr std::uint32_t kNoExactSeek = PlayerOptions::kNoExactSeek;

    virtual ~SeekPorts() = default;

    virtual std::uint32_t Options() const = 0;
    // option word = old AND NOT mask OR (mask AND values)
    virtual void SetOptions(std::uint32_t mask, std::uint32_t values) = 0;

    // Forgets the decoder's input and empties the display queue.
    virtual void ResetInput() = 0;
    // Reads from the start offset again: read buffer, decoder input, display queue and counters reset.
    virtual void RestartAtStart() = 0;
    // Moves the read position to a source offset; `length` bounds the run of a system stream.
    virtual void ReadAt(std::uint64_t offset, std::uint32_t length) = 0;
    // The decoder after a jump: numbering from the index unless told otherwise, fresh parse state.
    virtual void ResetAfterSeek() = 0;
    // The next decoded picture takes its number from the index's current picture.
    virtual void NumberNextFromIndex() = 0;
    // Decodes one picture (silently when kSilent is set); answers the player's step status, and in
    // report the number and coding type of the picture decoded.
    virtual std::uint32_t Step(WorkReport* report) = 0;

    // A complete picture of `frame` among the references, the screen and the pool becomes the
    // newest reference, the previous reference, or the decode target. False when none is held.
    virtual bool TakeCachedNewest(std::int32_t frame) = 0;
    virtual bool TakeCachedPrevious(std::int32_t frame) = 0;
    virtual bool TakeCachedTarget(std::int32_t frame) = 0;
    // Pictures of frames after `frame` held in the pool are no longer found.
    virtual void InvalidateAfter(std::int32_t frame) = 0;

    virtual std::uint64_t SourceSize() const = 0;
    // The source position of the read buffer.
    virtual std::uint64_t SourcePosition() const = 0;
    virtual std::uint32_t StartOffset() const = 0;
    virtual bool HasSystemLayer() const = 0;
    // The movie's frame count as the frame information reports it (estimated while unknown).
    virtual std::int32_t FrameCount() = 0;
};

} // namespace video
