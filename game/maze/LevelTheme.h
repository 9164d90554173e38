#pragma once

#include <memory>
#include <string_view>

namespace engine {
class StreamedMusic;
} // namespace engine

namespace game {

class Theme;

// The theme of the level being built or played, with its music play list, from the level build
// until the teardown.
class LevelTheme {
public:
    LevelTheme();
    ~LevelTheme();

    // Reads the theme file and applies the theme to the engine, keeping the theme's music.
    Theme& Load(std::string_view file);
    // Lets go of the theme and its music.
    void Drop();

    bool Loaded() const { return theme_ != nullptr; }
    // The theme; null while none is loaded.
    const Theme* Get() const { return theme_.get(); }
    // The music play list (the sound manager owns it); null when the theme has none.
    engine::StreamedMusic* Music() const { return music_; }
    void SetMusic(engine::StreamedMusic* music) { music_ = music; }

private:
    std::unique_ptr<Theme> theme_;
    engine::StreamedMusic* music_ = nullptr;
};

} // namespace game
