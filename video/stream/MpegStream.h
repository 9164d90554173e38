#pragma once

#include "video/demux/DemuxCounters.h"
#include "video/demux/PayloadDescriptor.h"
#include "video/stream/InputSource.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace video {

class DemuxListener;
class StreamSeek;
struct ClipList;

// One open movie: its source, the read buffer over it, and the state the demultiplexer keeps
// between calls. The buffer holds one block plus a carried-over tail of up to 40 bytes; the
// demultiplexer and the decoder read in place between `cursor` and `dataEnd`.
class MpegStream {
public:
    static constexpr std::size_t kBlockCapacity = 32768;
    static constexpr std::size_t kTail = 40;
    // Bytes 00 00 01 B9 are written behind the data when the source has nothing more.
    static constexpr std::uint32_t kEndCode = 0x000001B9;
    static constexpr std::uint32_t kPackStartCode = 0x000001BA;
    static constexpr std::uint32_t kSequenceHeaderCode = 0x000001B3;
    // Flag bits that mark a chopped stream.
    static constexpr std::uint32_t kChoppedBits = 0x1 | 0x4;

    enum class Kind { Unrecognised, System, BareVideo };

    // Builds the stream over an opened source: seeks to `startOffset` when the source is at least
    // that long, fills the buffer and looks for the first start code. 0x800F0013 when memory is
    // lacking; otherwise 0 and the stream, whose kind may be Unrecognised.
    [[nodiscard]] static std::int32_t Create(
        std::unique_ptr<InputSource> source, std::uint32_t startOffset, std::unique_ptr<MpegStream>& out);
    ~MpegStream();

    // Keeps the last `carry` bytes before dataEnd (never a written end code), moves them to the
    // start of the buffer with the cursor on them and reads a block behind them. Answers the bytes
    // read from the source; with none, 00 00 01 B9 stands behind the carried bytes so that every
    // parser meets an end code.
    std::size_t Refill(std::size_t carry);
    // Moves the cursor to source position `offset`, reading from the source when it lies outside
    // the buffer. The current run then covers `length` bytes (a system stream; what lies beyond
    // the buffer is counted in bytesBeyond) or the whole buffer (a bare video stream).
    void ReadAt(std::uint64_t offset, std::uint32_t length);
    // Reading starts again at `startOffset`, which becomes the stream's start: the buffer is
    // emptied, the source seeks there and the first start code decides the kind again.
    void Restart(std::uint32_t startOffset);

    Kind GetKind() const { return kind_; }
    bool HasSystemLayer() const { return kind_ == Kind::System; }
    InputSource& Source() { return *source_; }
    std::uint32_t SourceSize() const { return size_; }
    std::uint32_t StartOffset() const { return startOffset_; }
    const std::uint8_t* BufferStart() const { return buffer_.data(); }
    std::size_t BlockSize() const { return blockSize_; }

    // Read buffer state, shared with the demultiplexer.
    const std::uint8_t* cursor = nullptr;
    const std::uint8_t* dataEnd = nullptr;
    // End of the bytes that came from the source: dataEnd, or 4 bytes before it when the end code
    // was written behind them.
    const std::uint8_t* sourceEnd = nullptr;
    const std::uint8_t* runEnd = nullptr; // end of the run last handed to the decoder
    std::uint64_t bufferStartPosition = 0; // source position of the buffer's first byte
    std::uint64_t bufferEndPosition = 0; // source position after its last byte
    std::uint32_t bytesBeyond = 0; // bytes of the current video packet not yet in the buffer
    std::uint32_t declaredLength = 0; // payload length of the last video packet
    std::uint32_t videoTimeStamp = 0;
    std::uint32_t audioTimeStamp = 0;
    std::uint32_t rateBound = 0; // from the system header, in units of 50 bytes/s
    std::uint32_t flags = 0; // kChoppedBits
    PayloadDescriptor payload;
    DemuxCounters counters;
    DemuxListener* listener = nullptr;
    void* sessionHandle = nullptr;
    std::string path;
    // The aggregate file and sub-file that hold the movie's frame index (-1: beside the movie).
    std::string aggregatePath;
    std::int32_t indexSubfile = -1;
    // The frame index and seek machinery, made on the first seek; goes (writing a changed index)
    // with the stream.
    std::unique_ptr<StreamSeek> seek;
    // A clip list's stream: the list, carried from clip to clip (null for a plain movie).
    std::unique_ptr<ClipList> clips;

private:
    MpegStream() = default;
    void FindFirstStartCode();

    std::unique_ptr<InputSource> source_;
    std::vector<std::uint8_t> buffer_;
    std::size_t blockSize_ = 0;
    std::uint32_t size_ = 0;
    std::uint32_t startOffset_ = 0;
    Kind kind_ = Kind::Unrecognised;
};

} // namespace video
