/*
 * Holds SDL's audio subsystem for wave-out and reports at most one device, however many SDL lists.
 * Open hands the caller a stream only once that stream has started.
 */
#include "platform/sound/sdl/WaveOutSdl.h"

#include "platform/sdl/SdlLibrary.h"
#include "platform/sound/sdl/WaveOutSdlStream.h"

#include <cstdio>

namespace platform::sdl {

WaveOutSdl::WaveOutSdl()
{
    started_ = Sdl().InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (!started_)
        std::fprintf(stderr, "platform: no sound output (%s); movies play without sound\n", Sdl().GetError());
}

WaveOutSdl::~WaveOutSdl()
{
    // SDL counts subsystem starts, so only a successful one is given back.
    if (started_)
        Sdl().QuitSubSystem(SDL_INIT_AUDIO);
}

std::uint32_t WaveOutSdl::Count()
{
    if (!started_)
        return 0;
    // Drivers that cannot list their devices answer -1; they still open the default one.
    return Sdl().GetNumAudioDevices(0) != 0 ? 1 : 0;
}

std::uint32_t WaveOutSdl::Open(const WaveFormat& format, Completion onDone, std::unique_ptr<WaveOut>& stream)
{
    // Destroys a stream the caller still holds before the new one opens, and leaves null on every
    // failure.
    stream.reset();
    if (Count() == 0)
        return waveresult::kNoDriver;
    if (format.bitsPerSample != 16 || format.channels < 1 || format.channels > 2 || format.sampleRate == 0)
        return waveresult::kBadFormat;
    auto sdlStream = std::make_unique<WaveOutSdlStream>(format, std::move(onDone));
    const std::uint32_t result = sdlStream->Start();
    // A stream that failed to start is destroyed on return, with no completion run.
    if (result == waveresult::kOk)
        stream = std::move(sdlStream);
    return result;
}

} // namespace platform::sdl
