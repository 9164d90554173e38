#pragma once

#include "video/decoder/BlockDecoder.h"
#include "video/decoder/DecoderState.h"
#include "video/decoder/ReferencePictures.h"
#include "video/decoder/SliceDecoder.h"

#include <cstdint>
#include <string>

namespace video {

// The picture layer of the MPEG-1 video decoder: finds start codes, reads the sequence, group and
// picture headers, lets ReferencePictures keep the references and drop pictures, and hands each
// slice to the SliceDecoder. One call handles start codes until a picture is finished or dropped,
// or until a status stops it.
class VideoDecoder {
public:
    static constexpr int kMaxWidth = 352;
    static constexpr int kMaxHeight = 240;
    // Decoded audio frames queued at the device (about 0.9 s of sound) above which picture
    // decoding waits.
    static constexpr int kAudioBacklogLimit = 35;

    // The ports must outlive the decoder; host and index may be null (do-nothing defaults). The
    // coefficient tables are shared with the other decoders of `ipcNamespace`, in any process.
    VideoDecoder(StreamInput& input, PictureSupply& pool, const std::string& ipcNamespace, DecoderHost* host = nullptr,
        FrameIndexHooks* index = nullptr);
    VideoDecoder(const VideoDecoder&) = delete;
    VideoDecoder& operator=(const VideoDecoder&) = delete;

    // Returns kStatusPictureHandled, kStatusPictureDropped (report receives the number and type),
    // kStatusTryLater, kStatusPackStart, kStatusEndOfStream, kStatusBadData,
    // kStatusPictureTooLarge, 0 (a group start to be handled again), or what AttemptToDisplay gave.
    std::uint32_t DecodePicture(PictureReport* report);

    void ResetCounters();
    void ResetInput();
    void ResetAfterSeek();
    // The display counter and the stream offset of the start code in the window.
    void GetPosition(std::int32_t& displayCounter, std::uint32_t& offset) const;

    // The caller's option word (drop bits, whole-pixel averaging, passing over end codes).
    void SetOptions(std::uint32_t options);
    // The MMX forms of reconstruction and prediction (the default) or the plain ones.
    void SetMmx(bool mmx);
    // Stamps every picture's display number into it (the "ShowFrameNumbers" setting).
    void SetShowFrameNumbers(bool show) { s_.showFrameNumbers = show; }

    // The picture to show after this call, if any; taking it clears it.
    DecodedPicture* TakeReady();

    DecoderState& State() { return s_; }
    const DecoderState& State() const { return s_; }

private:
    static std::size_t Refill(BitReader& reader, void* user);

    // Finds the next start code and leaves it complete in the window; answers its value.
    std::uint32_t NextStartCode();
    void ConsumeStartCode() { s_.reader.bitIndex = -1; }
    std::uint32_t StartCodeOffset() const;
    bool InputDry() const;
    void SkipExtraInformation();

    std::uint32_t ReadSequenceHeader();
    std::uint32_t ReadGopHeader();
    std::uint32_t ReadPictureHeader();
    std::uint32_t DecodeSlices(std::uint32_t code, PictureReport* report);
    std::uint32_t HandleSequenceEnd();
    // The end of the sequence: the newest reference becomes the last picture to show, and the
    // decoder answers the end from then on.
    std::uint32_t EndSequence();
    void SetSize(int width, int height);

    StreamInput& input_;
    DecoderHost defaultHost_;
    FrameIndexHooks defaultIndex_;
    DecoderState s_;
    BlockDecoder blocks_;
    SliceDecoder slices_;
    ReferencePictures references_;

    // Chunk bookkeeping: stream offsets and sizes of the current and the previous chunk.
    std::uint32_t chunkOffset_ = 0;
    std::uint32_t previousChunkOffset_ = 0;
    std::size_t previousChunkSize_ = 0;
};

} // namespace video
