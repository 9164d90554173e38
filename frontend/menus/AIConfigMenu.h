#pragma once

#include "engine/ui/kaMenu.h"

#include <array>
#include <cstdint>
#include <string>

namespace engine {
class Button;
class CheckBox;
class RadioBox;
class SoundInstance;
} // namespace engine

namespace game {
class AIConfig;
}

namespace frontend {

// The computer opponents of a single tournament: for each of three computer players the hero
// (Zorby, Kluft or none, which leaves the player out) and the skill, kept in the computer-player
// settings file. Go stores them and goes on to the character choice; Back forgets them.
class AIConfigMenu : public engine::kaMenu {
public:
    static constexpr std::size_t kPlayers = 3;
    static constexpr std::uint8_t kEasy = 1;
    static constexpr std::uint8_t kHard = 3;
    static constexpr const char* kRadioSelect = "RADIOSELECT";

    // The kept sounds of the hero boxes, in the order they are loaded.
    enum PlayerSound { kKluftSelect, kKluftRoll, kZorbySelect, kZorbyRoll, kPlayerSoundCount };
    static constexpr std::array<const char*, kPlayerSoundCount> kPlayerSoundFiles
        = { "playrKS.wav", "playrKH.wav", "playrZS.wav", "playrZH.wav" };

    AIConfigMenu();

    // The menu cursor, the screen, the boxes as the settings file has them, the kept sounds.
    void Activate() override;
    // The screen, then Deactivate frees the kept sounds.
    void Deactivate() override;
    // The screen; the hero and skill boxes' sounds and voice lines; Go or Back; the cursor and a
    // flip when the screen stays.
    void Update() override;

    // The boxes show the settings; a skill outside 1 to 3 leaves its group as it is.
    void ShowSettings(const game::AIConfig& config);
    // The heroes and skills that the boxes show, over the other entries of `config`.
    void StoreSettings(game::AIConfig& config) const;

    // The boxes whose click may bring a voice line.
    enum class Clicked { kKluft, kEasy, kHard };
    // The voice line file of a click, empty for none: computer player 0 comments on Kluft with the
    // hard skill (Kluft clicked while unchecked with hard checked, or hard clicked with Kluft
    // checked), computer player 1 on Zorby with the easy skill. `random` is the generator's
    // next number.
    static std::string VoiceLineFor(
        std::size_t player, Clicked clicked, bool kluftChecked, bool zorbyChecked, bool hardChecked, int random);

    engine::CheckBox* KluftBox(std::size_t player) const { return players_[player].kluft; }
    engine::CheckBox* ZorbyBox(std::size_t player) const { return players_[player].zorby; }
    engine::CheckBox* SkillBox(std::size_t player, std::size_t skill) const { return players_[player].skills[skill]; }
    std::uint8_t Skill(std::size_t player) const { return players_[player].skill; }
    engine::Button* GoButton() const { return go_; }
    engine::Button* BackButton() const { return back_; }

private:
    struct Player {
        engine::RadioBox* heroes = nullptr;
        engine::CheckBox* kluft = nullptr;
        engine::CheckBox* zorby = nullptr;
        std::uint8_t skill = kEasy;
        engine::RadioBox* skillGroup = nullptr;
        std::array<engine::CheckBox*, 3> skills {};
        // The boxes whose click was seen in an earlier frame, so that one click acts once.
        std::uint8_t clicksSeen = 0;
    };

    void UpdateHeroes(std::size_t i);
    void UpdateSkill(std::size_t i);
    void PlayKept(PlayerSound sound);
    // Plays the voice line of a click, if any, with the generator seeded by the frame clock.
    void PlayVoice(std::size_t i, Clicked clicked) const;

    engine::Button* go_ = nullptr;
    engine::Button* back_ = nullptr;
    std::array<Player, kPlayers> players_ {};
    std::array<engine::SoundInstance*, kPlayerSoundCount> sounds_ {};
};

} // namespace frontend
