#pragma once

#include "video/decoder/FixedPicturePool.h"
#include "video/decoder/MemoryStreamInput.h"
#include "video/decoder/VideoDecoder.h"
#include "video/index/FrameIndex.h"
#include "video/seek/IndexHooks.h"
#include "video/seek/SeekPorts.h"
#include "video/seek/Seeker.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace video {

// A bare video stream in memory with its frame index and the seek machinery, driven without a
// player: the index is loaded from beside the movie or built while seeking, and written back
// when the decoder is destroyed.
class SeekDecoder final : public SeekPorts {
public:
    // The stream must outlive the decoder. dialog and messageBox may be null.
    SeekDecoder(std::span<const std::uint8_t> stream, std::string moviePath, platform::ProgressDialog* dialog,
        platform::MessageBox* messageBox);

    // Loads or prepares the index and reads the stream's first pictures. 0 or the decoder's error.
    [[nodiscard]] std::int32_t Open();
    [[nodiscard]] std::int32_t Seek(std::int32_t frame) { return seeker_.Seek(frame); }
    // Decodes the next picture; answers the decoder's status, and in `shown` the picture to show
    // after it (null when none).
    std::uint32_t Next(const DecodedPicture*& shown);

    VideoDecoder& Decoder() { return decoder_; }
    FrameIndex* Index() { return index_.get(); }
    SeekSession& Session() { return session_; }
    Seeker& GetSeeker() { return seeker_; }
    void SetMmx(bool mmx) { decoder_.SetMmx(mmx); }

    std::uint32_t Options() const override { return options_; }
    void SetOptions(std::uint32_t mask, std::uint32_t values) override;
    void ResetInput() override { decoder_.ResetInput(); }
    void RestartAtStart() override;
    void ReadAt(std::uint64_t offset, std::uint32_t length) override;
    void ResetAfterSeek() override { decoder_.ResetAfterSeek(); }
    void NumberNextFromIndex() override { decoder_.State().numberFromIndex = true; }
    std::uint32_t Step(WorkReport* report) override;
    // Pictures are not kept between seeks here: each seek decodes what it needs.
    bool TakeCachedNewest(std::int32_t) override { return false; }
    bool TakeCachedPrevious(std::int32_t) override { return false; }
    bool TakeCachedTarget(std::int32_t) override { return false; }
    void InvalidateAfter(std::int32_t) override { }
    std::uint64_t SourceSize() const override { return stream_.size(); }
    std::uint64_t SourcePosition() const override { return input_.Position(); }
    std::uint32_t StartOffset() const override { return 0; }
    bool HasSystemLayer() const override { return false; }
    std::int32_t FrameCount() override;

private:
    std::span<const std::uint8_t> stream_;
    MemoryStreamInput input_;
    FixedPicturePool pool_;
    IndexHooks hooks_;
    VideoDecoder decoder_;
    std::unique_ptr<FrameIndex> index_;
    SeekSession session_;
    Seeker seeker_;
    std::uint32_t options_ = 0;
    DecodedPicture* shown_ = nullptr;
};

} // namespace video
