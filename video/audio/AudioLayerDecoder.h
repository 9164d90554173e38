#pragma once

#include "video/audio/AudioFrameHeader.h"
#include "video/audio/SampleOutput.h"
#include "video/audio/SynthesisFilter.h"
#include "video/bitstream/BitReader.h"

#include <array>

namespace video {

// Decodes the body of one layer I or layer II frame and runs the channels' synthesis filters.
// The frame's own channel count decides what is read; a channel without a filter is read and
// dropped, and a filter without a coded channel synthesises silence.
class AudioLayerDecoder {
public:
    using Filters = std::array<SynthesisFilter*, 2>;

    void DecodeLayer1(BitReader& reader, const AudioFrameHeader& header, const Filters& filters, SampleOutput& output);
    void DecodeLayer2(BitReader& reader, const AudioFrameHeader& header, const Filters& filters, SampleOutput& output);

private:
    static constexpr int kSubbands = 32;
    static void Run(const Filters& filters, SampleOutput& output);

    std::array<std::array<int, kSubbands>, 2> allocation_ {};
    std::array<std::array<int, kSubbands>, 2> selection_ {};
    std::array<std::array<std::array<float, 3>, kSubbands>, 2> scale_ {};
    std::array<std::array<std::array<float, 3>, kSubbands>, 2> samples_ {};
};

} // namespace video
