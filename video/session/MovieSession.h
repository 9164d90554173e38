#pragma once

#include "platform/Platform.h"
#include "platform/sound/NoWaveOut.h"
#include "video/display/DisplayBinding.h"
#include "video/display/OutputSurfaceLibrary.h"
#include "video/player/MoviePlayer.h"
#include "video/player/StreamStats.h"
#include "video/pool/PicturePool.h"
#include "video/session/DecoderSource.h"
#include "video/session/DemuxVideoInput.h"
#include "video/session/LibraryDebugger.h"
#include "video/session/MovieAudio.h"
#include "video/session/SessionPictures.h"
#include "video/session/SessionView.h"

#include <cstdint>
#include <memory>
#include <string>

namespace video {

class MpegStream;

// Everything a session plays a movie with: the picture pool, the decoder fed by the
// demultiplexer, the audio decoder and its device, the display binding and the player that
// drives them. The session handle holds it as its player object; the stream it plays outlives it.
class MovieSession {
public:
    // Diagnostics: milliseconds that every decoded picture is made to take longer (a slow machine).
    static constexpr const char* kDecodeDelayVariable = "QUILST_DECODE_DELAY_MS";

    // `localOnly`: a clip list's player, with private buffers only. 0x800F0013 when memory or
    // picture buffers are lacking.
    [[nodiscard]] static std::int32_t Create(
        platform::Platform& platform, MpegStream& stream, bool localOnly, std::unique_ptr<MovieSession>& out);
    ~MovieSession();
    MovieSession(const MovieSession&) = delete;
    MovieSession& operator=(const MovieSession&) = delete;

    MoviePlayer& Player() { return *player_; }
    const MoviePlayer& Player() const { return *player_; }
    DisplayBinding& Binding() { return binding_; }
    SessionView& View() { return view_; }
    MovieAudio& Audio() { return audio_; }
    DecoderSource& Source() { return source_; }
    PicturePool& Pool() { return pool_; }
    SessionPictures& Pictures() { return pictures_; }
    MpegStream& Stream() { return stream_; }

    // Moves the stream's reading to `offset` (see MpegStream::ReadAt) and lets the demultiplexed
    // input read again from there.
    void ReadStreamAt(std::uint64_t offset, std::uint32_t length);
    // Restarts reading at a byte offset of the source: the display queue emptied, the decoder reset
    // and pictures numbered from the new start. The player's restart status.
    std::int32_t RestartAt(std::uint32_t offset);

    // The option word as the host sets it (the player's part, then the display's bits).
    void SetOptions(std::uint32_t mask, std::uint32_t values, AudioSink* sink);
    // The statistics record, as far as the session knows it.
    void FillStatistics(StreamStats& stats) const;

private:
    MovieSession(platform::Platform& platform, MpegStream& stream);

    MpegStream& stream_;
    std::unique_ptr<platform::Clock> ownClock_; // when the platform has none
    platform::Clock& clock_;
    platform::NoWaveOut noWaveOut_; // when the platform has no wave-out
    PicturePool pool_;
    SessionPictures pictures_;
    DemuxVideoInput input_;
    MovieAudio audio_;
    NoOutputSurfaceLibrary noSurfaces_;
    DisplayServices displayServices_;
    DisplayBinding binding_;
    DecoderSource source_;
    SessionView view_;
    LibraryDebugger debugger_;
    std::unique_ptr<PlayerServices> services_;
    std::unique_ptr<MoviePlayer> player_;
};

} // namespace video
