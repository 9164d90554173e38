/*
 * Sums the playing voices into one block of 16-bit samples, resampling each to the output rate.
 * Mix() adds in float, so voices may together exceed the 16-bit range and are clamped once at the
 * end. MixVoice() leaves each voice's position, a whole frame and a 32-bit fraction, where the
 * next block continues. It relies on the lock that Mix() holds; the other methods take the lock
 * themselves, and since the mutex is not recursive, a caller that holds Guard() must not call
 * them.
 */
#include "platform/sound/Mixer.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// Both sample widths come out on the 16-bit scale. 8-bit samples are unsigned with silence at 128,
// so 255 becomes 127 * 256 = 32512; 16-bit samples are signed, low byte first.
float SampleAt(const SampleData& data, std::uint32_t frame, std::uint16_t channel)
{
    const std::uint8_t* p = data.bytes.data() + std::size_t { frame } * data.format.blockAlign;
    if (data.format.bitsPerSample == 8)
        return static_cast<float>((static_cast<int>(p[channel]) - 128) * 256);
    p += channel * 2;
    return static_cast<float>(static_cast<std::int16_t>(p[0] | p[1] << 8));
}

} // namespace

void Mixer::Add(MixerVoice* voice)
{
    const auto guard = Guard();
    voices_.push_back(voice);
}

void Mixer::Remove(MixerVoice* voice)
{
    const auto guard = Guard();
    std::erase(voices_, voice);
}

void Mixer::SetFormat(const PcmFormat& format)
{
    const auto guard = Guard();
    format_ = format;
}

PcmFormat Mixer::Format()
{
    const auto guard = Guard();
    return format_;
}

void Mixer::LoseAll()
{
    const auto guard = Guard();
    active_ = false;
    for (MixerVoice* voice : voices_) {
        voice->playing = false;
        voice->lost = true;
    }
}

void Mixer::SetActive(bool active)
{
    const auto guard = Guard();
    active_ = active;
}

bool Mixer::Active()
{
    const auto guard = Guard();
    return active_;
}

void Mixer::Mix(std::int16_t* out, std::size_t frames)
{
    const auto guard = Guard();
    const std::size_t samples = frames * format_.channels;
    accumulator_.assign(samples, 0.0f);
    for (MixerVoice* voice : voices_) {
        if (voice->playing)
            MixVoice(*voice, frames);
    }
    for (std::size_t i = 0; i < samples; ++i)
        out[i] = static_cast<std::int16_t>(std::clamp(std::lrint(accumulator_[i]), -32768L, 32767L));
}

void Mixer::MixVoice(MixerVoice& voice, std::size_t frames)
{
    const SampleData& data = *voice.data;
    const std::uint32_t total = voice.Frames();
    // Source frames per output frame in 32.32 fixed point: a 22050 Hz voice on a 44100 Hz output
    // gives 0x80000000, half a frame.
    const std::uint64_t step = (std::uint64_t { voice.Rate() } << 32) / format_.sampleRate;
    const bool stereoIn = data.format.channels == 2;
    const bool stereoOut = format_.channels == 2;
    float* out = accumulator_.data();
    for (std::size_t i = 0; i < frames && voice.playing; ++i) {
        // Linear interpolation towards the next frame; past the end of a one-shot voice the last
        // frame holds.
        std::uint32_t next = voice.frame + 1;
        if (next >= total)
            next = voice.looping ? 0 : voice.frame;
        const float t = static_cast<float>(voice.fraction) * (1.0f / 4294967296.0f);
        float left = SampleAt(data, voice.frame, 0);
        left += (SampleAt(data, next, 0) - left) * t;
        float right = left;
        if (stereoIn) {
            right = SampleAt(data, voice.frame, 1);
            right += (SampleAt(data, next, 1) - right) * t;
        }
        if (stereoOut) {
            out[2 * i] += left * voice.gainLeft;
            out[2 * i + 1] += right * voice.gainRight;
        } else {
            out[i] += (stereoIn ? (left + right) * 0.5f : left) * voice.gain;
        }

        const std::uint64_t position = std::uint64_t { voice.fraction } + step;
        voice.fraction = static_cast<std::uint32_t>(position);
        const std::uint64_t frame = voice.frame + (position >> 32);
        if (frame < total) {
            voice.frame = static_cast<std::uint32_t>(frame);
        } else if (voice.looping) {
            // The remainder keeps the overshoot, so the loop has no timing jump, and it also copes
            // with a step longer than the whole loop.
            voice.frame = static_cast<std::uint32_t>(frame % total);
        } else {
            voice.playing = false;
            voice.frame = 0;
            voice.fraction = 0;
        }
    }
}

} // namespace platform
