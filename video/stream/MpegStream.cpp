#include "video/stream/MpegStream.h"

#include "video/api/Status.h"
#include "video/demux/StartCode.h"
#include "video/seek/ClipList.h"
#include "video/seek/StreamSeek.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace video {

namespace {

// Room for the end code behind the fullest buffer.
constexpr std::size_t kBufferCapacity = MpegStream::kBlockCapacity + MpegStream::kTail + 4;

} // namespace

std::int32_t MpegStream::Create(
    std::unique_ptr<InputSource> source, std::uint32_t startOffset, std::unique_ptr<MpegStream>& out)
{
    std::unique_ptr<MpegStream> stream(new (std::nothrow) MpegStream);
    if (!stream)
        return status::kOutOfMemory;
    try {
        stream->buffer_.resize(kBufferCapacity);
    } catch (const std::bad_alloc&) {
        return status::kOutOfMemory;
    }
    stream->source_ = std::move(source);
    stream->blockSize_ = std::clamp<std::size_t>(stream->source_->BlockSize(), 1, kBlockCapacity);
    stream->size_ = stream->source_->Size();
    stream->Restart(startOffset);
    out = std::move(stream);
    return status::kSuccess;
}

MpegStream::~MpegStream()
{
    if (source_)
        source_->Close(0);
}

std::size_t MpegStream::Refill(std::size_t carry)
{
    std::uint8_t* const buffer = buffer_.data();
    const std::size_t held = static_cast<std::size_t>(dataEnd - buffer);
    carry = std::min({ carry, held, kBufferCapacity - 4 });
    // Only bytes from the source are carried; an end code written behind them is dropped.
    const std::uint8_t* tail = dataEnd - carry;
    carry = sourceEnd > tail ? static_cast<std::size_t>(sourceEnd - tail) : 0;
    std::memmove(buffer, tail, carry);
    std::size_t wanted = carry > kTail ? blockSize_ + kTail - std::min(carry, blockSize_ + kTail) : blockSize_;
    wanted = std::min(wanted, kBufferCapacity - 4 - carry);
    const std::int64_t got = wanted > 0 ? source_->Read(buffer + carry, wanted) : 0;
    const std::size_t read = got > 0 ? std::min(static_cast<std::size_t>(got), wanted) : 0;

    bufferStartPosition = bufferEndPosition - std::min<std::uint64_t>(carry, bufferEndPosition);
    bufferEndPosition += read;
    cursor = buffer;
    runEnd = buffer;
    sourceEnd = buffer + carry + read;
    if (read > 0) {
        dataEnd = sourceEnd;
    } else {
        WriteStartCode(buffer + carry, kEndCode);
        dataEnd = buffer + carry + 4;
    }
    return read;
}

void MpegStream::ReadAt(std::uint64_t offset, std::uint32_t length)
{
    std::uint8_t* const buffer = buffer_.data();
    const std::size_t held = static_cast<std::size_t>(dataEnd - buffer);
    if (offset >= bufferStartPosition && offset < bufferStartPosition + held) {
        cursor = buffer + (offset - bufferStartPosition);
    } else {
        source_->Seek(static_cast<std::int64_t>(offset), 0);
        bufferStartPosition = bufferEndPosition = offset;
        // Read up to the next block boundary, so later refills stay aligned to blocks.
        const std::size_t wanted = static_cast<std::size_t>((blockSize_ - offset % blockSize_) % blockSize_);
        const std::int64_t got = wanted > 0 ? source_->Read(buffer, wanted) : 0;
        const std::size_t read = got > 0 ? std::min(static_cast<std::size_t>(got), wanted) : 0;
        bufferEndPosition += read;
        cursor = buffer;
        dataEnd = sourceEnd = buffer + read;
    }
    const std::size_t available = static_cast<std::size_t>(dataEnd - cursor);
    if (HasSystemLayer() && length < available) {
        runEnd = cursor + length;
        bytesBeyond = 0;
    } else if (HasSystemLayer()) {
        runEnd = dataEnd;
        bytesBeyond = static_cast<std::uint32_t>(length - available);
    } else {
        runEnd = dataEnd;
        bytesBeyond = 0;
    }
}

void MpegStream::Restart(std::uint32_t startOffset)
{
    startOffset_ = startOffset;
    if (size_ >= startOffset)
        source_->Seek(startOffset, 0);
    bufferStartPosition = bufferEndPosition = startOffset;
    bytesBeyond = 0;
    cursor = dataEnd = sourceEnd = runEnd = buffer_.data();
    Refill(0);
    FindFirstStartCode();
}

void MpegStream::FindFirstStartCode()
{
    for (;;) {
        if (dataEnd - cursor < 4)
            Refill(static_cast<std::size_t>(dataEnd - cursor));
        const std::uint32_t word = ReadStartCode(cursor);
        if (word == kPackStartCode) {
            kind_ = Kind::System;
            return;
        }
        if (word == kSequenceHeaderCode) {
            kind_ = Kind::BareVideo;
            // The first fetch hands the decoder everything from the sequence header on.
            runEnd = dataEnd;
            return;
        }
        if ((word >> 8) == 1) {
            kind_ = Kind::Unrecognised;
            return;
        }
        cursor += word == 0 ? 2 : 1;
    }
}

} // namespace video
