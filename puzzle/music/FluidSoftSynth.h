#pragma once

#include "puzzle/music/SoftSynth.h"

#include <memory>
#include <string>

namespace puzzle {

// The synthesiser on FluidSynth with one SoundFont. Made in the steps that can fail separately:
// Create (settings), Initialize (the synthesiser), LoadSoundFont.
class FluidSoftSynth final : public SoftSynth {
public:
    ~FluidSoftSynth() override;
    FluidSoftSynth(const FluidSoftSynth&) = delete;
    FluidSoftSynth& operator=(const FluidSoftSynth&) = delete;

    // Null when FluidSynth cannot make its settings.
    static std::unique_ptr<FluidSoftSynth> Create(std::uint32_t sampleRate);
    [[nodiscard]] bool Initialize();
    [[nodiscard]] bool LoadSoundFont(const std::string& path);

    void Send(const MidiEvent& event) override;
    void Render(std::int16_t* stereo, std::uint32_t frames) override;
    void Silence() override;

private:
    struct Handles;
    explicit FluidSoftSynth(std::unique_ptr<Handles> handles);
    std::unique_ptr<Handles> handles_;
};

} // namespace puzzle
