/*
 * Runs the screen where three computer opponents each get a hero and a skill. Activate fills the
 * boxes from the settings file, and Go writes them back. In between, the checked hero boxes and
 * each player's skill field are the working state. Each frame runs the base menu first, then looks
 * at the boxes for new clicks, which bring sounds and voice lines, and last at the two buttons
 * that leave the screen.
 */
#include "frontend/menus/AIConfigMenu.h"

#include "engine/core/FrameClock.h"
#include "engine/core/ProgramGlobals.h"
#include "engine/input/Mouse.h"
#include "engine/render/Screen.h"
#include "engine/sound/Sound.h"
#include "engine/sound/SoundInstance.h"
#include "engine/sound/SoundMgr.h"
#include "engine/ui/MenuBuilder.h"
#include "engine/ui/Object2D.h"
#include "engine/ui/gadget/Button.h"
#include "engine/ui/gadget/CheckBox.h"
#include "engine/ui/gadget/Cursor.h"
#include "engine/ui/gadget/RadioBox.h"
#include "frontend/menus/MenuButtons.h"
#include "frontend/menus/MenuCursor.h"
#include "game/files/SoundKeys.h"
#include "game/maze/GameSession.h"
#include "game/modes/ScreenNames.h"
#include "game/settings/AIConfig.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace frontend {
namespace {

constexpr std::array<std::int32_t, AIConfigMenu::kPlayers> kKluftY = { 166, 200, 233 };
constexpr std::array<std::int32_t, AIConfigMenu::kPlayers> kZorbyY = { 164, 198, 231 };
constexpr std::array<std::int32_t, AIConfigMenu::kPlayers> kSkillY = { 166, 201, 238 };

// The x is that of the first player's row; the constructor shifts the lower rows left from it.
struct SkillBox {
    const char* name;
    const char* picture;
    std::int32_t x;
};
constexpr std::array<SkillBox, 3> kSkillBoxes = { { { "EasyCheckBox", "ps30b020.bmp", 296 },
    { "MediumCheckBox", "ps31b020.bmp", 364 }, { "HardCheckBox", "ps32b020.bmp", 472 } } };
// Indexes into the skill boxes, one less than the stored skills: box 0 is kEasy (1) and box 2 is
// kHard (3).
constexpr std::size_t kEasyBox = 0;
constexpr std::size_t kHardBox = 2;

std::string Numbered(const char* pattern, std::size_t n)
{
    return NumberedName(pattern, static_cast<int>(n));
}

// A hero box: its chosen picture while chosen, its chosen-and-pointed picture under the pointer,
// its pointed picture under the pointer only.
engine::CheckBox* MakeHeroBox(const std::string& name, const char* prefix, std::int32_t x, std::int32_t y)
{
    // The prefix "ps28" gives ps28b010.bmp, ps28b020.bmp and ps28b030.bmp.
    const std::string pointed = std::string(prefix) + "b010.bmp";
    const std::string chosenPointed = std::string(prefix) + "b020.bmp";
    const std::string chosen = std::string(prefix) + "b030.bmp";
    auto* box = engine::WithName(new engine::CheckBox(), name.c_str());
    // The animations name pictures by their place in this list (0 pointed, 1 chosen and pointed, 2
    // chosen), so reordering the list means renumbering the frames.
    box->SetVisual(engine::MakeVisual(name.c_str(), { pointed.c_str(), chosenPointed.c_str(), chosen.c_str() }, true,
        { { engine::CheckBox::kUncheckedAnim, -1, { { "NONE" } } }, { engine::CheckBox::kCheckedAnim, -1, { { "2" } } },
            { engine::CheckBox::kUncheckedHoverAnim, -1, { { "0" } } },
            { engine::CheckBox::kCheckedHoverAnim, -1, { { "1" } } },
            { engine::CheckBox::kClickAnim, 1, { { "NONE" } } },
            { engine::CheckBox::kUncheckedDisabledAnim, -1, { { "NONE" } } },
            { engine::CheckBox::kCheckedDisabledAnim, -1, { { "NONE" } } } }));
    box->SetPosition(x, y);
    return box;
}

// A skill box shows its picture while chosen.
engine::CheckBox* MakeSkillBox(const SkillBox& spec, std::int32_t x, std::int32_t y)
{
    auto* box = engine::WithName(new engine::CheckBox(), spec.name);
    box->SetVisual(engine::MakeVisual(spec.name, { spec.picture }, true,
        { { engine::CheckBox::kUncheckedAnim, -1, { { "NONE" } } }, { engine::CheckBox::kCheckedAnim, -1, { { "0" } } },
            { engine::CheckBox::kUncheckedHoverAnim, -1, { { "NONE" } } },
            { engine::CheckBox::kCheckedHoverAnim, -1, { { "0" } } },
            { engine::CheckBox::kClickAnim, 1, { { "NONE" } } },
            { engine::CheckBox::kUncheckedDisabledAnim, -1, { { "NONE" } } },
            { engine::CheckBox::kCheckedDisabledAnim, -1, { { "NONE" } } } }));
    box->SetPosition(x, y);
    return box;
}

} // namespace

