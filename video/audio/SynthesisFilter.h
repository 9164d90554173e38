#pragma once

#include "video/audio/SampleOutput.h"

#include <array>
#include <cstdint>

namespace video {

// One channel's reduced synthesis filter bank. It synthesises only the lowest subbands and
// computes only the output phases that are played, so the output comes out directly at 22050,
// 11025 or 8000 Hz.
class SynthesisFilter {
public:
    static constexpr int kSubbands = 32;

    // Clears the filter's history and chooses the configuration for the stream's sampling
    // frequency index (0 44.1 kHz, 1 48 kHz, 2 32 kHz) and the quality (0 or 1). Answers false and
    // leaves the filter unconfigured (no output) for any other value.
    bool Init(int channel, int frequencyIndex, int quality, double gain);

    // Synthesises one block from the 32 inputs, writes its samples to the output and zeroes the
    // inputs.
    void Run(SampleOutput& output);

    // Subband inputs of the next block; the decoder fills those below SubbandLimit.
    std::array<float, kSubbands>& Inputs() { return inputs_; }
    std::uint32_t OutputRate() const { return config_.outputRate; }
    int SubbandLimit() const { return config_.subbandLimit; }

private:
    struct Config {
        int transformSize = 0; // phases written per block: 8, 16 or 32
        int subbandLimit = 0;
        // Output samples are taken every stepNum / stepDen phases (one phase is one sample at
        // the stream's rate). Fractional steps interpolate between neighbouring phases.
        int stepNum = 0;
        int stepDen = 1;
        std::uint32_t outputRate = 0;
    };
    static const Config kConfigs[2][3];

    void Transform();
    float Phase(int v) const;

    Config config_;
    std::array<std::array<std::array<float, 16>, 32>, 2> stores_ {};
    int current_ = 0;
    int slot_ = 15;
    int position_ = 0; // start of the next block's first sample, in 1/stepDen phases
    float previousLast_ = 0.f; // phase 31 of the previous block, for interpolation
    std::array<float, kSubbands> inputs_ {};
    int channel_ = 0;
    double gain_ = 0.0;
};

} // namespace video
