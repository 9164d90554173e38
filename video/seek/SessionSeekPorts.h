#pragma once

#include "video/seek/SeekPorts.h"

namespace video {

class MovieSession;
class MpegStream;

// The seek machinery's view of an open session: its stream's read buffer, its decoder, its
// display queue and its player's steps. The held-picture lookups answer nothing yet, so every
// exact seek decodes what its plan needs.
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
    bool TakeCachedNewest(std::int32_t) override { return false; }
    bool TakeCachedPrevious(std::int32_t) override { return false; }
    bool TakeCachedTarget(std::int32_t) override { return false; }
    void InvalidateAfter(std::int32_t) override { }
    std::uint64_t SourceSize() const override;
    std::uint64_t SourcePosition() const override;
    std::uint32_t StartOffset() const override;
    bool HasSystemLayer() const override;
    std::int32_t FrameCount() override;

    // Backward play decodes with the decoder alone, inside the player's work call.
    void SetDirectSteps(bool direct) { direct_ = direct; }

    // The frame count estimate kept while exact seeking is off.
    std::int32_t lastEstimate = 0;

private:
    MovieSession& session_;
    MpegStream& stream_;
    std::uint32_t own_ = 0;
    bool direct_ = false;
};

} // namespace video
