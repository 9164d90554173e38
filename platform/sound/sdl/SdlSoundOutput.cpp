/*
 * Opens an SDL device whose audio thread pulls frames from the mixer through Callback. The first
 * failure to open switches to the headless output for the rest of this object's life, and Start,
 * Stop and Pump then go there.
 */
#include "platform/sound/sdl/SdlSoundOutput.h"

#include "platform/sdl/SdlLibrary.h"

#include <cstdio>

namespace platform::sdl {

namespace {
constexpr Uint16 kCallbackFrames = 512; // about 23 ms at 22050 Hz
} // namespace

SdlSoundOutput::SdlSoundOutput(Clock& clock, std::string recordPath)
    : fallback_(clock, std::move(recordPath))
{
}

SdlSoundOutput::~SdlSoundOutput()
{
    // The callback uses this object and the mixer, so the device closes before anything else is
    // torn down.
    Stop();
    if (subsystemStarted_)
        Sdl().QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlSoundOutput::Start(const PcmFormat& format, Mixer& mixer)
{
    if (!useFallback_) {
        // Callback reads both fields without a lock, so they are set before the device can start
        // calling it.
        mixer_ = &mixer;
        channels_ = format.channels;
        if (OpenDevice(format))
            return true;
        mixer_ = nullptr;
        std::fprintf(
            stderr, "platform: SDL audio could not open (%s); sound goes to the headless sink\n", Sdl().GetError());
        useFallback_ = true;
    }
    return fallback_.Start(format, mixer);
}

bool SdlSoundOutput::OpenDevice(const PcmFormat& format)
{
    if (!subsystemStarted_) {
        if (Sdl().InitSubSystem(SDL_INIT_AUDIO) != 0)
            return false;
        // Kept across restarts, so one successful init is matched by one quit in the destructor.
        subsystemStarted_ = true;
    }
    SDL_AudioSpec want {};
    want.freq = static_cast<int>(format.sampleRate);
    // The mixer writes native 16-bit integers, hence the machine's own byte order.
    want.format = AUDIO_S16SYS;
    want.channels = static_cast<Uint8>(format.channels);
    want.samples = kCallbackFrames;
    want.callback = &SdlSoundOutput::Callback;
    want.userdata = this;
    SDL_AudioSpec have {};
    // No changes allowed: SDL converts to whatever the hardware wants.
    device_ = Sdl().OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0)
        return false;
    // SDL opens devices paused; the callback starts only after this.
    Sdl().PauseAudioDevice(device_, 0);
    return true;
}

void SdlSoundOutput::Stop()
{
    if (useFallback_) {
        fallback_.Stop();
        return;
    }
    if (device_ != 0) {
        // Waits for a running callback, so the mixer is not touched after this.
        Sdl().CloseAudioDevice(device_);
        device_ = 0;
    }
    mixer_ = nullptr;
}

void SdlSoundOutput::Pump()
{
    // With an SDL device there is nothing to do, as the audio thread asks for frames itself.
    if (useFallback_)
        fallback_.Pump();
}

void SdlSoundOutput::Callback(void* self, std::uint8_t* stream, int bytes)
{
    auto* output = static_cast<SdlSoundOutput*>(self);
    // Two bytes for each channel's sample: 2048 bytes in stereo are 512 frames.
    const std::size_t frames = static_cast<std::size_t>(bytes) / (2u * output->channels_);
    output->mixer_->Mix(reinterpret_cast<std::int16_t*>(stream), frames);
}

} // namespace platform::sdl