AIConfigMenu::AIConfigMenu()
    : engine::kaMenu(game::screen::kComputerPlayers)
{
    Backdrops().Append(engine::MakeBackdrop("Backdrop1", "PS26B001.BMP", false));
    back_ = MakeBackButton();
    go_ = MakeGoButton();
    AddGadget(back_);
    AddGadget(go_);
    for (std::size_t i = 0; i < kPlayers; ++i) {
        Player& player = players_[i];
        const auto x = static_cast<std::int32_t>(i);
        player.kluft = MakeHeroBox(Numbered("AIKluftCheckBox%d", i), "ps28", 194, kKluftY[i]);
        player.zorby = MakeHeroBox(Numbered("AIZorbyCheckBox%d", i), "ps27", 242, kZorbyY[i]);
        player.heroes = engine::WithName(new engine::RadioBox(), Numbered("AIRadioBox%d", i).c_str());
        // Lets both hero boxes be unchecked, the state that StoreSettings saves as kNoOpponent.
        player.heroes->selectionRequired = false;
        player.heroes->AddGadget(player.kluft);
        player.heroes->AddGadget(player.zorby);
        // The three skill groups share one name, so a search by name could not tell them apart;
        // the code reaches them through players_.
        player.skillGroup = engine::WithName(new engine::RadioBox(), "DifficultyRadioBox");
        for (std::size_t s = 0; s < kSkillBoxes.size(); ++s) {
            // Each lower row sits one pixel further left: the medium box is at x 364, 363 and 362
            // for players 0, 1 and 2.
            player.skills[s] = MakeSkillBox(kSkillBoxes[s], kSkillBoxes[s].x - x, kSkillY[i]);
            player.skillGroup->AddGadget(player.skills[s]);
        }
        // Index 0 is easy, in step with the kEasy that the skill field starts with.
        player.skillGroup->SetSelection(0);
        AddGadget(player.heroes);
        AddGadget(player.skillGroup);
    }
    // The session's player count drops to one when the screen is built, not each time it is shown.
    game::GameSession().players.playerCount = 1;
}

void AIConfigMenu::Activate()
{
    SelectMenuCursor();
    kaMenu::Activate();
    game::AIConfig config;
    config.LoadFile();
    ShowSettings(config);
    // Loaded in the order of the PlayerSound enumerators, which PlayKept uses as indexes. A change
    // to either order has to be made in both.
    for (std::size_t s = 0; s < sounds_.size(); ++s) {
        sounds_[s] = engine::SoundManager().PlayFile(
            engine::AudioFolder.c_str(), kPlayerSoundFiles[s], engine::Sound::kEffect, false, false);
    }
}

void AIConfigMenu::Deactivate()
{
    kaMenu::Deactivate();
    engine::SoundManager().FreeNonGlobalSounds();
    // The instances were freed just above, so the pointers must not outlive them.
    sounds_.fill(nullptr);
}

