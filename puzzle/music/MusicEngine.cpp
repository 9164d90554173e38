/*
 * Plays a song through a software synthesiser into a looping sound buffer, always keeping a short
 * stretch rendered ahead of the listener. Starting acquires the synthesiser, the device stream,
 * the song file and its timeline in turn, and a failure at one step releases what the earlier ones
 * acquired. Two counters of frames since the start tie the rest together: one follows the play
 * cursor, the other how far the buffer has been written. Each update reads the cursor, then
 * renders up to a fixed lead beyond it. A requested motif only joins the timeline, so it is heard
 * once later updates render its beat.
 */
#include "puzzle/music/MusicEngine.h"

#include "platform/fs/CurrentDirectory.h"
#include "platform/fs/WholeFile.h"
#include "platform/msgbox/MessageBox.h"
#include "platform/sound/SoundDevice.h"
#include "platform/sound/SoundResult.h"
#include "puzzle/music/FluidSoftSynth.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace puzzle {

namespace {

constexpr const char* kSongFileName = "Lumo.sgp";
constexpr const char* kCaption = "Lumo 3D";
constexpr std::uint32_t kFrameBytes = 4; // 16-bit stereo
// Longer folder names than this fail, as the program's path buffer allows no more.
constexpr std::size_t kMaxFolderName = 260;
// Song files are small; anything larger is not one.
constexpr std::int64_t kMaxSongFileBytes = 4 << 20;

} // namespace

const char* MusicStepMessage(MusicStep step)
{
    switch (step) {
    case MusicStep::InitializeThread:
        return "Could not initialize COM";
    case MusicStep::CreateLoader:
        return "Could not create DMusic Loader";
    case MusicStep::CreatePerformance:
        return "Could not create DMusic Performance";
    case MusicStep::InitializePerformance:
        return "Could not initialize Performance";
    case MusicStep::CreatePort:
        return "Could not create port";
    case MusicStep::Activate:
        return "Could not activate DMusic";
    case MusicStep::AddPort:
        return "Could not add port";
    case MusicStep::LoadSegment:
        return "Could not load segment";
    case MusicStep::GetStyle:
        return "Could not get DMusic style";
    }
    return "";
}

std::string DefaultSoundFont()
{
    // A variable that is set but empty counts as not set.
    if (const char* named = std::getenv("LUMO_SOUNDFONT"); named && *named)
        return named;
    return "/usr/share/sounds/sf2/TimGM6mb.sf2";
}

MusicEngine::MusicEngine(platform::SoundDevice& sound, platform::MessageBox& messages, MusicSetup setup)
    : sound_(sound)
    , messages_(messages)
    , setup_(std::move(setup))
{
}

MusicEngine::~MusicEngine()
{
    StopMusic();
}

// Shows the message before releasing anything, and always returns kFailed so that a step can fail
// and leave in one statement.
int MusicEngine::Fail(MusicStep step)
{
    messages_.Show(kCaption, MusicStepMessage(step), platform::MessageButtons::Ok, platform::MessageIcon::Stop);
    StopMusic();
    return kFailed;
}

int MusicEngine::StartMusic()
{
    // A start while playing begins again from the top rather than leaking the running song.
    StopMusic();

    // Thread set-up and the loader have no counterpart that can fail here; their failure is
    // reachable only when asked for.
    if (Fails(MusicStep::InitializeThread))
        return Fail(MusicStep::InitializeThread);
    if (Fails(MusicStep::CreateLoader))
        return Fail(MusicStep::CreateLoader);

    // A forced failure leaves the pointer null, so it takes the same path as a synthesiser that
    // could not be created.
    synth_ = Fails(MusicStep::CreatePerformance) ? nullptr : FluidSoftSynth::Create(kSampleRate);
    if (!synth_)
        return Fail(MusicStep::CreatePerformance);
    if (Fails(MusicStep::InitializePerformance) || !synth_->Initialize())
        return Fail(MusicStep::InitializePerformance);
    if (Fails(MusicStep::CreatePort) || !synth_->LoadSoundFont(setup_.soundFont))
        return Fail(MusicStep::CreatePort);
    if (Fails(MusicStep::Activate)
        || sound_.Open(platform::PcmFormat::Make(kSampleRate, 2, 16)) != platform::soundresult::kOk)
        return Fail(MusicStep::Activate);
    if (Fails(MusicStep::AddPort) || !OpenStream())
        return Fail(MusicStep::AddPort);

    const std::string folder = platform::fs::CurrentDirectory();
    // This is the one failure that shows no message. A name of 260 characters still passes, 261
    // does not.
    if (folder.empty() || folder.size() > kMaxFolderName) {
        StopMusic();
        return kFailed;
    }
    auto bytes = Fails(MusicStep::LoadSegment)
        ? std::nullopt
        : platform::fs::ReadWholeFile(folder + "/" + kSongFileName, kMaxSongFileBytes);
    // A file that cannot be read and one that cannot be parsed both end as an empty optional, and
    // so in the same message.
    auto file = bytes ? ReadSongFile(*bytes) : std::nullopt;
    if (!file)
        return Fail(MusicStep::LoadSegment);
    // PlayMotifNumber dereferences the style without a check, so a song without one must not get
    // past here.
    if (Fails(MusicStep::GetStyle) || !file->style)
        return Fail(MusicStep::GetStyle);

    timeline_ = std::make_unique<MusicTimeline>(file->microsPerBeat, kSampleRate);
    // The timeline gets its own copy of the song. It refuses one with more messages than samples,
    // which is reported as a load failure.
    if (!timeline_->SetSong(file->song, kSongRepeats))
        return Fail(MusicStep::LoadSegment);
    motifNames_ = {};
    for (std::size_t i = 0; i < kMotifSlots && i < file->style->size(); ++i)
        motifNames_[i] = (*file->style)[i].name;
    // Set only once the timeline and stream exist, because Update and PlayMotifNumber test song_
    // alone before using them.
    song_ = std::move(file);

    playedFrames_ = 0;
    renderedFrames_ = 0;
    lastPlayByte_ = 0;
    // The first 6615 frames (44100 * 3 / 20, or 150 ms) are written before playback starts, so the
    // cursor does not begin on an unfilled buffer.
    RenderAhead(kLeadFrames);
    if (stream_->Play(true) != platform::soundresult::kOk)
        return Fail(MusicStep::AddPort);
    return kOk;
}

