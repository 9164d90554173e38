/*
 * Walks an MPEG-1 video stream from start code to start code and updates the shared DecoderState
 * from the headers it reads. NextStartCode leaves the code unread in the reader's window and
 * answers the same one again until it is consumed, so a step that returns early is resumed at that
 * code by the next DecodePicture call. A picture header settles the buffer and coding type, the
 * slices behind it fill the picture, and the first code that is not a slice completes it. Refill
 * keeps the chunk offsets from which positions for the frame index are worked out. Once a sequence
 * has ended, calls answer the end until a reset clears that state.
 */
#include "video/decoder/VideoDecoder.h"

#include "video/bitstream/PictureRate.h"
#include "video/bitstream/StartCodes.h"
#include "video/decoder/FrameNumberOverlay.h"

namespace video {

namespace {

bool IsSlice(std::uint32_t code)
{
    return code >= startcode::kFirstSlice && code <= startcode::kLastSlice;
}

// Reads the full-pel bit and the 3-bit f_code, in stream order, and derives the vector limits. An
// f_code of 3 gives rSize 2, f 4 and the range -64 to 63.
VectorRange ReadRange(BitReader& reader)
{
    VectorRange range;
    range.fullPel = reader.Read(1);
    // f_code 0 is forbidden; it is read as 1 so that the range stays defined.
    const int fCode = static_cast<int>(reader.Read(3));
    range.rSize = fCode > 0 ? fCode - 1 : 0;
    range.f = 1 << range.rSize;
    range.upper = 16 * range.f - 1;
    range.lower = -16 * range.f;
    return range;
}

} // namespace

// blocks_, slices_ and references_ keep working on s_, so s_ has to stay declared before them. The
// refill callback carries this object's address, which copying would leave pointing at the wrong
// decoder.
VideoDecoder::VideoDecoder(
    StreamInput& input, PictureSupply& pool, const std::string& ipcNamespace, DecoderHost* host, FrameIndexHooks* index)
    : input_(input)
    , blocks_(s_.reader, s_.tables)
    , slices_(s_, blocks_)
    , references_(s_)
{
    s_.tables.Attach(ipcNamespace);
    s_.pool = &pool;
    s_.host = host ? host : &defaultHost_;
    s_.index = index ? index : &defaultIndex_;
    s_.reader.SetRefill(&Refill, this);
    blocks_.SetScale(1);
    SetMmx(true);
}

void VideoDecoder::SetOptions(std::uint32_t options)
{
    s_.options = options;
    s_.savedOptions = options;
}

// The flag in the shared state and the one in the block decoder must agree, so change them only
// together, through here.
void VideoDecoder::SetMmx(bool mmx)
{
    s_.mmx = mmx;
    blocks_.SetMmx(mmx);
}

DecodedPicture* VideoDecoder::TakeReady()
{
    DecodedPicture* ready = s_.ready;
    s_.ready = nullptr;
    return ready;
}

// Called by the reader when its chunk is used up. The chunk being left becomes the previous one
// before the new offset is stored, because a start code may straddle the two and StartCodeOffset
// then needs both.
std::size_t VideoDecoder::Refill(BitReader& reader, void* user)
{
    auto* self = static_cast<VideoDecoder*>(user);
    std::uint32_t offset = 0;
    const std::size_t count = self->input_.Fetch(reader, offset);
    if (count == 0) {
        // The end code that the reader puts behind the data stands right after the last chunk, so
        // an end reported there (to the frame index) has the offset where the data ends.
        if (reader.ChunkStart() != BitReader::kSequenceEndCode && reader.ChunkSize() > 0) {
            self->previousChunkOffset_ = self->chunkOffset_;
            self->previousChunkSize_ = reader.ChunkSize();
            self->chunkOffset_ += static_cast<std::uint32_t>(reader.ChunkSize());
        }
        return 0;
    }
    self->previousChunkOffset_ = self->chunkOffset_;
    self->previousChunkSize_ = reader.ChunkSize();
    self->chunkOffset_ = offset;
    return count;
}

bool VideoDecoder::InputDry() const
{
    // Compares the chunk's address, not its bytes, so a sequence end code that is really in the
    // stream does not count as dry input.
    return s_.reader.ChunkStart() == BitReader::kSequenceEndCode;
}

std::uint32_t VideoDecoder::StartCodeOffset() const
{
    const BitReader& r = s_.reader;
    // The reader stands just behind the four bytes of the start code. With a chunk at offset 1000
    // and 10 bytes taken, the code began at 1006; with only 2 taken the difference is -2, and a
    // previous chunk of 1000 bytes at offset 0 gives 998. Marking the code consumed does not move
    // the reader, so the offset holds until the next byte is loaded.
    const std::ptrdiff_t difference = (r.current - r.ChunkStart()) - 4;
    if (difference >= 0)
        return chunkOffset_ + static_cast<std::uint32_t>(difference);
    // The start code began in the previous chunk.
    return static_cast<std::uint32_t>(previousChunkOffset_ + previousChunkSize_ + difference);
}

std::uint32_t VideoDecoder::NextStartCode()
{
    BitReader& r = s_.reader;
    // All 32 bits are unread and begin with 00 00 01: an earlier search already found this code
    // and nobody consumed it.
    if (r.bitIndex == 31 && (r.window >> 8) == 1)
        return r.window & 0xFF;
    // Counts zero bytes until 00 00 01; the byte after it is the code.
    struct PrefixScan {
        int zeros = 0;
        bool complete = false;
        void Feed(std::uint32_t byte)
        {
            complete = byte == 1 && zeros >= 2;
            zeros = byte == 0 ? zeros + 1 : 0;
        }
    } scan;
    // Rebuilds the window as 00 00 01 and the code with every bit unread, the form that the test
    // at the top recognises on a repeated call.
    const auto take = [&r](std::uint32_t code) {
        r.window = 0x100 | code;
        r.bitIndex = 31;
        return code;
    };
    // The bytes in the window count as scanned: zeros already read may begin a prefix, but only
    // a byte that is still wholly unread can be the code itself.
    if (r.bitIndex >= 0) {
        // Only whole unread bytes count: with bitIndex 12, 13 bits are left and unread is 1, so
        // just the lowest byte may still be the code.
        const int unread = (r.bitIndex + 1) / 8;
        for (int i = 3; i >= 0; --i) {
            const std::uint32_t byte = (r.window >> (8 * i)) & 0xFF;
            if (scan.complete && i < unread) {
                // Bytes loaded behind the code are read again, when they are still in hand.
                if (r.current - r.ChunkStart() >= i)
                    r.current -= i;
                return take(byte);
            }
            // A byte behind a complete prefix that was already read, even in part, cannot be the
            // code. Feeding 0x100, which is neither 0 nor 1, restarts the scan.
            scan.Feed(scan.complete ? 0x100 : byte);
        }
    }
    // The scan state carries over from the window, so a prefix split between the window and the
    // following bytes is still found.
    for (;;) {
        const std::uint32_t byte = r.NextByte();
        if (scan.complete)
            return take(byte);
        scan.Feed(byte);
    }
}

// Each 1 bit announces one more byte of extra information; the 0 bit that ends the list is
// consumed too.
void VideoDecoder::SkipExtraInformation()
{
    while (s_.reader.Read(1))
        s_.reader.Skip(8);
}

// The display counter starts at -1 so that the picture count, which is the counter plus one, is 0
// before anything is shown.
void VideoDecoder::ResetCounters()
{
    s_.displayCounter = -1;
    s_.decodeCounter = 0;
    s_.pendingStatus = kStatusPictureHandled;
    s_.ended = false;
    s_.host->ResetStrategyFilter();
}

// Drops the buffered bits and registers the refill again, but leaves the counters and the pending
// status alone.
void VideoDecoder::ResetInput()
{
    s_.reader.Reset();
    s_.reader.SetRefill(&Refill, this);
    s_.ended = false;
    s_.host->ResetStrategyFilter();
}

void VideoDecoder::ResetAfterSeek()
{
    // With numberFromIndex set, the counters stay as they are here; EndSequence is one place that
    // takes the number from the index later.
    if (!s_.numberFromIndex)
        s_.displayCounter = s_.decodeCounter = s_.index->CurrentPictureNumber();
    ResetInput();
    s_.pendingStatus = kStatusPictureHandled;
}

void VideoDecoder::GetPosition(std::int32_t& displayCounter, std::uint32_t& offset) const
{
    displayCounter = s_.displayCounter;
    offset = StartCodeOffset();
}

std::uint32_t VideoDecoder::DecodePicture(PictureReport* report)
{
    for (;;) {
        if (s_.ended) {
            s_.index->OnEndOfStream(StartCodeOffset(), s_.decodeCounter);
            return kStatusEndOfStream;
        }
        // The host is asked before any start code is searched for, so returning its answer loses
        // no input.
        if (const std::uint32_t shown = s_.host->AttemptToDisplay(report))
            return shown;
        const std::uint32_t code = NextStartCode();
        if (code == startcode::kPictureStart) {
            // A status of 0 means the header was read, and the loop goes on to the slices within
            // the same call.
            if (const std::uint32_t status = ReadPictureHeader())
                return status;
        } else if (IsSlice(code)) {
            return DecodeSlices(code, report);
        } else if (code == startcode::kSequenceHeader) {
            ConsumeStartCode();
            if (const std::uint32_t status = ReadSequenceHeader())
                return status;
        } else if (code == startcode::kSequenceEnd) {
            // A dry source keeps answering the end code, so it always ends the sequence.
            if (!(s_.options & DecoderState::kPassEndCodes) || InputDry())
                return HandleSequenceEnd();
            ConsumeStartCode();
        } else if (code == startcode::kGroupStart) {
            // On refusal the group start code is still in the window. The caller gets 0 and meets
            // the same code on its next call.
            if (ReadGopHeader() != 0)
                return 0;
        } else if (code == startcode::kSystemEnd) {
            ConsumeStartCode();
            if (!(s_.options & DecoderState::kPassEndCodes)) {
                // A stream that stops without a sequence end code still shows its last reference
                // picture and ends its sequence; every later call then answers the end.
                if (s_.width > 0)
                    return EndSequence();
                // No sequence header has given a size yet, so there is no picture to show. The
                // ended flag stays clear, and a later call searches on.
                s_.index->OnEndOfStream(StartCodeOffset(), s_.decodeCounter);
                return kStatusEndOfStream;
            }
        } else if (code == startcode::kPackStart) {
            ConsumeStartCode();
            return kStatusPackStart;
        } else {
            ConsumeStartCode();
        }
    }
}

void VideoDecoder::SetSize(int width, int height)
{
    s_.width = width;
    s_.height = height;
    s_.host->ResizeView(width, height);
    s_.pool->SetPictureSize(width, height);
    // Partial macroblocks count as whole ones: 352 by 240 gives 22 columns, 15 rows and 330
    // macroblocks, while a width of 100 gives 7 columns.
    s_.mbColumns = (width + 15) / 16;
    s_.mbRows = (height + 15) / 16;
    s_.mbCount = s_.mbColumns * s_.mbRows;
    const std::size_t chromaBase = DecodedPicture::kDataAt + s_.mbRows * DecodedPicture::kMacroblockRowBytes;
    for (int r = 0; r < s_.mbRows; ++r) {
        for (int c = 0; c < s_.mbColumns; ++c) {
            // The tables are indexed by macroblock address, row by row. With 22 columns, address
            // 23 is row 1, column 1: one macroblock row plus 16 bytes into the luma, one chroma
            // row plus 8 bytes into the chroma.
            const int a = r * s_.mbColumns + c;
            s_.lumaOffset[a]
                = static_cast<std::int32_t>(DecodedPicture::kDataAt + r * DecodedPicture::kMacroblockRowBytes + 16 * c);
            s_.chromaOffset[a] = static_cast<std::int32_t>(chromaBase + r * DecodedPicture::kChromaRowBytes + 8 * c);
        }
    }
}

std::uint32_t VideoDecoder::ReadSequenceHeader()
{
    BitReader& r = s_.reader;
    const int width = static_cast<int>(r.Read(12));
    const int height = static_cast<int>(r.Read(12));
    // Checked before anything is stored, so a picture that is too large leaves the earlier size
    // and offset tables in force.
    if (width > kMaxWidth || height > kMaxHeight)
        return kStatusPictureTooLarge;
    if (width != s_.width || height != s_.height)
        SetSize(width, height);
    s_.aspect = static_cast<int>(r.Read(4));
    s_.rate = PictureRate100(r.Read(4));
    // Integer division: a rate of 2997 gives 3003.
    s_.framePeriod = 9'000'000 / s_.rate;
    s_.bitRate = static_cast<int>(r.Read(18));
    r.Skip(1); // marker bit
    s_.vbvSize = static_cast<int>(r.Read(10));
    s_.constrained = r.Read(1);
    // Custom quantiser matrices are read past: reconstruction always uses the default ones.
    for (int matrix = 0; matrix < 2; ++matrix) {
        if (r.Read(1)) {
            for (int i = 0; i < 64; ++i)
                r.Skip(8);
        }
    }
    // Sequence headers may repeat in a stream; they are reported only while the index has no
    // record of one.
    if (!s_.index->HasSequenceRecord()) {
        s_.index->OnSequenceHeader(
            s_.width, s_.height, s_.aspect, s_.rate, s_.bitRate, s_.vbvSize, s_.constrained, s_.decodeCounter);
    }
    return 0;
}

std::uint32_t VideoDecoder::ReadGopHeader()
{
    // Taken before the header is read, since loading further bytes moves the position. It is also
    // the base of the group header's length reported below.
    const std::uint32_t offset = StartCodeOffset();
    // The index may refuse the start; the group start code then stays for the next call.
    if (s_.index->OnGopStart(offset, s_.decodeCounter) == kStatusBadData)
        return kStatusBadData;
    ConsumeStartCode();
    BitReader& r = s_.reader;
    r.Skip(1); // drop_frame_flag
    s_.gopHours = static_cast<int>(r.Read(5));
    s_.gopMinutes = static_cast<int>(r.Read(6));
    r.Skip(1); // marker bit
    s_.gopSeconds = static_cast<int>(r.Read(6));
    s_.gopPictures = static_cast<int>(r.Read(6));
    // closed_gop and broken_link are passed over by the search.
    NextStartCode();
    s_.index->OnGop(
        StartCodeOffset() - offset, s_.decodeCounter, s_.gopHours, s_.gopMinutes, s_.gopSeconds, s_.gopPictures);
    return 0;
}

std::uint32_t VideoDecoder::ReadPictureHeader()
{
    // Nothing is consumed when the picture must wait: its start code is handled again next call.
    if (s_.host->AudioActive() && s_.host->QueuedAudioBlocks() > kAudioBacklogLimit)
        return kStatusTryLater;
    // The buffer is obtained before the start code is consumed, so that an empty pool can also
    // make the picture wait.
    DecodedPicture* fresh = s_.pool->Allocate();
    if (!fresh)
        return kStatusTryLater;
    const std::uint32_t offset = StartCodeOffset();
    ConsumeStartCode();
    BitReader& r = s_.reader;
    r.Skip(10); // temporal_reference
    const int type = static_cast<int>(r.Read(3));
    s_.host->WriteFrameLog(type, s_.decodeCounter);
    s_.index->OnPicture(type, offset, 0, s_.decodeCounter);
    // Counted after the log and the index were told, so both receive the number this picture had
    // before the increment.
    s_.decodeCounter += 1;
    r.Skip(16); // vbv_delay
    // Types 2 (P) and 3 (B) both have this bit set and carry a forward range; type 1 (I) does not.
    if (type & 2) {
        s_.forward = ReadRange(r);
        s_.vectorPredictor[0] = s_.vectorPredictor[1] = 0;
    }
    if (type == DecoderState::kTypeB) {
        s_.backward = ReadRange(r);
        s_.vectorPredictor[2] = s_.vectorPredictor[3] = 0;
    }
    SkipExtraInformation();
    fresh->flags &= ~DecodedPicture::kComplete;
    fresh->frameNumber = -1;
    s_.codingType = type;
    // The new buffer is either taken over here or goes straight back to the pool; otherwise it
    // would be lost to later pictures.
    if (references_.Handle(type, fresh))
        s_.decodeTarget->chromaBase = DecodedPicture::kDataAt + s_.mbRows * DecodedPicture::kMacroblockRowBytes;
    else
        s_.pool->ReturnFront(fresh);
    // Set after the references were handled, so a scan still runs that bookkeeping while
    // DecodeSlices passes over the picture's slices.
    if (s_.index->ScanOnly())
        s_.codingType = DecoderState::kTypeNotDecoded;
    s_.numberFromIndex = false;
    return 0;
}

std::uint32_t VideoDecoder::DecodeSlices(std::uint32_t code, PictureReport* report)
{
    BitReader& r = s_.reader;
    while (IsSlice(code)) {
        // Leaving here keeps the slice's start code in the window and the picture's state in s_,
        // so the next DecodePicture call continues this picture at this slice.
        if (const std::uint32_t shown = s_.host->AttemptToDisplay(report))
            return shown;
        s_.firstMacroblock = true;
        r.bitIndex = -1;
        // The address just before the row's first macroblock, since increments start at 1. With 22
        // columns, slice 3 gives 43, and an increment of 1 leads to 44, the first macroblock of
        // the third row.
        s_.address = (static_cast<int>(code) - 1) * s_.mbColumns - 1;
        const int scale = static_cast<int>(r.Read(5));
        if (scale == 0)
            return kStatusBadData;
        s_.quantScale = scale;
        blocks_.SetScale(scale);
        // Predictions never reach across slices, so everything predicted from earlier macroblocks
        // starts afresh. 1024 is the standard's DC reset value, and -2 keeps even macroblock 0
        // from appearing to follow an intra macroblock.
        s_.dcPredictor = { 1024, 1024, 1024 };
        SkipExtraInformation();
        s_.vectorPredictor = {};
        s_.lastIntraAddress = -2;
        s_.previousBType = 0;
        s_.previousBVectors = {};
        switch (s_.codingType) {
        case DecoderState::kTypeI:
            // The slice's status is not used: after an invalid code, the search below picks up at
            // the next start code and the following slices still decode.
            slices_.DecodeIntraSlice();
            break;
        case DecoderState::kTypeP:
            slices_.DecodePredictedSlice();
            break;
        case DecoderState::kTypeB:
            slices_.DecodeBidirectionalSlice();
            break;
        case DecoderState::kTypeNotDecoded:
            break;
        default:
            return kStatusBadData;
        }
        code = NextStartCode();
    }
    if (s_.resultStatus == kStatusPictureDropped && report) {
        report->frameNumber = s_.displayCounter - 1;
        report->type = s_.reportedType;
    }
    // The complete flag, cleared in ReadPictureHeader, is set only once a code other than a slice
    // has been found. A picture left undecoded does not touch the target's flag.
    if (s_.codingType != DecoderState::kTypeNotDecoded && s_.decodeTarget) {
        s_.decodeTarget->flags |= DecodedPicture::kComplete;
        if (s_.showFrameNumbers)
            FrameNumberOverlay::Stamp(*s_.decodeTarget);
    }
    return s_.resultStatus;
}

std::uint32_t VideoDecoder::HandleSequenceEnd()
{
    if (s_.host->AudioActive()) {
        // The rest goes unread up to the system end code, so the demultiplexer passes the audio on.
        ConsumeStartCode();
        // The code must be consumed each time round, or the search would answer it again. The dry
        // test ends the loop when the source stops without a system end code.
        while (NextStartCode() != startcode::kSystemEnd && !InputDry())
            ConsumeStartCode();
    }
    return EndSequence();
}

std::uint32_t VideoDecoder::EndSequence()
{
    // After a dropped picture nothing new is offered for display, and the ready picture and
    // numbering flag stay as they were.
    if (s_.pendingStatus != kStatusPictureDropped) {
        s_.ready = s_.newest;
        s_.decodeTarget = s_.newest;
        if (s_.newest) {
            if (s_.numberFromIndex) {
                s_.displayCounter = s_.decodeCounter = s_.index->CurrentPictureNumber();
                s_.newest->frameNumber = s_.displayCounter;
            } else {
                s_.newest->frameNumber = s_.index->ScanOnly() ? -1 : s_.displayCounter;
            }
            if (s_.showFrameNumbers)
                FrameNumberOverlay::Stamp(*s_.newest);
        }
        s_.numberFromIndex = false;
    }
    s_.index->OnEndOfSequence(StartCodeOffset(), s_.decodeCounter);
    // Consumes the code that led here, which may still be in the window: the sequence end, or the
    // system end found while audio was active.
    s_.reader.bitIndex = -1;
    s_.pictureCount = s_.displayCounter + 1;
    s_.ended = true;
    // This call still answers the pending status, so the caller can take the last picture; the end
    // of the stream is answered from the next call on.
    return s_.pendingStatus;
}

} // namespace video