void AIConfigMenu::ShowSettings(const game::AIConfig& config)
{
    for (std::size_t i = 0; i < kPlayers; ++i) {
        Player& player = players_[i];
        // A value that is neither hero shows as two unchecked boxes. Unless a hero is picked
        // meanwhile, Go then stores it as kNoOpponent.
        const std::uint8_t hero = config.hero[i];
        if (hero == game::AIConfig::kKluft) {
            player.kluft->Check();
            player.zorby->Uncheck();
        } else if (hero == game::AIConfig::kZorby) {
            player.kluft->Uncheck();
            player.zorby->Check();
        } else {
            player.kluft->Uncheck();
            player.zorby->Uncheck();
        }
        const std::uint8_t skill = config.skill[i];
        player.skill = skill;
        // Skills count from 1 and selections from 0, so skill 3 selects index 2. The skill field
        // has already taken an out-of-range value by now, and keeps it until UpdateSkill derives
        // it again from the group.
        if (skill >= kEasy && skill <= kHard)
            player.skillGroup->SetSelection(skill - 1u);
        // Forgets clicks from an earlier visit, so that the first click after the screen opens
        // counts as fresh.
        player.clicksSeen = 0;
    }
}

void AIConfigMenu::StoreSettings(game::AIConfig& config) const
{
    for (std::size_t i = 0; i < kPlayers; ++i) {
        const Player& player = players_[i];
        // Kluft is tested first and would win if both boxes were checked.
        config.hero[i] = player.kluft->IsChecked() ? game::AIConfig::kKluft
            : player.zorby->IsChecked()            ? game::AIConfig::kZorby
                                                   : game::AIConfig::kNoOpponent;
        config.skill[i] = player.skill;
    }
}

std::string AIConfigMenu::VoiceLineFor(
    std::size_t player, Clicked clicked, bool kluftChecked, bool zorbyChecked, bool hardChecked, int random)
{
    // The remainder picks one of Kgui030.wav to Kgui033.wav: a random number of 7 gives 7 % 4 = 3,
    // so Kgui033.wav. The number must not be negative, or the minus sign would end up in the file
    // name.
    if (player == 0
        && ((clicked == Clicked::kKluft && !kluftChecked && hardChecked)
            || (clicked == Clicked::kHard && kluftChecked)))
        return Numbered("Kgui03%1d.wav", static_cast<std::size_t>(random % 4));
    // Two lines to pick from: 7 gives 2 + 1, so Zgui003.wav, and an even number gives Zgui002.wav.
    if (player == 1 && clicked == Clicked::kEasy && zorbyChecked)
        return Numbered("Zgui00%1d.wav", static_cast<std::size_t>(2 + random % 2));
    return {};
}

void AIConfigMenu::PlayVoice(std::size_t i, Clicked clicked) const
{
    const Player& player = players_[i];
    // Reseeds the C library's generator, so the number drawn below depends on the frame time
    // alone, and later rand calls on this thread continue from this seed.
    std::srand(engine::CurrentTime);
    const std::string line = VoiceLineFor(i, clicked, player.kluft->IsChecked(), player.zorby->IsChecked(),
        player.skills[kHardBox]->IsChecked(), std::rand());
    if (!line.empty())
        engine::SoundManager().PlayFile(engine::AudioFolder.c_str(), line.c_str(), engine::Sound::kVoice, true, true);
}

void AIConfigMenu::PlayKept(PlayerSound sound)
{
    PlayFromStart(sounds_[sound]);
}

