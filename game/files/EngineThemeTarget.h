#pragma once

#include "engine/sound/StreamedMusic.h"
#include "game/files/Theme.h"

#include <array>
#include <string>
#include <vector>

namespace game {

// Applies a theme to the engine: its action sounds to the sound manager's registered sounds, its
// tracks to a new streamed music play list (which the sound manager owns among its playing sounds),
// its neutral colour to the colour table of the coloured objects and, once a display is open, its
// textures to the texture manager. The colour and the texture names are also kept here.
class EngineThemeTarget : public ThemeTarget {
public:
    void SetSoundFile(const char* key, const char* file) override;
    void SetMusic(const std::vector<Track>& tracks) override;
    void SetNeutralColour(float red, float green, float blue) override;
    void AddTexture(const char* file) override;

    // The maze's play list; null when the theme has no first track.
    engine::StreamedMusic* Music() const { return music_; }
    const std::array<float, 3>& NeutralColour() const { return neutral_; }
    const std::vector<std::string>& Textures() const { return textures_; }

private:
    engine::StreamedMusic* music_ = nullptr;
    std::array<float, 3> neutral_ {};
    std::vector<std::string> textures_;
};

} // namespace game
