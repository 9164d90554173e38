/*
 * Builds a display view whose plane pointers lead into the decoder's buffer, so no samples are
 * copied and the view must not outlive that buffer.
 */
#include "video/display/DecodedPictureView.h"

namespace video {

DisplayPicture ViewOfDecodedPicture(const DecodedPicture& picture, int width, int height)
{
    DisplayPicture view;
    view.luma = picture.Data() + DecodedPicture::kDataAt;
    view.cb = picture.Data() + picture.chromaBase;
    view.cr = view.cb + DecodedPicture::kChromaHalf;
    view.lumaPitch = static_cast<int>(DecodedPicture::kStride);
    view.chromaPitch = static_cast<int>(DecodedPicture::kStride);
    view.width = width;
    view.height = height;
    // Taken once: a picture completed later needs a new view.
    view.decoded = (picture.flags & DecodedPicture::kComplete) != 0;
    return view;
}

} // namespace video