bool MusicEngine::OpenStream()
{
    platform::BufferDesc desc;
    desc.format = platform::PcmFormat::Make(kSampleRate, 2, 16);
    // One second of sound: 44100 frames of 4 bytes, 176400 bytes.
    desc.bytes = kStreamFrames * kFrameBytes;
    return sound_.CreateBuffer(desc, stream_) == platform::soundresult::kOk && stream_;
}

// Works from a half-finished start as well, since each member may still be empty.
void MusicEngine::StopMusic()
{
    if (stream_)
        (void)stream_->Stop();
    stream_.reset();
    song_.reset();
    timeline_.reset();
    synth_.reset();
    motifNames_ = {};
}

int MusicEngine::PlayMotifNumber(int number)
{
    if (!song_)
        return kOk;
    // The range is checked before the name is read, as the number indexes the array.
    if (number < 0 || static_cast<std::size_t>(number) >= kMotifSlots || motifNames_[number].empty())
        return kFailed;
    const auto& style = *song_->style;
    // The lookup is by name, so when two motifs share a name both slots play the first of them.
    const auto motif
        = std::find_if(style.begin(), style.end(), [&](const NamedMotif& m) { return m.name == motifNames_[number]; });
    if (motif == style.end())
        return kFailed;
    // The next beat that is still to be written: what the listener hears next, unless the stream
    // already holds that beat, in which case the one after.
    AdvancePlayCursor();
    // Messages before renderedFrames_ have already been collected, so a motif placed earlier would
    // lose its opening. With 500000 microseconds per beat a beat is 22050 samples; at 30000
    // rendered frames the motif starts at 44100.
    const std::uint64_t start = timeline_->NextBeat(std::max(playedFrames_, renderedFrames_));
    timeline_->AddMotif(motif->clip, start);
    return kOk;
}

void MusicEngine::AdvancePlayCursor()
{
    std::uint32_t play = 0;
    std::uint32_t write = 0;
    if (!stream_ || stream_->GetCurrentPosition(play, write) != platform::soundresult::kOk)
        return;
    const std::uint32_t bytes = kStreamFrames * kFrameBytes;
    // Adding the buffer length before the remainder handles the wrap: from byte 176000 to byte 400
    // gives 800 bytes, 200 frames. Whole laps cannot be seen, so calls must come less than a
    // second apart.
    playedFrames_ += ((play + bytes - lastPlayByte_) % bytes) / kFrameBytes;
    lastPlayByte_ = play;
}

void MusicEngine::Update()
{
    if (!song_)
        return;
    AdvancePlayCursor();
    if (renderedFrames_ < playedFrames_) {
        // The stream ran dry (nobody called for a while): the music moves on to where the cursor
        // is, playing what fell due in between without sound so notes still end.
        due_.clear();
        timeline_->Collect(renderedFrames_, playedFrames_, due_);
        for (const TimedEvent& timed : due_)
            synth_->Send(timed.event);
        renderedFrames_ = playedFrames_;
    }
    RenderAhead(playedFrames_ + kLeadFrames);
}

void MusicEngine::RenderAhead(std::uint64_t untilFrame)
{
    while (renderedFrames_ < untilFrame) {
        // With 43000 frames rendered and a target of 50000, the first pass writes 1100 frames up
        // to the buffer's end and the second writes 5900 from its start.
        const auto offset = static_cast<std::uint32_t>(renderedFrames_ % kStreamFrames);
        // One lock never wraps: it ends at the target or at the end of the stream.
        const auto frames
            = static_cast<std::uint32_t>(std::min<std::uint64_t>(untilFrame - renderedFrames_, kStreamFrames - offset));
        scratch_.assign(static_cast<std::size_t>(frames) * 2, 0);

        due_.clear();
        timeline_->Collect(renderedFrames_, renderedFrames_ + frames, due_);
        std::uint32_t done = 0;
        // Rendering is split at each message so that it takes effect on its exact frame: messages
        // at 100 and 300 of 500 frames give pieces of 100, 200 and 200. Messages on the same frame
        // are sent with no rendering between them.
        for (const TimedEvent& timed : due_) {
            const auto at = static_cast<std::uint32_t>(timed.sample - renderedFrames_);
            if (at > done) {
                synth_->Render(scratch_.data() + static_cast<std::size_t>(done) * 2, at - done);
                done = at;
            }
            synth_->Send(timed.event);
        }
        if (done < frames)
            synth_->Render(scratch_.data() + static_cast<std::size_t>(done) * 2, frames - done);

        platform::SoundLock region;
        if (stream_->Lock(offset * kFrameBytes, frames * kFrameBytes, region) == platform::soundresult::kOk) {
            std::memcpy(region.part1, scratch_.data(), region.bytes1);
            (void)stream_->Unlock(region);
        }
        // Advances even when the lock failed: that piece is lost, but the loop ends and the
        // synthesiser stays in step with the timeline.
        renderedFrames_ += frames;
    }
}

} // namespace puzzle
