#pragma once

#include "platform/sound/PcmFormat.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace platform {

// Sample data that a buffer and its duplicates share.
struct SampleData {
    PcmFormat format;
    std::vector<std::uint8_t> bytes;
};

// The mixing state of one buffer. Every field is read and written with the mixer's lock held.
struct MixerVoice {
    std::shared_ptr<SampleData> data;
    std::uint32_t frame = 0; // the next frame to mix
    std::uint32_t fraction = 0; // position between `frame` and the next one, in 1/2^32
    std::uint32_t frequency = 0; // frames a second; 0 = the data's own rate
    bool playing = false;
    bool looping = false;
    bool lost = false;
    float gainLeft = 1.0f; // volume and pan together; the mono output uses `gain`
    float gainRight = 1.0f;
    float gain = 1.0f;

    std::uint32_t Frames() const { return static_cast<std::uint32_t>(data->bytes.size() / data->format.blockAlign); }
    std::uint32_t Rate() const { return frequency != 0 ? frequency : data->format.sampleRate; }
};

// The software mixer: adds every playing voice, resampled to the output rate and scaled by its
// gains, into the output. Mix runs on the audio thread (or on the main thread for a clock-driven
// output); everything else runs on the main thread. One lock guards the voices.
class Mixer {
public:
    // Holds the lock for the caller's reads and writes of voices.
    [[nodiscard]] std::unique_lock<std::mutex> Guard() { return std::unique_lock<std::mutex>(mutex_); }

    void Add(MixerVoice* voice);
    void Remove(MixerVoice* voice);

    // Mixes the next `frames` frames of the output format into `out` (interleaved, overwritten).
    // Voices that reach their end stop and rewind to 0.
    void Mix(std::int16_t* out, std::size_t frames);

    // The output format; 16-bit PCM with 1 or 2 channels.
    void SetFormat(const PcmFormat& format);
    PcmFormat Format();

    // Stops every voice and marks it lost; the device has no output until it is restored.
    void LoseAll();
    void SetActive(bool active);
    bool Active();

    // Brings a clock-driven output up to date before a buffer call reads or changes voices; set by
    // the device while its output runs. Called on the main thread without the lock.
    void SetPump(std::function<void()> pump) { pump_ = std::move(pump); }
    void Pump()
    {
        if (pump_)
            pump_();
    }

private:
    void MixVoice(MixerVoice& voice, std::size_t frames);

    std::mutex mutex_;
    std::vector<MixerVoice*> voices_;
    PcmFormat format_;
    bool active_ = false;
    std::vector<float> accumulator_;
    std::function<void()> pump_;
};

} // namespace platform
