/*
 * Answers an open request for the test device: no driver, preset result and bad format are checked
 * in that order before a stream is created and counted.
 */
#include "platform/sound/WaveOutFake.h"

namespace platform {

std::uint32_t WaveOutFake::Open(const WaveFormat& format, Completion onDone, std::unique_ptr<WaveOut>& stream)
{
    stream.reset();
    if (count_ == 0)
        return waveresult::kNoDriver;
    if (openResult_ != waveresult::kOk)
        return openResult_;
    if (format.bitsPerSample != 16 || format.channels < 1 || format.channels > 2 || format.sampleRate == 0)
        return waveresult::kBadFormat;
    auto fake = std::make_unique<WaveOutFakeStream>(*this, format, std::move(onDone), writeResult_);
    // Taken before ownership moves to the caller.
    last_ = fake.get();
    ++opens_;
    stream = std::move(fake);
    return waveresult::kOk;
}

} // namespace platform
