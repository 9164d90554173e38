/*
 * Wraps a FluidSynth settings object and synthesiser behind the SoftSynth interface. Create makes
 * the settings, Initialize builds the synthesiser from them, and LoadSoundFont gives it its
 * instruments, in that order. After that, Send changes what is sounding and Render produces the
 * samples, so an event is heard from the next Render onwards. Send, Render and Silence rely on
 * Initialize having succeeded.
 */
#include "puzzle/music/FluidSoftSynth.h"

#include <fluidsynth.h>

namespace puzzle {

// Defined here so that the header needs no FluidSynth types. `synth` stays null until Initialize
// succeeds.
struct FluidSoftSynth::Handles {
    fluid_settings_t* settings = nullptr;
    fluid_synth_t* synth = nullptr;
};

namespace {

// FluidSynth reports through its own logger; the music's failures are shown by their step, so
// only its panics stay on standard error.
void QuietFluidSynth()
{
    // The log functions are global to the library, so a static initialiser sets them once per
    // process, however many synthesisers are made.
    static const bool quiet = [] {
        for (int level : { FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG })
            fluid_set_log_function(level, nullptr, nullptr);
        return true;
    }();
    (void)quiet;
}

} // namespace

FluidSoftSynth::FluidSoftSynth(std::unique_ptr<Handles> handles)
    : handles_(std::move(handles))
{
}

FluidSoftSynth::~FluidSoftSynth()
{
    // The synthesiser goes first because it was built on the settings, which must outlive it.
    if (handles_->synth)
        delete_fluid_synth(handles_->synth);
    delete_fluid_settings(handles_->settings);
}

std::unique_ptr<FluidSoftSynth> FluidSoftSynth::Create(std::uint32_t sampleRate)
{
    QuietFluidSynth();
    auto handles = std::make_unique<Handles>();
    handles->settings = new_fluid_settings();
    if (!handles->settings)
        return nullptr;
    // Settings are filled in before Initialize, because the sample rate and similar values are
    // read when the synthesiser is created.
    fluid_settings_setnum(handles->settings, "synth.sample-rate", static_cast<double>(sampleRate));
    // One thread, no extra voices processing in parallel: the same song renders the same samples.
    fluid_settings_setint(handles->settings, "synth.cpu-cores", 1);
    // Louder than FluidSynth's cautious default, with headroom for the motifs over the song.
    fluid_settings_setnum(handles->settings, "synth.gain", 0.5);
    return std::unique_ptr<FluidSoftSynth>(new FluidSoftSynth(std::move(handles)));
}

bool FluidSoftSynth::Initialize()
{
    handles_->synth = new_fluid_synth(handles_->settings);
    return handles_->synth != nullptr;
}

bool FluidSoftSynth::LoadSoundFont(const std::string& path)
{
    // The final 1 makes the channels pick their presets again from the new font.
    return handles_->synth && fluid_synth_sfload(handles_->synth, path.c_str(), 1) != FLUID_FAILED;
}

void FluidSoftSynth::Send(const MidiEvent& event)
{
    fluid_synth_t* synth = handles_->synth;
    // The low four bits hold the channel and the high four the kind: 0x93 is a note-on for channel
    // 3, counted from 0.
    const int channel = event.status & 0x0F;
    switch (event.status & 0xF0) {
    case 0x80:
        fluid_synth_noteoff(synth, channel, event.data1);
        break;
    case 0x90:
        fluid_synth_noteon(synth, channel, event.data1, event.data2);
        break;
    case 0xA0:
        fluid_synth_key_pressure(synth, channel, event.data1, event.data2);
        break;
    case 0xB0:
        fluid_synth_cc(synth, channel, event.data1, event.data2);
        break;
    case 0xC0:
        fluid_synth_program_change(synth, channel, event.data1);
        break;
    case 0xD0:
        fluid_synth_channel_pressure(synth, channel, event.data1);
        break;
    case 0xE0:
        // Two 7-bit halves form a 14-bit value, low half first: 0 and 64 give 8192, the centre
        // position.
        fluid_synth_pitch_bend(synth, channel, event.data1 | (event.data2 << 7));
        break;
    default:
        break;
    }
}

void FluidSoftSynth::Render(std::int16_t* stereo, std::uint32_t frames)
{
    // Left starts at index 0 and right at index 1, both stepping by 2, so the samples interleave
    // and the buffer must hold 2 * frames values.
    fluid_synth_write_s16(handles_->synth, static_cast<int>(frames), stereo, 0, 2, stereo, 1, 2);
}

void FluidSoftSynth::Silence()
{
    // Channel -1 means all channels; the sound is cut at once, without the release that a note-off
    // would allow.
    fluid_synth_all_sounds_off(handles_->synth, -1);
}

} // namespace puzzle
