#include "video/audio/SynthesisFilter.h"

#include "video/audio/SynthesisWindow.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace video {

namespace {

// The matrixing coefficients cos((16 + i)(2k + 1)π / 64) for the 64 outputs i and 32 subbands
// k. An M-band transform is the same matrix at the outputs i that are multiples of 32 / M.
struct Matrixing {
    float c[64][32];
    Matrixing()
    {
        for (int i = 0; i < 64; ++i)
            for (int k = 0; k < 32; ++k)
                c[i][k] = static_cast<float>(std::cos((16 + i) * (2 * k + 1) * std::numbers::pi / 64.0));
    }
};

const Matrixing& MatrixingTable()
{
    static const Matrixing table;
    return table;
}

} // namespace

// By quality, then sampling frequency (44.1, 48, 32 kHz). The 48 and 32 kHz rows keep every coded
// subband below the output rate's Nyquist frequency and take the phases that their transform
// writes: 48 kHz at quality 0 takes every sixth phase of a 16-point transform, and the rows whose
// rate is no whole divisor of the stream's use all 32 phases and step between them fractionally
// (48000/11025 = 640/147, 32000/11025 = 1280/441).
const SynthesisFilter::Config SynthesisFilter::kConfigs[2][3] = {
    { { 8, 7, 4, 1, 11025 }, { 16, 4, 6, 1, 8000 }, { 8, 7, 4, 1, 8000 } },
    { { 16, 15, 2, 1, 22050 }, { 32, 6, 640, 147, 11025 }, { 32, 10, 1280, 441, 11025 } },
};

bool SynthesisFilter::Init(int channel, int frequencyIndex, int quality, double gain)
{
    stores_ = {};
    inputs_ = {};
    current_ = 0;
    slot_ = 15;
    position_ = 0;
    previousLast_ = 0.f;
    channel_ = channel;
    gain_ = gain;
    if (quality < 0 || quality > 1 || frequencyIndex < 0 || frequencyIndex > 2) {
        config_ = {};
        return false;
    }
    config_ = kConfigs[quality][frequencyIndex];
    return true;
}

void SynthesisFilter::Transform()
{
    const Matrixing& m = MatrixingTable();
    const int stride = 32 / config_.transformSize;
    auto& current = stores_[current_];
    auto& other = stores_[current_ ^ 1];
    for (int p = 0; p < 32; p += stride) {
        float low = 0.f;
        float high = 0.f;
        for (int k = 0; k < config_.subbandLimit; ++k) {
            low += m.c[p][k] * inputs_[k];
            high += m.c[32 + p][k] * inputs_[k];
        }
        current[p][slot_] = low;
        other[p][slot_] = high;
    }
}

float SynthesisFilter::Phase(int v) const
{
    const auto& window = SynthesisWindow()[v];
    const auto& store = stores_[current_][v];
    float sum = 0.f;
    for (int j = kFirstTap; j <= kLastTap; ++j)
        sum += window[j] * store[(slot_ - j) & 15];
    return sum;
}

void SynthesisFilter::Run(SampleOutput& output)
{
    if (config_.transformSize == 0)
        return;
    Transform();
    const int den = config_.stepDen;
    const int end = 32 * den;
    for (; position_ < end; position_ += config_.stepNum) {
        const int v = position_ / den;
        float value;
        if (den == 1) {
            value = Phase(v);
        } else {
            // Sample between phases v - 1 and v; phase -1 is the previous block's phase 31.
            const float f = static_cast<float>(position_ % den) / static_cast<float>(den);
            const float before = v == 0 ? previousLast_ : Phase(v - 1);
            value = before + f * (Phase(v) - before);
        }
        const double scaled = std::trunc(gain_ * value);
        output.PutSample(channel_, static_cast<std::int16_t>(std::clamp(scaled, -32768.0, 32767.0)));
    }
    position_ -= end;
    if (den != 1)
        previousLast_ = Phase(31);
    slot_ = (slot_ + 1) & 15;
    current_ ^= 1;
    inputs_ = {};
}

} // namespace video
