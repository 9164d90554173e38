#pragma once

#include "frontend/menus/ColourChoice.h"

#include <array>
#include <cstdint>
#include <string>

namespace engine {
class CheckBox;
class RadioBox;
class SoundInstance;
} // namespace engine

namespace game {
class Tile;
}

namespace frontend {

// The eight colour boxes of the character choice and what picking a colour does: the box checked,
// the colour stored for the local player, the menu tile painted and the colour's sound or the
// hero's comment. The character choice shows them; the tournament lobby drives them through the
// same operations, also while the screen is not shown (the tile and the sounds are then absent).
class CharacterColours {
public:
    static constexpr std::size_t kColours = 8;
    static constexpr int kNoFreeColour = ColourChoice::kNoFreeColour;
    // The bitmap number of each colour's box pictures (PS<n>B010.BMP ...), by colour index.
    static constexpr std::array<int, kColours> kPictureNumbers = { 76, 77, 78, 79, 83, 82, 81, 80 };

    // Builds the boxes in their group, box i at (70 + 30 * (i / 4), 286 + 28 * (i % 4)).
    CharacterColours();

    // The group of the boxes; whoever shows them owns it.
    engine::RadioBox* Group() const { return group_; }
    engine::CheckBox* Box(std::size_t colour) const { return boxes_[colour]; }

    void EnableColour(std::uint32_t colour);
    // The colour is another player's.
    void DisableColour(std::uint32_t colour);
    // Picks an enabled colour for the local player: checked, stored (in the player preferences
    // outside network games) and on the menu tile; then its pick sound, or with `comment` the
    // hero's comment where the hero has one for it.
    void SelectColour(std::uint32_t colour, bool comment);
    // Every box enabled and unchecked.
    void ResetColours();
    void ClearColourClicks();
    // The lowest colour whose box is enabled and not checked; kNoFreeColour when there is none.
    int FirstFreeColour() const;

    // The hero's comment on a colour: a voice file, or empty where the colour's pick sound plays.
    static std::string CommentFor(bool kluft, std::uint32_t colour);

    // The colour's roll sound.
    void PlayRoll(std::uint32_t colour);
    // Makes the roll and pick sounds (stopped, kept); Forget drops them after the sound manager
    // freed them.
    void LoadSounds();
    void ForgetSounds();

    // What a pick reaches besides the boxes: the menu tile and the hero box that says whether
    // Kluft comments. Both may be null.
    game::Tile* tile = nullptr;
    const engine::CheckBox* kluftBox = nullptr;
    // The colour picked last; kept while the screen is away.
    std::uint32_t colour = 0;

private:
    engine::RadioBox* group_ = nullptr;
    std::array<engine::CheckBox*, kColours> boxes_ {};
    std::array<engine::SoundInstance*, kColours> rollSounds_ {};
    std::array<engine::SoundInstance*, kColours> pickSounds_ {};
};

} // namespace frontend
