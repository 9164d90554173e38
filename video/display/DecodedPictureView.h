#pragma once

#include "video/decoder/DecodedPicture.h"
#include "video/display/DisplayPicture.h"

namespace video {

// The display's view of a decoder picture buffer holding a picture of the coded size: luma rows
// and chroma rows 352 bytes apart, Cb in the first 176 bytes of a chroma row and Cr in the rest.
DisplayPicture ViewOfDecodedPicture(const DecodedPicture& picture, int width, int height);

} // namespace video
