// What a power-up does to the other players: the forced tile colour, freezing and camera curses.
#include "engine/sound/SoundMgr.h"
#include "game/maze/LevelCast.h"
#include "game/maze/Maze.h"

#include <cmath>
#include <numbers>

namespace game {
namespace {

constexpr const char* kFreezeSound = "FREEZE";
constexpr const char* kUnfreezeSound = "UNFREEZE";
constexpr const char* kCurseSound = "CURSECAM";

void Play(const char* key)
{
    engine::SoundManager().PlaySound(key, 0, true, true);
}

} // namespace

// Characters are told apart by address, so a null owner matches nobody and every character is
// changed. The new flags are computed from the old ones, so a change that touches one bit leaves
// the others as they were.
void Maze::ChangeOthersFlags(const SlotCharacter* owner, std::uint32_t (*change)(std::uint32_t))
{
    if (!cast_)
        return;
    ForEachCharacter([this, owner, change](std::uint32_t, SlotCharacter& character) {
        if (&character != owner)
            cast_->SetFlags(character, change(cast_->GetFlags(character)));
    });
}

void Maze::SetForcedColour(const SlotCharacter& character)
{
    // ColourTile reads this colour only while the kForcedColour bit is set, so the two change
    // together here and in ClearForcedColour.
    players.forcedColour = static_cast<std::uint8_t>(character.GetColour());
    rules.playFlags |= kForcedColour;
}

void Maze::ClearForcedColour()
{
    players.forcedColour = kNoForcedColour;
    rules.playFlags &= static_cast<std::uint8_t>(~kForcedColour);
}

void Maze::FreezeOthers(const SlotCharacter* owner)
{
    Play(kFreezeSound);
    ChangeOthersFlags(owner, [](std::uint32_t flags) { return flags | kFrozenFlag; });
}

void Maze::UnfreezeOthers(const SlotCharacter* owner)
{
    Play(kUnfreezeSound);
    // Clears just this bit: flags 0x30 become 0x10, so a camera curse outlasts the freeze.
    ChangeOthersFlags(owner, [](std::uint32_t flags) { return flags & ~kFrozenFlag; });
}

void Maze::CurseOthersCameras(const SlotCharacter* owner)
{
    // The local player hears the curse only when somebody else casts it.
    if (owner != CharacterOf(players.localSlot))
        Play(kCurseSound);
    ChangeOthersFlags(owner, [](std::uint32_t flags) { return flags | kCameraCursedFlag; });
}

void Maze::EndCameraCurses(const SlotCharacter* keep)
{
    if (!cast_)
        return;
    // The spun camera comes to rest on a whole multiple of 45 degrees.
    if (const SlotCharacter* local = CharacterOf(players.localSlot);
        local && (cast_->GetFlags(*local) & kCameraCursedFlag)) {
        // Cut to whole degrees and then to whole steps of 45, both towards zero: 100.7 becomes 100
        // and then 90, and -50 becomes -45.
        const auto degrees = static_cast<std::int64_t>(cast_->GetCameraHeading() * 180.0 / std::numbers::pi);
        cast_->SetCameraHeading(static_cast<double>(degrees / 45 * 45) * std::numbers::pi / 180.0);
    }
    // Comes last, because the test above needs the local player's curse bit still set. The
    // character in keep stays cursed if it was.
    ChangeOthersFlags(keep, [](std::uint32_t flags) { return flags & ~kCameraCursedFlag; });
}

} // namespace game
