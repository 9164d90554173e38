#include "video/decoder/ReferencePictures.h"

#include "video/decoder/FrameNumberOverlay.h"

namespace video {

namespace {

using Pic = DecodedPicture;

// P pictures are counted from the last I picture once the strategy level reaches this.
constexpr int kPSkipLevel = 18;
constexpr int kPSkipLimit = 21;

} // namespace

bool ReferencePictures::Handle(int type, DecodedPicture* fresh)
{
    switch (type) {
    case DecoderState::kTypeI:
        return HandleI(fresh);
    case DecoderState::kTypeP:
        return HandleP(fresh);
    case DecoderState::kTypeB:
        return HandleB(fresh);
    default:
        return false;
    }
}

void ReferencePictures::ReleaseIfUnheld(DecodedPicture* picture, std::uint32_t holdingFlags)
{
    if (picture && !(picture->flags & holdingFlags))
        s_.pool->Return(picture);
}

void ReferencePictures::TakeTimeStamps(DecodedPicture* picture)
{
    picture->videoStamp = s_.packetVideoPts;
    picture->audioStamp = s_.packetAudioPts;
    s_.packetVideoPts = 0; // one time stamp goes to one picture only
}

void ReferencePictures::NumberDisplaced(DecodedPicture* displaced, DecodedPicture* fresh)
{
    const bool scanOnly = s_.index->ScanOnly();
    if (s_.numberFromIndex) {
        fresh->frameNumber = scanOnly ? -1 : s_.index->CurrentPictureNumber();
        if (displaced)
            s_.displayCounter = s_.decodeCounter = displaced->frameNumber + 1;
        return;
    }
    if (displaced) {
        displaced->frameNumber = scanOnly ? -1 : s_.displayCounter;
        if (s_.showFrameNumbers)
            FrameNumberOverlay::Stamp(*displaced);
    }
    s_.displayCounter += 1;
}

void ReferencePictures::UpdateReferences(int type, DecodedPicture* fresh)
{
    if (s_.previous) {
        s_.previous->flags &= ~Pic::kPreviousReference;
        ReleaseIfUnheld(s_.previous, Pic::kQueued | Pic::kOnScreen);
    }
    DecodedPicture* displaced = s_.newest;
    if (displaced)
        displaced->flags &= ~Pic::kNewestReference;
    s_.previous = displaced;
    s_.ready = displaced;
    s_.newest = fresh;
    s_.decodeTarget = fresh;
    NumberDisplaced(displaced, fresh);
    fresh->codingType = static_cast<std::uint8_t>(type);
    TakeTimeStamps(fresh);
    if (s_.previous)
        s_.previous->flags |= Pic::kPreviousReference;
    fresh->flags |= Pic::kNewestReference;
}

bool ReferencePictures::TakeAnchor(int type, DecodedPicture* fresh)
{
    s_.resultStatus = s_.pendingStatus;
    if (s_.pendingStatus == kStatusPictureDropped) {
        s_.reportedType = s_.typeToReport;
        s_.displayCounter += 1;
        return false;
    }
    UpdateReferences(type, fresh);
    return true;
}

bool ReferencePictures::HandleI(DecodedPicture* fresh)
{
    if (s_.pSkipMode)
        s_.options = s_.savedOptions | DecoderState::kDropB;
    // While P pictures are dropped, the I picture goes into the buffer that the P picture which
    // started the dropping reserved.
    const bool used = TakeAnchor(DecoderState::kTypeI, fresh);
    s_.pendingStatus = kStatusPictureHandled;
    s_.pSinceI = 0;
    if (s_.decodeTarget)
        s_.decodeTarget->codingType = DecoderState::kTypeI;
    return used;
}

bool ReferencePictures::HandleP(DecodedPicture* fresh)
{
    if (!(s_.options & DecoderState::kDropP) && s_.pSkipMode) {
        s_.pSkipMode = false;
        s_.options = s_.savedOptions;
    }
    const bool used = TakeAnchor(DecoderState::kTypeP, fresh);
    const int level = s_.strategy.level;
    const bool levelAllows = level < kPSkipLevel || s_.pSinceI < kPSkipLimit - level;
    if (!(s_.options & DecoderState::kDropP) && levelAllows) {
        s_.pSinceI += 1;
        s_.pendingStatus = kStatusPictureHandled;
        if (s_.decodeTarget)
            s_.decodeTarget->codingType = DecoderState::kTypeP;
        return used;
    }
    // The P picture is dropped, and with it every picture up to the next I picture; its buffer
    // stays the newest reference, reserved for that I picture.
    s_.codingType = DecoderState::kTypeNotDecoded;
    s_.pSkipMode = true;
    if (!levelAllows && !(s_.options & DecoderState::kDropP))
        s_.savedOptions = s_.options;
    s_.options |= DecoderState::kDropB | DecoderState::kDropP;
    s_.pendingStatus = kStatusPictureDropped;
    s_.typeToReport = DecoderState::kTypeP;
    return used;
}

bool ReferencePictures::HandleB(DecodedPicture* fresh)
{
    bool used = false;
    if ((s_.options & DecoderState::kDropB) || (s_.strategy.walkingBit & s_.strategy.bSkipMask)) {
        s_.codingType = DecoderState::kTypeNotDecoded;
        s_.resultStatus = kStatusPictureDropped;
        // Right after a seek the counters still hold numbers from before it: a dropped B picture
        // is numbered from the index as a decoded one is, or it and every picture after it would
        // be reported with the number of the picture before.
        if (s_.numberFromIndex && !s_.index->ScanOnly()) {
            s_.displayCounter = s_.decodeCounter = s_.index->CurrentPictureNumber();
            s_.decodeCounter += 1;
        }
        s_.displayCounter += 1;
        s_.reportedType = DecoderState::kTypeB;
    } else {
        DecodedPicture* earlier = s_.currentB;
        s_.decodeTarget = fresh;
        s_.currentB = fresh;
        const bool scanOnly = s_.index->ScanOnly();
        if (s_.numberFromIndex) {
            s_.displayCounter = s_.decodeCounter = s_.index->CurrentPictureNumber();
            fresh->frameNumber = scanOnly ? -1 : s_.displayCounter;
            s_.decodeCounter += 1;
        } else {
            fresh->frameNumber = scanOnly ? -1 : s_.displayCounter;
        }
        s_.displayCounter += 1;
        if (s_.showFrameNumbers)
            FrameNumberOverlay::Stamp(*fresh);
        s_.ready = fresh;
        fresh->codingType = DecoderState::kTypeB;
        TakeTimeStamps(fresh);
        // The display side returns complete B pictures, so the buffer may since have been reused:
        // never give back a buffer that is now the picture in hand or a reference.
        if (earlier != fresh && earlier != s_.newest && earlier != s_.previous)
            ReleaseIfUnheld(earlier, Pic::kQueued | Pic::kComplete | Pic::kOnScreen);
        s_.resultStatus = kStatusPictureHandled;
        used = true;
    }
    s_.strategy.walkingBit >>= 1;
    if (s_.strategy.walkingBit == 0)
        s_.strategy.walkingBit = s_.strategy.bSkipStartBit;
    return used;
}

} // namespace video
