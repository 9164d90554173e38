#pragma once

#include "video/decoder/DecoderPorts.h"

#include <cstdint>

namespace video {

class FrameIndex;

// Connects the video parser to a session's frame index: passes each header to the index's
// builder hooks and answers the picture number that the seek code last positioned at. Without an
// index it records nothing.
class IndexHooks final : public FrameIndexHooks {
public:
    void Bind(FrameIndex* index) { index_ = index; }
    FrameIndex* Index() const { return index_; }
    void SetCurrentPicture(std::int32_t number) { current_ = number; }

    std::int32_t CurrentPictureNumber() const override { return current_; }
    bool HasSequenceRecord() const override;
    void OnSequenceHeader(int width, int height, int aspect, int rate, int bitRate, int vbv, bool constrained,
        std::int32_t decodeCounter) override;
    std::uint32_t OnGopStart(std::uint32_t offset, std::int32_t decodeCounter) override;
    void OnGop(
        std::uint32_t bytes, std::int32_t decodeCounter, int hours, int minutes, int seconds, int pictures) override;
    void OnPicture(int type, std::uint32_t offset, std::uint32_t bytesBehind, std::int32_t decodeCounter) override;
    void OnEndOfSequence(std::uint32_t offset, std::int32_t decodeCounter) override;
    void OnEndOfStream(std::uint32_t offset, std::int32_t decodeCounter) override;

private:
    FrameIndex* index_ = nullptr;
    std::int32_t current_ = 0;
};

} // namespace video
