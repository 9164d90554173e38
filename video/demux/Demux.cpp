#include "video/demux/Demux.h"

#include "video/api/SessionHandle.h"
#include "video/api/Status.h"
#include "video/demux/DemuxListener.h"
#include "video/demux/StartCode.h"
#include "video/stream/MpegStream.h"

#include <algorithm>

namespace video {

namespace {

constexpr std::size_t kRefillMargin = 40; // refill before parsing when fewer bytes remain
constexpr std::size_t kHeaderMargin = 12; // keep a packet header's fields in the buffer
constexpr std::size_t kPackHeaderSize = 12;
constexpr std::uint32_t kSystemHeaderCode = 0x000001BB;
constexpr std::uint32_t kProgramEndCode = 0x000001B7;
constexpr std::uint32_t kAllOnes = 0xFFFFFFFF;
constexpr std::uint8_t kVideoStream0 = 0xE0;
constexpr std::uint8_t kAudioStream0 = 0xC0;
constexpr std::uint8_t kLastSystemId = 0xBB; // ids up to here carry no packet length
constexpr std::uint8_t kStuffingByte = 0xFF;
// A chopped stream ends on this run: the decoder stops at a pack start code in its video data.
constexpr std::uint8_t kChoppedRun[4] = { 0x00, 0x00, 0x01, 0xBA };

std::size_t Remaining(const MpegStream& s)
{
    return static_cast<std::size_t>(s.dataEnd - s.cursor);
}

// Bytes from the source at the cursor; a written end code does not count.
std::size_t Available(const MpegStream& s)
{
    return s.sourceEnd > s.cursor ? static_cast<std::size_t>(s.sourceEnd - s.cursor) : 0;
}

// Makes `count` source bytes available at the cursor, carrying what is left into a refill.
// False when the source ends first; the end code then stands behind the data.
bool Ensure(MpegStream& s, std::size_t count)
{
    while (Available(s) < count) {
        if (s.Refill(Remaining(s)) == 0)
            return false;
    }
    return true;
}

// Moves the cursor `count` bytes on, refilling as often as needed. When the source ends first,
// the cursor stops on the end code.
void Skip(MpegStream& s, std::size_t count)
{
    while (count > Remaining(s)) {
        count -= Remaining(s);
        s.cursor = s.dataEnd;
        if (s.Refill(0) == 0)
            return;
    }
    s.cursor += count;
}

void Notify(MpegStream& s)
{
    if (s.listener)
        s.listener->AttemptToDisplay();
}

std::uint32_t ReadU16(const std::uint8_t* p)
{
    return std::uint32_t { p[0] } << 8 | p[1];
}

// The low 32 bits of a 33-bit time stamp spread over five bytes with marker bits.
std::uint32_t ReadTimeStamp(const std::uint8_t* p)
{
    return (std::uint32_t { p[0] } >> 1 & 0x3) << 30 | std::uint32_t { p[1] } << 22
        | (std::uint32_t { p[2] } >> 1) << 15 | std::uint32_t { p[3] } << 7 | p[4] >> 1;
}

void RecordTimeStamp(bool& seen, std::uint32_t& first, std::uint32_t& last, std::uint32_t stamp)
{
    if (!seen)
        first = stamp;
    seen = true;
    last = stamp;
}

struct PacketHeader {
    bool ok = false;
    bool hasTimeStamp = false;
    std::uint32_t timeStamp = 0;
    std::uint32_t payloadLength = 0;
};

// Reads a packet header from the cursor (on its start code). Each field is taken only when the
// packet length still covers it and its bytes are in the buffer; otherwise the packet counts as
// corrupt and the cursor stays behind what was read, to resynchronise from there.
PacketHeader ParsePacketHeader(MpegStream& s)
{
    PacketHeader header;
    if (!Ensure(s, 6)) {
        s.cursor += 1;
        return header;
    }
    std::uint32_t n = ReadU16(s.cursor + 4);
    s.cursor += 6;
    for (;;) {
        if (Available(s) < kHeaderMargin)
            Ensure(s, kHeaderMargin);
        if (Available(s) == 0)
            return header;
        if (*s.cursor != kStuffingByte)
            break;
        if (n == 0)
            return header;
        ++s.cursor;
        --n;
    }
    if ((*s.cursor & 0xC0) == 0x40) { // STD buffer size
        if (n < 2 || Available(s) < 2)
            return header;
        s.cursor += 2;
        n -= 2;
        if (!Ensure(s, kHeaderMargin) && Available(s) == 0)
            return header;
    }
    const std::uint8_t marker = *s.cursor;
    if ((marker & 0xF0) == 0x20 || (marker & 0xF0) == 0x30) {
        const std::uint32_t fieldSize = (marker & 0xF0) == 0x20 ? 5 : 10; // PTS, or PTS and DTS (ignored)
        if (n < fieldSize || Available(s) < fieldSize)
            return header;
        header.hasTimeStamp = true;
        header.timeStamp = ReadTimeStamp(s.cursor);
        s.cursor += fieldSize;
        n -= fieldSize;
    } else if (marker == 0x0F) {
        if (n < 1)
            return header;
        s.cursor += 1;
        n -= 1;
    }
    header.ok = true;
    header.payloadLength = n;
    return header;
}

void FeedAudio(MpegStream& s, std::uint32_t length)
{
    while (length > 0) {
        const std::size_t piece = std::min<std::size_t>(length, Available(s));
        if (piece > 0 && s.listener)
            s.listener->FeedAudio({ s.cursor, piece }, s.audioTimeStamp);
        s.cursor += piece;
        length -= static_cast<std::uint32_t>(piece);
        if (length > 0 && s.Refill(0) == 0)
            return;
    }
}

// One packet of audio or video stream 0. True when it was video: the run is then set.
bool HandlePacket(MpegStream& s, std::uint8_t id, const std::uint8_t*& runStart, const std::uint8_t*& runEnd)
{
    const PacketHeader header = ParsePacketHeader(s);
    if (!header.ok) {
        ++s.counters.corruptPackets;
        return false;
    }
    s.counters.streamIds.set(id);
    if (id == kAudioStream0) {
        ++s.counters.audioPackets;
        s.audioTimeStamp = header.hasTimeStamp ? header.timeStamp : 0;
        if (header.hasTimeStamp)
            RecordTimeStamp(s.counters.audioTimeStampSeen, s.counters.firstAudioTimeStamp,
                s.counters.lastAudioTimeStamp, header.timeStamp);
        FeedAudio(s, header.payloadLength);
        return false;
    }
    ++s.counters.videoPackets;
    s.videoTimeStamp = header.hasTimeStamp ? header.timeStamp : 0;
    if (header.hasTimeStamp)
        RecordTimeStamp(s.counters.videoTimeStampSeen, s.counters.firstVideoTimeStamp, s.counters.lastVideoTimeStamp,
            header.timeStamp);
    s.declaredLength = header.payloadLength;
    const std::size_t inBuffer = std::min<std::size_t>(header.payloadLength, Available(s));
    s.bytesBeyond = header.payloadLength - static_cast<std::uint32_t>(inBuffer);
    runStart = s.cursor;
    runEnd = s.cursor + inBuffer;
    return true;
}

void SystemHeader(MpegStream& s)
{
    if (!Ensure(s, 9)) {
        s.cursor += 1;
        return;
    }
    const std::uint8_t* p = s.cursor;
    s.rateBound = (std::uint32_t { p[6] } & 0x7F) << 15 | std::uint32_t { p[7] } << 7 | p[8] >> 1;
    Skip(s, ReadU16(p + 4) + 6);
}

void SkipOtherPacket(MpegStream& s, std::uint8_t id)
{
    if (id <= kLastSystemId) {
        Skip(s, 5);
        return;
    }
    if (!Ensure(s, 6)) {
        s.cursor += 1;
        return;
    }
    ++s.counters.otherPackets;
    s.counters.streamIds.set(id);
    Skip(s, ReadU16(s.cursor + 4) + 6);
}

} // namespace

std::int32_t Demux::FetchVideo(void* sessionHandle, const PayloadDescriptor** out)
{
    MpegStream* stream = SessionHandle::Stream(sessionHandle);
    if (!stream)
        return status::kNotOpen;
    return FetchVideo(*stream, out);
}

std::int32_t Demux::FetchVideo(MpegStream& stream, const PayloadDescriptor** out)
{
    const std::uint8_t* start = nullptr;
    const std::uint8_t* end = nullptr;
    bool inBuffer = true;
    if (stream.cursor < stream.runEnd) {
        start = stream.cursor;
        end = stream.runEnd;
    } else if (stream.flags & MpegStream::kChoppedBits) {
        start = kChoppedRun;
        end = kChoppedRun + sizeof kChoppedRun;
        inBuffer = false;
    } else {
        const std::int32_t result = NextVideoPayload(stream, start, end);
        if (result != status::kSuccess)
            return result;
    }
    PayloadDescriptor& payload = stream.payload;
    payload.start = start;
    payload.length = static_cast<std::uint32_t>(end - start);
    payload.videoTimeStamp = stream.videoTimeStamp;
    payload.audioTimeStamp = stream.audioTimeStamp;
    if (inBuffer) {
        payload.sourcePosition = stream.bufferStartPosition + static_cast<std::uint64_t>(start - stream.BufferStart());
        stream.cursor = end;
        stream.runEnd = end;
    }
    if (out)
        *out = &payload;
    return status::kSuccess;
}

std::int32_t Demux::NextVideoPayload(MpegStream& s, const std::uint8_t*& runStart, const std::uint8_t*& runEnd)
{
    if (!s.HasSystemLayer()) {
        s.Refill(0);
        Notify(s);
        runStart = s.cursor;
        runEnd = s.dataEnd;
        return status::kSuccess;
    }
    if (s.bytesBeyond > 0) {
        const std::size_t read = s.Refill(0);
        const std::size_t taken = std::min<std::size_t>(read, s.bytesBeyond);
        s.bytesBeyond -= static_cast<std::uint32_t>(taken);
        if (read == 0) {
            s.bytesBeyond = 0; // the source ended inside the packet: hand over the end code
            runStart = s.cursor;
            runEnd = s.dataEnd;
            return status::kSuccess;
        }
        runStart = s.cursor;
        runEnd = s.cursor + taken;
        return status::kSuccess;
    }
    for (;;) {
        if (Remaining(s) < kRefillMargin) {
            s.Refill(Remaining(s));
            Notify(s);
        }
        Ensure(s, 4);
        const std::uint32_t word = ReadStartCode(s.cursor);
        if (word == MpegStream::kEndCode) {
            runStart = s.cursor;
            runEnd = s.cursor + 4;
            return status::kSuccess;
        }
        if (word == 0) {
            s.cursor += 2;
        } else if (word == 1) {
            s.cursor += 1;
        } else if (word == kProgramEndCode || word == kAllOnes) {
            s.cursor += 4;
        } else if (word == MpegStream::kPackStartCode) {
            ++s.counters.packs;
            Skip(s, kPackHeaderSize);
        } else if (word == kSystemHeaderCode) {
            SystemHeader(s);
        } else if (word == (0x100u | kAudioStream0) || word == (0x100u | kVideoStream0)) {
            if (HandlePacket(s, static_cast<std::uint8_t>(word), runStart, runEnd))
                return status::kSuccess;
        } else if ((word >> 8) == 1) {
            SkipOtherPacket(s, static_cast<std::uint8_t>(word));
        } else {
            s.cursor += 1;
        }
        Notify(s);
    }
}

} // namespace video
