/*
 * Builds, repositions and tears down the objects that play one movie. Create makes the session,
 * then the pool's buffers, then the player, and only then hands the player's context to source,
 * audio and view and registers the audio as the stream's listener. From there the decoder pulls
 * video through input_, while audio payloads are pushed to that listener. The destructor undoes
 * these links before the members go.
 */
#include "video/session/MovieSession.h"

#include "platform/ipc/IpcName.h"
#include "platform/process/MemoryStatus.h"
#include "video/api/Status.h"
#include "video/display/DisplayControl.h"
#include "video/stream/MpegStream.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace video {

namespace {

constexpr unsigned long kLongestDecodeDelay = 1000;

// `own` is filled only when the platform brings no clock. ownClock_ must stay declared ahead of
// clock_: members are built in declaration order, so a later ownClock_ would be constructed empty
// after this call had stored into it.
platform::Clock& ClockOf(platform::Platform& platform, std::unique_ptr<platform::Clock>& own)
{
    if (platform.clock)
        return *platform.clock;
    own = std::make_unique<platform::SystemClock>();
    return *own;
}

} // namespace

MovieSession::MovieSession(platform::Platform& platform, MpegStream& stream)
    : stream_(stream)
    , clock_(ClockOf(platform, ownClock_))
    , pictures_(pool_)
    , input_(stream)
    , audio_(platform.waveOut ? *platform.waveOut : static_cast<platform::WaveOutDevices&>(noWaveOut_), clock_,
          stream.HasSystemLayer())
    , source_(input_, pictures_, audio_, binding_, platform::ipc::Namespace(platform.env))
    , view_(binding_, source_.Decoder().State())
{
    displayServices_.surfaces = &noSurfaces_;
    displayServices_.debugOutput = [this](const char* text) { debugger_.Write(text); };
    binding_.services = &displayServices_;
    input_.SetState(&source_.Decoder().State());
    const unsigned long delay = std::strtoul(platform.env.Get(kDecodeDelayVariable).c_str(), nullptr, 10);
    // Text without digits parses as 0 and leaves the delay off. A value past the limit is ignored,
    // not clamped: 250 adds 250 ms to each decoded picture, 1001 adds nothing.
    if (delay > 0 && delay <= kLongestDecodeDelay)
        source_.SetDecodeDelay(&clock_, static_cast<std::uint32_t>(delay));
    services_ = std::make_unique<PlayerServices>(
        PlayerServices { clock_, platform.registry, debugger_, source_, pictures_, view_, audio_ });
}

std::int32_t MovieSession::Create(
    platform::Platform& platform, MpegStream& stream, bool localOnly, std::unique_ptr<MovieSession>& out)
{
    std::unique_ptr<MovieSession> session(new (std::nothrow) MovieSession(platform, stream));
    if (!session)
        return status::kOutOfMemory;
    const PicturePool::Services poolServices { &platform.registry, platform::PhysicalMemoryBytes(),
        platform::ipc::Namespace(platform.env) };
    const std::int32_t created = session->pool_.Create(localOnly, poolServices);
    // On failure the session is destroyed here with no player made and no listener registered, and
    // `out` stays as the caller passed it.
    if (created != status::kSuccess)
        return created;
    session->player_ = std::make_unique<MoviePlayer>(*session->services_);
    DecoderContext& context = session->player_->Context();
    session->source_.SetContext(&context);
    session->audio_.SetContext(&context);
    session->view_.SetContext(&context);
    session->binding_.options = session->player_->Options();
    stream.listener = &session->audio_;
    out = std::move(session);
    return status::kSuccess;
}

MovieSession::~MovieSession()
{
    // The audio thread must be done with the strategy manager, and the display with the pictures,
    // before the player and the pool go.
    audio_.SetStrategy(nullptr);
    audio_.Disable();
    audio_.SetContext(nullptr);
    // The stream outlives the session, so a pointer to audio_ must not stay behind; a different
    // listener set in the meantime is left alone.
    if (stream_.listener == &audio_)
        stream_.listener = nullptr;
    binding_.currentPicture = nullptr;
    ReleaseDisplay(binding_);
    player_.reset();
    source_.SetContext(nullptr);
    view_.SetContext(nullptr);
}

void MovieSession::ReadStreamAt(std::uint64_t offset, std::uint32_t length)
{
    stream_.ReadAt(offset, length);
    // Without this, an input that had already handed over its end would keep answering Fetch with
    // 0 bytes.
    input_.Reposition();
}

std::int32_t MovieSession::RestartAt(std::uint32_t offset)
{
    stream_.Restart(offset);
    input_.Reposition();
    player_->Context().FlushQueue();
    source_.Decoder().State().numberFromIndex = false;
    source_.Decoder().ResetAfterSeek();
    player_->MarkRepositioned();
    return static_cast<std::int32_t>(player_->Restart());
}

void MovieSession::SetOptions(std::uint32_t mask, std::uint32_t values, AudioSink* sink)
{
    player_->SetOptions(mask, values, sink);
    // Copies the player's resulting word, not `values`, so that binding and player agree whatever
    // the mask let through.
    binding_.options = player_->Options();
    ApplyDisplayOptions(binding_, binding_.options);
}

void MovieSession::FillStatistics(StreamStats& stats) const
{
    player_->FillStatistics(stats);
    const DecoderState& decoder = source_.Decoder().State();
    stats.path = stream_.path;
    stats.aspectCode = decoder.aspect;
    stats.constrained = decoder.constrained ? 1 : 0;
    stats.vbvSize = decoder.vbvSize;
    stats.systemLayer = stream_.HasSystemLayer() ? 1 : 0;
    stats.timeCode = { static_cast<std::uint8_t>(decoder.gopHours), static_cast<std::uint8_t>(decoder.gopMinutes),
        static_cast<std::uint8_t>(decoder.gopSeconds), static_cast<std::uint8_t>(decoder.gopPictures) };
    stats.bytesRead = static_cast<std::int32_t>(stream_.bufferEndPosition);
    char description[StreamStats::kAudioDescriptionBytes] = {};
    audio_.Decoder().Describe(description, sizeof description);
    // The length search stops one byte short of the array, so the copy stays inside it even when
    // the text fills it.
    stats.audioDescription = std::string(description, strnlen(description, sizeof description - 1));
}

} // namespace video
