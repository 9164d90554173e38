/*
 * Keeps eight colour boxes and carries a pick on to the player's data, the menu tile and a sound.
 * The boxes themselves record which colours can be had: a disabled one is taken and a checked one
 * is the current pick, so no second list has to be kept in step. The kept sounds are there between
 * LoadSounds and ForgetSounds, while the boxes last from construction on.
 */
#include "frontend/menus/CharacterColours.h"

#include "engine/core/ProgramGlobals.h"
#include "engine/sound/Sound.h"
#include "engine/sound/SoundInstance.h"
#include "engine/sound/SoundMgr.h"
#include "engine/ui/MenuBuilder.h"
#include "engine/ui/Object2D.h"
#include "engine/ui/gadget/CheckBox.h"
#include "engine/ui/gadget/RadioBox.h"
#include "frontend/menus/MenuButtons.h"
#include "game/maze/GameSession.h"
#include "game/settings/PlayerPrefs.h"
#include "game/world/Tile.h"

#include <cstdio>

namespace frontend {
namespace {

engine::CheckBox* MakeColourBox(std::size_t colour)
{
    // Picture numbers do not follow the colour index throughout: colours 4 to 7 count down from 83
    // to 80, so colour 4 is built from PS83B010.BMP and its fellows.
    const int number = CharacterColours::kPictureNumbers[colour];
    const std::string hovered = NumberedName("PS%02dB010.BMP", number);
    const std::string checkedHovered = NumberedName("PS%02dB020.BMP", number);
    const std::string disabled = NumberedName("PS%02dB030.BMP", number);
    const std::string checked = NumberedName("PS%02dB040.BMP", number);
    const std::string name = NumberedName("ColorCheckBox%1d", static_cast<int>(colour));
    auto* box = engine::WithName(new engine::CheckBox(), name.c_str());
    // Frames refer to this list by position: 0 pointed, 1 checked and pointed, 2 disabled, 3
    // checked. A disabled box looks the same whether or not it is checked.
    box->SetVisual(engine::MakeVisual(name.c_str(),
        { hovered.c_str(), checkedHovered.c_str(), disabled.c_str(), checked.c_str() }, false,
        { { engine::CheckBox::kUncheckedAnim, -1, { { "NONE" } } }, { engine::CheckBox::kCheckedAnim, -1, { { "3" } } },
            { engine::CheckBox::kUncheckedHoverAnim, -1, { { "0" } } },
            { engine::CheckBox::kCheckedHoverAnim, -1, { { "1" } } }, { engine::CheckBox::kClickAnim, 1, { { "3" } } },
            { engine::CheckBox::kUncheckedDisabledAnim, -1, { { "2" } } },
            { engine::CheckBox::kCheckedDisabledAnim, -1, { { "2" } } } }));
    // The boxes fill columns of four from the top: colour 6 is column 1, row 2, at (100, 342).
    const auto column = static_cast<std::int32_t>(colour / 4);
    const auto row = static_cast<std::int32_t>(colour % 4);
    box->SetPosition(70 + 30 * column, 286 + 28 * row);
    return box;
}

} // namespace

CharacterColours::CharacterColours()
    : group_(engine::WithName(new engine::RadioBox(), "ColorRadioBox"))
{
    for (std::size_t i = 0; i < kColours; ++i) {
        boxes_[i] = MakeColourBox(i);
        group_->AddGadget(boxes_[i]);
    }
}

void CharacterColours::EnableColour(std::uint32_t i)
{
    // An index of 8 or more is dropped here, so the array is not read past its end.
    if (i < kColours)
        boxes_[i]->Enable();
}

void CharacterColours::DisableColour(std::uint32_t i)
{
    if (i < kColours)
        boxes_[i]->Disable();
}

void CharacterColours::SelectColour(std::uint32_t i, bool comment)
{
    // Refused before anything is stored, so a pick of a taken colour changes no data and makes no
    // sound.
    if (i >= kColours || !boxes_[i]->IsEnabled())
        return;
    boxes_[i]->Check();
    // In a network game the pick reaches the session slot but leaves the stored preference as it
    // was.
    if (!game::NetworkGame)
        game::PlayerPreferences().colour = static_cast<std::uint8_t>(i);
    game::Maze& session = game::GameSession();
    // A local slot outside the table skips this store, while the tile, the colour and the sound
    // still follow the pick.
    if (session.players.localSlot < session.players.slots.size())
        session.players.slots[session.players.localSlot].colour = static_cast<std::uint8_t>(i);
    if (tile)
        tile->SetOwnerColor(i);
    colour = i;
    // A null or unchecked Kluft box selects the other hero's comments. An empty result, also when
    // no comment is wanted, falls through to the pick sound.
    const std::string line = comment ? CommentFor(kluftBox && kluftBox->IsChecked(), i) : std::string();
    if (line.empty())
        PlayFromStart(pickSounds_[i]);
    else
        engine::SoundManager().PlayFile(engine::AudioFolder.c_str(), line.c_str(), engine::Sound::kVoice, true, true);
}

void CharacterColours::ResetColours()
{
    group_->Enable();
    for (engine::CheckBox* box : boxes_)
        box->Enable();
    group_->ClearSelection();
}

void CharacterColours::ClearColourClicks()
{
    // The group and its boxes each hold a click of their own, so both are cleared.
    group_->ClearClick();
    for (engine::CheckBox* box : boxes_)
        box->ClearClick();
}

int CharacterColours::FirstFreeColour() const
{
    for (std::size_t i = 0; i < kColours; ++i) {
        // The checked box is passed over as well, as it is already the player's own: with 0
        // disabled and 1 checked, the answer is 2.
        if (boxes_[i]->IsEnabled() && !boxes_[i]->IsChecked())
            return static_cast<int>(i);
    }
    return kNoFreeColour;
}

std::string CharacterColours::CommentFor(bool kluft, std::uint32_t i)
{
    if (kluft) {
        switch (i) {
        case 1:
            return "Kgui035.wav";
        case 4:
            return "Kgui036.wav";
        case 5:
            return "Kgui034.wav";
        default:
            return {};
        }
    }
    switch (i) {
    case 3:
        return "Zgui010.wav";
    case 4:
        return "Zgui008.wav";
    case 5:
        return "Zgui006.wav";
    default:
        return {};
    }
}

void CharacterColours::PlayRoll(std::uint32_t i)
{
    if (i < kColours)
        PlayFromStart(rollSounds_[i]);
}

void CharacterColours::LoadSounds()
{
    for (std::size_t i = 0; i < kColours; ++i) {
        // Sound numbers rise straight from 76 to 83, unlike the picture numbers: colour 4 loads
        // ps80b010.wav and ps80b020.wav.
        const int number = 76 + static_cast<int>(i);
        rollSounds_[i] = engine::SoundManager().PlayFile(engine::AudioFolder.c_str(),
            NumberedName("ps%02db010.wav", number).c_str(), engine::Sound::kEffect, false, false);
        pickSounds_[i] = engine::SoundManager().PlayFile(engine::AudioFolder.c_str(),
            NumberedName("ps%02db020.wav", number).c_str(), engine::Sound::kEffect, false, false);
    }
}

void CharacterColours::ForgetSounds()
{
    // Clears the pointers and frees nothing itself.
    rollSounds_.fill(nullptr);
    pickSounds_.fill(nullptr);
}

} // namespace frontend