// Keeps the hero half of clicksSeen: bit 0 for Kluft and bit 1 for Zorby. Bits 2 to 4 belong to
// the skill boxes and are kept by UpdateSkill.
void AIConfigMenu::UpdateHeroes(std::size_t i)
{
    Player& player = players_[i];
    const bool kluftClicked = player.kluft->IsClicked();
    const bool zorbyClicked = player.zorby->IsClicked();
    // A click keeps its bit while the box plays its click; it acts in its first frame.
    const std::uint8_t clicks = static_cast<std::uint8_t>((kluftClicked ? 1 : 0) | (zorbyClicked ? 2 : 0));
    // In the first frame of a Kluft click, clicks is 1 and seen is 0, so fresh is 1. In the next
    // frame seen is 1 and fresh is 0. When the click ends the bit drops out of clicksSeen, and
    // another click can act.
    const std::uint8_t fresh = static_cast<std::uint8_t>(clicks & ~player.clicksSeen);
    // Masking with ~3 replaces the two hero bits and leaves the skill bits alone; without it a
    // skill click in progress would look fresh again.
    player.clicksSeen = static_cast<std::uint8_t>((player.clicksSeen & ~3) | clicks);
    if (clicks == 0) {
        // Roll sounds wait until neither hero box is in a click, so they do not cover the select
        // sound. Kluft goes first if both are pending.
        if (player.kluft->Has(engine::Gadget::kRollOnPending))
            PlayKept(kKluftRoll);
        else if (player.zorby->Has(engine::Gadget::kRollOnPending))
            PlayKept(kZorbyRoll);
        return;
    }
    // If both boxes were fresh in one frame, only Kluft's click would sound. Zorby's click has a
    // select sound but no voice line.
    if (fresh & 1) {
        PlayKept(kKluftSelect);
        PlayVoice(i, Clicked::kKluft);
    } else if (fresh & 2) {
        PlayKept(kZorbySelect);
    }
}

void AIConfigMenu::UpdateSkill(std::size_t i)
{
    Player& player = players_[i];
    const engine::CheckBox* selected = player.skillGroup->GetSelected();
    // Index 2 gives skill 3, and a group with nothing selected counts as easy. This runs in each
    // frame, so the field follows the group even without a fresh click.
    player.skill = selected ? static_cast<std::uint8_t>(player.skillGroup->GetSelectedIndex() + 1) : kEasy;
    std::uint8_t clicks = 0;
    // Box s takes bit 2 + s, that is 4, 8 and 16, clear of the hero bits 1 and 2 in the same byte.
    for (std::size_t s = 0; s < player.skills.size(); ++s) {
        if (player.skills[s]->IsClicked())
            clicks = static_cast<std::uint8_t>(clicks | (4u << s));
    }
    const std::uint8_t fresh = static_cast<std::uint8_t>(clicks & ~player.clicksSeen);
    // The mask 3 keeps the hero bits that UpdateHeroes set earlier in the frame.
    player.clicksSeen = static_cast<std::uint8_t>((player.clicksSeen & 3) | clicks);
    if (fresh == 0)
        return;
    PlayKey(kRadioSelect);
    // The hard box is bit 4u << 2 = 16 and the easy one is 4. A medium click, 8, stops at the
    // select sound.
    if (fresh & (4u << kHardBox))
        PlayVoice(i, Clicked::kHard);
    else if (fresh & (4u << kEasyBox))
        PlayVoice(i, Clicked::kEasy);
}

void AIConfigMenu::Update()
{
    kaMenu::Update();
    for (std::size_t i = 0; i < kPlayers; ++i)
        UpdateHeroes(i);
    for (std::size_t i = 0; i < kPlayers; ++i)
        UpdateSkill(i);
    // Go is tested before Back, so a frame with both clicked saves the settings and goes forward.
    // Either exit returns without a flip.
    if (TakeClick(*go_, kGoSelect, kGoRoll)) {
        // The entries beyond the three shown keep what the file holds.
        game::AIConfig config;
        config.LoadFile();
        StoreSettings(config);
        config.SaveFile();
        engine::SwitchToScreen(this, game::screen::kChooseCharacter);
        return;
    }
    if (TakeClick(*back_, game::kBackSelect, game::kBackRoll)) {
        // Nothing is saved on this path; the next Activate reads the file again and overwrites
        // what the boxes show.
        engine::SwitchToScreen(this, game::screen::kSingleGames);
        return;
    }
    engine::TheScreen().Flip();
}

} // namespace frontend
