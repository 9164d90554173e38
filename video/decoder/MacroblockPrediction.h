#pragma once

#include "video/decoder/DecodedPicture.h"

#include <cstddef>

namespace video {

// One prediction direction of a macroblock: its reference and vector in half pixels.
struct PredictionSource {
    const DecodedPicture* reference = nullptr;
    int x = 0;
    int y = 0;
};

// Forms the motion-compensated prediction of the macroblock at the given luminance and Cb offsets
// into target, from one direction or the average of two (null for an absent direction). With
// wholeOnly the half-pixel parts of bidirectional vectors are ignored. Answers false, writing
// nothing, when a source block would read outside its reference: the luminance block must start
// within the luminance plane and its last row must start before the chroma rows, and the chroma
// blocks must lie inside the buffer.
[[nodiscard]] bool PredictMacroblock(DecodedPicture& target, std::size_t luma, std::size_t chroma,
    const PredictionSource* forward, const PredictionSource* backward, bool wholeOnly, bool mmx);

} // namespace video
