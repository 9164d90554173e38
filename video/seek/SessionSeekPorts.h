#pragma once

#include "video/decoder/DecodedPicture.h"
#include "video/seek/SeekPorts.h"

namespace video {

class MovieSession;
class MpegStream;

// The seek machinery's view of an open session: its stream's read buffer, its decoder, its
// display queue, its player's steps, and the pictures it still holds (the decoder's references,
// the picture on screen and the pool's freed but intact pictures), which seeks and backward
// steps reuse instead of decoding them again.
class SessionSeekPorts final : public SeekPorts {
public:
    SessionSeekPorts(MovieSession& session, MpegStream& stream)
        : session_(session)
        , stream_(stream)
    {
    }

    std::uint32_t Options() const override;
    // The seek's own bits (silent, exact seeking off) stay with the seek.
    void SetOptions(std::uint32_t mask, std::uint32_t values) override { own_ = (own_ & ~mask) | (mask & values); }
    void ResetInput() override;
    void RestartAtStart() override;
    void ReadAt(std::uint64_t offset, std::uint32_t length) override;
    void ResetAfterSeek() override;
    void NumberNextFromIndex() override;
    std::uint32_t Step(WorkReport* report) override;
    bool TakeCachedNewest(std::int32_t frame) override;
    bool TakeCachedPrevious(std::int32_t frame) override;
    bool TakeCachedTarget(std::int32_t frame) override;
    void InvalidateAfter(std::int32_t frame) override;
    std::uint64_t SourceSize() const override;
    std::uint64_t SourcePosition() const override;
    std::uint32_t StartOffset() const override;
    bool HasSystemLayer() const override;
    std::int32_t FrameCount() override;

    // Backward play decodes with the decoder alone, inside the player's work call.
    void SetDirectSteps(bool direct) { direct_ = direct; }

    // The frame count estimate kept while exact seeking is off.
    std::int32_t lastEstimate = 0;
    // Diagnostics: pictures decoded for seeks and backward steps so far.
    std::uint32_t StepsTaken() const { return steps_; }

private:
    // A complete picture of the frame held anywhere in the session, else null.
    DecodedPicture* FindHeld(std::int32_t frame);
    // Gives a former reference back to the pool unless it is still queued, on screen or `keep`.
    void LetGo(DecodedPicture* picture, const DecodedPicture* keep);

    MovieSession& session_;
    MpegStream& stream_;
    std::uint32_t own_ = 0;
    bool direct_ = false;
    std::uint32_t steps_ = 0;
};

} // namespace video
