#pragma once

#include <cstdint>

namespace video {

// Where the synthesis filters put their 16-bit samples, one channel sample at a time.
class SampleOutput {
public:
    virtual ~SampleOutput() = default;
    virtual void PutSample(int channel, std::int16_t sample) = 0;
};

} // namespace video
