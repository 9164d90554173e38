#pragma once

#include "platform/sound/SoundBuffer.h"
#include "puzzle/game/BackgroundMusic.h"
#include "puzzle/game/MotifPlayer.h"
#include "puzzle/music/MusicTimeline.h"
#include "puzzle/music/SongFile.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {
class MessageBox;
class SoundDevice;
} // namespace platform

namespace puzzle {

class FluidSoftSynth;

// The steps of starting the music, in order. Each has its own message when it fails.
enum class MusicStep {
    InitializeThread,
    CreateLoader,
    CreatePerformance,
    InitializePerformance,
    CreatePort,
    Activate,
    AddPort,
    LoadSegment,
    GetStyle,
};

// The message shown when a step fails.
const char* MusicStepMessage(MusicStep step);

struct MusicSetup {
    // The General MIDI SoundFont the synthesiser plays with.
    std::string soundFont;
    // Makes the given step fail as if its service had refused, to reach the failure paths.
    std::optional<MusicStep> failAt;
};

// The SoundFont used when none is named: LUMO_SOUNDFONT, else the system's General MIDI set.
std::string DefaultSoundFont();

// The background music and its motifs. The song file "Lumo.sgp" is looked up in the process's
// current folder, played through a synthesiser into a looping stream buffer of the sound device
// and repeated 200 times; motifs of its style play over it from the next beat. The owner calls
// Update often (every few tens of milliseconds) to keep the stream filled.
class MusicEngine final : public MotifPlayer, public BackgroundMusic {
public:
    static constexpr int kOk = 0;
    static constexpr int kFailed = static_cast<int>(0x80004005u);
    static constexpr std::uint32_t kSongRepeats = 200;
    static constexpr std::size_t kMotifSlots = 9;
    static constexpr std::uint32_t kSampleRate = 44100;
    // How far ahead of the play cursor the stream is kept filled, and the stream's length.
    static constexpr std::uint32_t kLeadFrames = kSampleRate * 3 / 20;
    static constexpr std::uint32_t kStreamFrames = kSampleRate;

    MusicEngine(platform::SoundDevice& sound, platform::MessageBox& messages, MusicSetup setup);
    ~MusicEngine() override;
    MusicEngine(const MusicEngine&) = delete;
    MusicEngine& operator=(const MusicEngine&) = delete;

    // Starts the song from its beginning: kOk, or kFailed after the failing step's message, with
    // everything released again.
    int StartMusic() override;
    // Stops and releases everything; nothing when the music is off.
    void StopMusic() override;
    // Plays motif `number` (0-3) of the style from the next beat: kOk, kOk doing nothing when no
    // song plays, kFailed when the style has no such motif.
    int PlayMotifNumber(int number);
    void PlayMotif(Motif motif) override { PlayMotifNumber(static_cast<int>(motif)); }

    // Renders what the stream needs to stay ahead of its play cursor.
    void Update();

    bool IsPlaying() const { return song_.has_value(); }
    // The style's motif names in order, as enumerated at start: the first empty one ends the list.
    const std::array<std::string, kMotifSlots>& MotifNames() const { return motifNames_; }

private:
    bool Fails(MusicStep step) const { return setup_.failAt == step; }
    int Fail(MusicStep step);
    bool OpenStream();
    void RenderAhead(std::uint64_t untilFrame);
    void AdvancePlayCursor();

    platform::SoundDevice& sound_;
    platform::MessageBox& messages_;
    MusicSetup setup_;

    std::unique_ptr<FluidSoftSynth> synth_;
    std::unique_ptr<platform::SoundBuffer> stream_;
    std::optional<SongFile> song_; // set only while the music plays
    std::unique_ptr<MusicTimeline> timeline_;
    std::array<std::string, kMotifSlots> motifNames_;

    std::uint64_t playedFrames_ = 0; // output frames the play cursor has passed
    std::uint64_t renderedFrames_ = 0; // output frames written into the stream
    std::uint32_t lastPlayByte_ = 0;
    std::vector<TimedEvent> due_;
    std::vector<std::int16_t> scratch_;
};

} // namespace puzzle
