#include "video/display/DecodedPictureView.h"

#include <gtest/gtest.h>

namespace {

using video::DecodedPicture;

TEST(DecodedPictureView, PlanesOfTheDecoderBuffer)
{
    // A 352 x 240 picture: 15 macroblock rows of luma, then the chroma rows.
    DecodedPicture picture;
    picture.chromaBase = DecodedPicture::kDataAt + 15 * DecodedPicture::kMacroblockRowBytes;
    picture.flags = DecodedPicture::kComplete;
    std::uint8_t* data = picture.Data();
    data[DecodedPicture::kDataAt + 3 * 352 + 7] = 11; // Y at (7, 3)
    data[picture.chromaBase + 2 * 352 + 5] = 22; // Cb at (5, 2)
    data[picture.chromaBase + 2 * 352 + 176 + 5] = 33; // Cr at (5, 2)
    const video::DisplayPicture view = video::ViewOfDecodedPicture(picture, 352, 240);
    EXPECT_EQ(view.Y(7, 3), 11);
    EXPECT_EQ(view.Cb(5, 2), 22);
    EXPECT_EQ(view.Cr(5, 2), 33);
    EXPECT_TRUE(view.decoded);
    // The last chroma sample lies inside the buffer.
    EXPECT_LE(static_cast<std::size_t>(view.cr + 119 * view.chromaPitch + 175 - data), DecodedPicture::kBytes - 1);

    picture.flags = 0;
    EXPECT_FALSE(video::ViewOfDecodedPicture(picture, 352, 240).decoded);
}

} // namespace
