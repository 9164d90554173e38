#pragma once

#include "video/decoder/BlockDecoder.h"
#include "video/decoder/DecoderState.h"

#include <cstdint>

namespace video {

// Decodes the macroblocks of one slice into the decode target, from the bit reader's position
// after the slice header, until the slice ends or an invalid code stops it. What was decoded stays;
// the rest of the slice keeps the buffer's earlier contents.
class SliceDecoder {
public:
    SliceDecoder(DecoderState& state, BlockDecoder& blocks)
        : s_(state)
        , blocks_(blocks)
    {
    }

    // Each returns kStatusBadData when an invalid code (the zeros of the next start code included)
    // stopped it; the P and B forms return kStatusSliceAtEnd at the last macroblock.
    std::uint32_t DecodeIntraSlice();
    std::uint32_t DecodePredictedSlice();
    std::uint32_t DecodeBidirectionalSlice();

    // P pictures: copies `count` macroblocks after the previous address from the previous reference.
    [[nodiscard]] bool SkipMacroblocks(int count);
    // B pictures: predicts `count` macroblocks with the previous macroblock's directions and vectors.
    [[nodiscard]] bool PredictSkippedB(int count);

private:
    // Reads an address increment: false on an invalid code (nothing of it consumed).
    bool ReadIncrement(int& increment);
    // P and B slices: advances the address over an increment, copying or predicting the skipped
    // macroblocks; false (with the status) at the end of the picture or on failure.
    bool Advance(int increment, std::uint32_t& status);
    bool ReadQuantiser();
    bool ReadVector(const VectorRange& range, int& predictor);
    bool ReadPattern(int& pattern);
    void DecodeIntraMacroblock();
    void DecodePatternBlocks(int pattern);
    // The macroblock loop of P and B slices.
    std::uint32_t DecodeInterSlice(bool bidirectional);
    // Reads the vectors of a P or B macroblock and forms its prediction; false on an invalid
    // code, a missing reference or a source outside the reference.
    bool PredictP(std::int32_t type);
    bool PredictB(std::int32_t type);
    std::uint32_t ErrorExit();

    DecoderState& s_;
    BlockDecoder& blocks_;
};

} // namespace video
