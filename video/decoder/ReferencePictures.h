#pragma once

#include "video/decoder/DecoderState.h"

namespace video {

// The type-specific step of a picture header: which buffer the picture is decoded into, which
// references it displaces, which display numbers pictures receive, which picture is ready for
// display, and whether the picture is decoded or dropped (caller options and playback strategy).
class ReferencePictures {
public:
    explicit ReferencePictures(DecoderState& state)
        : s_(state)
    {
    }

    // Handles an I, P or B picture header with the freshly allocated buffer; answers whether the
    // buffer was taken into use (otherwise the caller gives it back to the pool).
    bool Handle(int type, DecodedPicture* fresh);

private:
    bool HandleI(DecodedPicture* fresh);
    bool HandleP(DecodedPicture* fresh);
    bool HandleB(DecodedPicture* fresh);
    // The common step of I and P pictures: the pending status becomes the result; while P pictures
    // are dropped the picture only takes the next number, otherwise the references move on.
    bool TakeAnchor(int type, DecodedPicture* fresh);
    void UpdateReferences(int type, DecodedPicture* fresh);
    void NumberDisplaced(DecodedPicture* displaced, DecodedPicture* fresh);
    void TakeTimeStamps(DecodedPicture* picture);
    void ReleaseIfUnheld(DecodedPicture* picture, std::uint32_t holdingFlags);

    DecoderState& s_;
};

} // namespace video
