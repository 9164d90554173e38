#pragma once

#include "engine/ui/gadget/CheckBox.h"
#include "engine/ui/kaMenu.h"
#include "frontend/menus/CharacterColourChoice.h"
#include "frontend/menus/CharacterColours.h"

#include <array>
#include <cstdint>
#include <memory>

namespace engine {
class Button;
class DirectionalLight;
class RadioBox;
class SoundInstance;
} // namespace engine

namespace game {
class GameObject3D;
class Tile;
} // namespace game

namespace frontend {

class ChooseCharacterMenu;

// A hero box of the character choice: it takes a click only while the hero shown stands idle.
class HeroCheckBox : public engine::CheckBox {
public:
    explicit HeroCheckBox(const ChooseCharacterMenu* owner)
        : owner_(owner)
    {
    }
    void Click() override;

private:
    const ChooseCharacterMenu* owner_;
};

// The local player picks a hero (Zorby or Kluft) and one of the eight colours before a game. The
// chosen hero stands as a slowly turning 3D model on a floor tile in the chosen colour; switching
// heroes makes the old one leave upwards while the new one drops in with its voice.
class ChooseCharacterMenu : public engine::kaMenu {
public:
    static constexpr const char* kKluftModel = "ak00menu.x";
    static constexpr const char* kZorbyModel = "az00menu.x";
    static constexpr const char* kTileModel = "FLOOR1.x";
    static constexpr const char* kKluftVoice = "ps75b020.wav";
    static constexpr const char* kZorbyVoice = "ps74b021.wav";
    static constexpr const char* kRunGoSound = "go2.wav";
    static constexpr const char* kIdleSnippet = "IDLE1";
    // The ambient light of the menu's 3D scene.
    static constexpr std::uint32_t kAmbientLight = 0xA0A0A0A0;
    // Milliseconds of the screen's clock per step of the hero's heading: a turn in 4096 ms.
    static constexpr std::uint32_t kMsPerHeadingStep = 16;

    ChooseCharacterMenu();
    ~ChooseCharacterMenu() override;

    // The boxes enabled, the cursor, the screen and the backdrop of the game kind; the player's
    // preferences; the two heroes, the camera, the lights, the tile and the sounds; the hero's
    // voice.
    void Activate() override;
    // The heroes, the tile and the lights go, then the screen and the sounds.
    void Deactivate() override;
    // The screen and the 3D scene over it, the turning hero, hero switches, colour picks, Go and
    // Back.
    void Update() override;

    // Whether no hero is shown, or the one shown stands in its idle snippet.
    bool IsHeroIdle() const;
    // The heading of the shown hero after that many milliseconds on the screen.
    static std::uint8_t HeadingAt(std::uint32_t ms);
    // Where Go and Back lead for a game kind; null keeps the screen.
    static const char* GoTarget(std::uint32_t gameKind);
    static const char* BackTarget(std::uint32_t gameKind);

    CharacterColours& Colours() { return colours_; }
    // The same boxes as the tournament process drives them.
    ColourChoice& ColourChoices() { return colourChoice_; }
    engine::CheckBox* KluftBox() const { return kluft_; }
    engine::CheckBox* ZorbyBox() const { return zorby_; }
    engine::Button* GoButton() const { return go_; }
    engine::Button* BackButton() const { return back_; }
    game::GameObject3D* CurrentModel() const { return current_; }
    game::GameObject3D* KluftModel() const { return kluftModel_.get(); }
    game::GameObject3D* ZorbyModel() const { return zorbyModel_.get(); }
    game::Tile* MenuTile() const { return tile_.get(); }

private:
    std::unique_ptr<game::GameObject3D> MakeHero(const char* name, const char* file);
    void MakeLights();
    // The switch to a hero when its box was clicked, the shown hero is another one and idle; true
    // when it switched.
    bool SwitchHero(const engine::CheckBox& box, const game::GameObject3D* model, std::uint8_t character,
        engine::SoundInstance* voice);
    // A clicked colour box: picked at once on one machine; in a network game the host picks it and
    // sends the roster, a joiner asks the host for it.
    void PickColour(std::uint32_t colour);
    // In a network game, this machine's hero and colour: the host's into its slot and the roster, a
    // joiner's to the host.
    void SendCharacter();
    void Go();
    void Back();

    engine::Object2D* backdrop_ = nullptr;
    engine::Button* go_ = nullptr;
    engine::Button* back_ = nullptr;
    CharacterColours colours_;
    CharacterColourChoice colourChoice_ { colours_ };
    HeroCheckBox* kluft_ = nullptr;
    HeroCheckBox* zorby_ = nullptr;
    engine::RadioBox* heroes_ = nullptr;
    std::array<std::unique_ptr<engine::DirectionalLight>, 2> lights_;
    std::unique_ptr<game::Tile> tile_;
    std::unique_ptr<game::GameObject3D> kluftModel_;
    std::unique_ptr<game::GameObject3D> zorbyModel_;
    game::GameObject3D* current_ = nullptr;
    game::GameObject3D* other_ = nullptr;
    engine::SoundInstance* kluftVoice_ = nullptr;
    engine::SoundInstance* zorbyVoice_ = nullptr;
    // Whether the shown hero was idle in the last frame: the diagnostics name each time it becomes
    // idle, from when a click on the other face switches heroes.
    bool heroWasIdle_ = false;
};

} // namespace frontend
