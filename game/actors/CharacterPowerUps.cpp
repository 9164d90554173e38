// What a character does with power-ups: taking them (asking the host in a network game), merging
// and carrying them, ticking them, using the carried item through its action state, and showing
// the effect parts of the hero's model.
#include "engine/core/Random.h"
#include "engine/model/AnimKeys.h"
#include "engine/net/DirectPlay.h"
#include "engine/sound/SoundInstance.h"
#include "game/actors/Character.h"
#include "game/actors/VoiceLines.h"
#include "game/maze/GameSession.h"
#include "game/net/GameNetwork.h"
#include "game/net/GamePacket.h"
#include "game/net/MazeMessages.h"
#include "game/net/MessageKinds.h"
#include "game/net/PacketHeader.h"
#include "game/powerups/PowerUpKinds.h"
#include "game/world/CellGrid.h"
#include "game/world/Tile.h"
#include "platform/text/AsciiCase.h"

#include <algorithm>

namespace game {

namespace {

// A joiner waits this long, again and again, for the host's answer to a pick-up request.
constexpr std::uint32_t kAnswerWaitSeconds = 5;
constexpr std::uint16_t kCellMessageLength = 8;
constexpr std::uint32_t kSpoolFadeMs = 100;
constexpr std::uint32_t kGrenadeFadeMs = 50;
constexpr std::uint32_t kZapFadeMs = 100;

struct EffectPart {
    const char* name; // null: no name selects it
    const char* zorby;
    const char* kluft;
};

// The row order matters: a row's index is also its index in effectShown, and kSpoolPart and
// kGrenadePart must keep pointing at the "Spool" and "TileGrenade" rows. Those two rows name the
// same model part for either hero, which is why their flags are kept in step when one is shown or
// hidden.
constexpr EffectPart kEffectPartNames[Character::kEffectParts] = {
    { "BREAK", "ZBreak_Hat", "KBreak_Hat" },
    { "BUILD", "ZBuild_Hat", "KGrow_Hat" },
    { "Slippery", "zbackoiltop", "Kbackoil" },
    { "Spool", "Znhelm", "Knhelm" },
    { "Sticky", "Zbackstop", "Kbackstop" },
    { nullptr, "Znodebacks1", "Knodebacks1" },
    { "TileBomb", "zbackbtop", "Kbackbtop" },
    { "TileGrenade", "Znhelm", "Knhelm" },
    { "Zap", "Zzhelm", "Kzhelm" },
};
constexpr std::size_t kSpoolPart = 3;
constexpr std::size_t kGrenadePart = 7;

// Ignores case, so "tilebomb" gives 6. The row without a name is skipped before the comparison,
// and an unknown name gives -1, which callers must test before indexing.
int EffectIndex(std::string_view name)
{
    for (std::size_t i = 0; i < std::size(kEffectPartNames); ++i)
        if (kEffectPartNames[i].name && platform::EqualsIgnoreCase(kEffectPartNames[i].name, name))
            return static_cast<int>(i);
    return -1;
}

// Null for kinds without a line of their own, such as the spool, freeze and the colour curse; the
// caller then says nothing.
const VoiceLine* OwnGrabVoice(std::int32_t kind)
{
    switch (kind) {
    case KindCodeOf(kSpeedClass):
        return &voice::kGrabSpeed;
    case KindCodeOf(kStrengthClass):
        return &voice::kGrabStrength;
    case KindCodeOf(kZapClass):
        return &voice::kGrabZap;
    case KindCodeOf(kCurseCamClass):
        return &voice::kGrabCameraCurse;
    case KindCodeOf(kBombClass):
        return &voice::kGrabBomb;
    case KindCodeOf(kGrenadeClass):
        return &voice::kGrabGrenade;
    case KindCodeOf(kBuildWallClass):
        return &voice::kGrabBuilder;
    case KindCodeOf(kBreakWallClass):
        return &voice::kGrabBreaker;
    case KindCodeOf(kSlipperyClass):
        return &voice::kGrabSlippery;
    case KindCodeOf(kStickyClass):
        return &voice::kGrabSticky;
    default:
        return nullptr;
    }
}

// Speed has no entry, so it gives null and is picked up without a grab sound.
const char* GrabSound(std::int32_t kind)
{
    switch (kind) {
    case KindCodeOf(kStrengthClass):
    case KindCodeOf(kFreezeClass):
        return "VIALBREAK";
    case KindCodeOf(kZapClass):
    case KindCodeOf(kSpoolClass):
    case KindCodeOf(kBombClass):
    case KindCodeOf(kGrenadeClass):
    case KindCodeOf(kBuildWallClass):
    case KindCodeOf(kBreakWallClass):
    case KindCodeOf(kSlipperyClass):
    case KindCodeOf(kStickyClass):
        return "BOXBREAK";
    case KindCodeOf(kCurseCamClass):
        return "CURSECAMGRAB";
    case KindCodeOf(kColourCurseClass):
        return "CURSECOLORGRAB";
    default:
        return nullptr;
    }
}

} // namespace

// Works in two modes. With an item passed in, that item is taken and cell is ignored. With a null
// item, the power-up lying on a tile is taken: the given cell's, or the character's own when cell
// is negative. The item then ends in one of three ways: merged into a held one like it, added to
// the held list to act by itself, or made the carried item in place of the previous one.
void Character::GrabPowerUp(std::unique_ptr<CharacterPowerUp> item, std::int32_t cell)
{
    const bool fromTile = !item;
    Tile* tile = nullptr;
    CharacterPowerUp* taken = item.get();
    std::uint32_t index = cellIndex;
    if (fromTile) {
        index = cell < 0 ? cellIndex : static_cast<std::uint32_t>(cell);
        tile = TheCellGrid.TileAt(index);
        taken = tile ? dynamic_cast<CharacterPowerUp*>(tile->GetItem()) : nullptr;
        if (!taken)
            return;
        // Permission is asked only for a local character in a network game whose maze is not over;
        // the short-circuit order keeps every other case from sending a message. RequestPickUp may
        // block while it waits, and it dispatches other packets meanwhile, so the tile must be
        // looked at again afterwards.
        if (NetworkedGame && !IsRemote() && (GameSession().rules.playFlags & Maze::kMazeOver) == 0
            && !RequestPickUp(index))
            return;
        // The request's wait may have handed the tile's item to someone else meanwhile.
        if (tile->GetItem() != taken)
            return;
    }
    SetAnimation("Power_Up", State::PowerUp, false);
    if (GetClassId() == kPlayerClass) {
        if (const char* sound = GrabSound(taken->kind))
            PlayKey(sound);
        // The remainder decides the voice: 0 to 5 says the general line, 6 and 7 say nothing, 8
        // and 9 say the line for this kind if there is one.
        const std::uint32_t roll = engine::NextRandom() % 10;
        if (roll <= 5)
            Say(voice::kGrab);
        else if (roll >= 8)
            if (const VoiceLine* own = OwnGrabVoice(taken->kind))
                Say(*own);
    }
    // Turns either source into one owning pointer, and must run at most once per pick-up. For a
    // tile, TakeItem gives a pointer to the base type; its ownership is released and wrapped again
    // through taken, which is the same object already cast to CharacterPowerUp.
    const auto take = [&]() -> std::unique_ptr<CharacterPowerUp> {
        if (!fromTile)
            return std::move(item);
        std::unique_ptr<GameObject3D> object = tile->TakeItem();
        object.release();
        return std::unique_ptr<CharacterPowerUp>(taken);
    };
    if (!taken->IsCarriedKind()) {
        if (CharacterPowerUp* held = FindPowerUpLike(*taken)) {
            std::unique_ptr<CharacterPowerUp> merged = take();
            // The held item stays and absorbs the new one, which is destroyed at the return, so
            // Merge must not keep a reference to it.
            held->Merge(*merged);
            return;
        }
        std::unique_ptr<CharacterPowerUp> owned = take();
        owned->PickUp(*this);
        AddPowerUp(std::move(owned));
        return;
    }
    if (powerUps.carried) {
        // A refusal ends the pick-up with the old item still carried. The new one stays on its
        // tile, or, if it was passed in, is destroyed with the parameter.
        if (!powerUps.carried->Release())
            return;
        std::unique_ptr<CharacterPowerUp> old = RemovePowerUp(powerUps.carried);
        powerUps.carried = nullptr;
        if (fromTile) {
            // The two swap places: the old item lies where the new one lay.
            std::unique_ptr<GameObject3D> object = tile->SetItem(std::move(old));
            object.release();
            item.reset(taken);
        }
    }
    // After a swap, item already owns the new power-up. Calling take() then would lift the old
    // item back off the tile, so it is called only when item is empty, as in a tile pick-up with
    // nothing carried before.
    std::unique_ptr<CharacterPowerUp> owned = item ? std::move(item) : take();
    // carried is a plain pointer beside the owning one in the held list. It stays valid when owned
    // is moved, because the move changes the owner and not the object's address.
    powerUps.carried = owned.get();
    owned->PickUp(*this);
    AddPowerUp(std::move(owned));
}

// Returns true once the pick-up is granted. The host grants at once and tells all; a joiner sends
// the request and blocks until the host answers. The request, the grant and the incoming answers
// all go through the shared packet buffer, so nothing written there survives the wait.
bool Character::RequestPickUp(std::uint32_t cell)
{
    constexpr auto kGranted = static_cast<std::uint8_t>(MessageKind::CellItemGranted);
    constexpr auto kRefused = static_cast<std::uint8_t>(MessageKind::CellItemRefused);
    std::uint8_t* message = TheGamePacket.Buffer();
    // Cleared first so that bytes the request does not set, such as the taker's slot, do not carry
    // values from an earlier packet.
    std::fill_n(message, kCellMessageLength, std::uint8_t { 0 });
    PacketHeader { static_cast<std::uint8_t>(MessageKind::CellItemRequest), 0, kCellMessageLength }.Write(message);
    message[maze_message::kItemCell] = static_cast<std::uint8_t>(cell);
    if (engine::HostingFlag) {
        // The host grants its own characters' pick-ups: the grant names the taker, as every grant does.
        PacketHeader::WriteTypeAndLength(message, kGranted, kCellMessageLength);
        message[maze_message::kItemSlot] = order;
        TheGamePacket.SendToAll(true);
        return true;
    }
    const std::uint32_t host = engine::HostPlayerId;
    TheGamePacket.SendTo(host, true);
    // Only the host answers: its refusal of this cell, or its grant of this cell to this character.
    // Everything else that comes meanwhile, a grant of the cell to another player included, goes to
    // the maze as usual.
    while (TheGamePacket.WaitFor(host, kAnswerWaitSeconds, 0)) {
        const std::uint8_t type = TheGamePacket.GetType();
        const std::uint8_t* answer = TheGamePacket.Buffer();
        // The message has one byte for the cell, so the answer is compared with the low byte that
        // was sent.
        const bool thisCell = TheGamePacket.GetSenderId() == host && answer[maze_message::kItemCell] == (cell & 0xFF);
        if (thisCell && type == kRefused)
            return false;
        if (thisCell && type == kGranted && answer[maze_message::kItemSlot] == order)
            return true;
        if (DispatchGamePacket)
            DispatchGamePacket(TheGamePacket);
    }
    // A wait that brings no packet counts as a refusal, and the item stays where it is.
    return false;
}

// Updates the held items first and removes the finished ones in a second pass, because erasing
// during the first would shift the entries and skip one. Indexing with a fresh size each turn also
// tolerates an Update that adds to the list.
void Character::TickPowerUps()
{
    std::vector<CharacterPowerUp*> over;
    for (std::size_t i = 0; i < powerUps.held.size(); ++i) {
        CharacterPowerUp* item = powerUps.held[i].get();
        item->Update();
        if (item->IsOver())
            over.push_back(item);
    }
    for (CharacterPowerUp* item : over) {
        const bool timed = item->GetClassId() == kSpeedClass || item->GetClassId() == kStrengthClass;
        std::unique_ptr<CharacterPowerUp> removed = RemovePowerUp(item);
        if (!removed)
            continue;
        // The item has already left the list, so a false from Release does not keep it; it is
        // destroyed at the end of this turn.
        removed->Release();
        if (timed)
            Say(voice::kPowerEnds);
    }
}

// Starts the action state that matches the carried item. True means that an item is still carried
// afterwards, not that its use began: when Use refuses and the item is not over, the result is
// also true. False means nothing was carried, the wall breaker could not align, or the item was
// used up and removed here.
bool Character::UseCarried()
{
    if (!powerUps.carried)
        return false;
    // A remote character skips Use altogether and goes straight to the animation.
    if (IsRemote() || powerUps.carried->Use()) {
        switch (powerUps.carried->kind) {
        case KindCodeOf(kZapClass):
            motion.speed = 0.0f;
            PlayKey("JUMP");
            SetAnimation("Zap_in", State::Zap, false);
            break;
        case KindCodeOf(kSpoolClass):
            motion.speed = 0.0f;
            PlayKey("JUMP");
            SetAnimation("Spew_in", State::Spool, false);
            break;
        case KindCodeOf(kBombClass):
            motion.speed = 0.0f;
            PlayKey("JUMP");
            SetAnimation("bomb", State::TileBomb, false);
            break;
        case KindCodeOf(kGrenadeClass):
            motion.speed = 0.0f;
            PlayKey("JUMP");
            SetAnimation("Spew_in", State::Grenade, false);
            break;
        case KindCodeOf(kBuildWallClass):
            motion.speed = 0.0f;
            PlayKey("BUILD");
            SetAnimation("BUILD", State::Build, false);
            // The player's use request has just written the build message; the host passes it on.
            if (NetworkedGame && engine::HostingFlag && GetClassId() == kPlayerClass)
                TheGamePacket.SendToAll(true);
            break;
        case KindCodeOf(kBreakWallClass):
            motion.speed = 0.0f;
            // Alignment comes before the sound and animation, so a failure starts neither, though
            // the speed is already zero.
            if (!AlignToCell())
                return false;
            PlayKey("BREAK");
            SetAnimation("BREAK", State::Break, false);
            break;
        // Unlike the kinds above, this one and the sticky one leave the speed alone.
        case KindCodeOf(kSlipperyClass):
            PlayKey("JUMP");
            SetAnimation("Slippery", State::Oil, false);
            break;
        case KindCodeOf(kStickyClass):
            PlayKey("JUMP");
            SetAnimation("Sticky", State::Glue, false);
            break;
        default:
            break;
        }
    }
    if (!powerUps.carried->IsOver())
        return true;
    std::unique_ptr<CharacterPowerUp> used = RemovePowerUp(powerUps.carried);
    if (used)
        used->Release();
    powerUps.carried = nullptr;
    return false;
}

// Plays its sounds on entry, then waits for the snippet to end before returning to idle. The item
// is expired only then, and TickPowerUps removes it once it reports that it is over. The null
// check covers an item lost during the animation. GlueState and TileBombState follow the same
// pattern.
void Character::OilState()
{
    if (action.entered) {
        PlayWav("Oilpack.wav");
        Say(voice::kSlipperyUsed);
    }
    if (!SnippetEnded())
        return;
    SetAnimation("IDLE", State::Idle, false);
    voices.saidBits &= ~voice::kOilBit;
    if (powerUps.carried)
        powerUps.carried->Expire();
}

void Character::GlueState()
{
    if (action.entered) {
        PlayWav("GluePack.wav");
        Say(voice::kStickyUsed);
    }
    if (!SnippetEnded())
        return;
    voices.saidBits &= ~voice::kGlueBit;
    SetAnimation("IDLE", State::Idle, false);
    if (powerUps.carried)
        powerUps.carried->Expire();
}

void Character::TileBombState()
{
    if (action.entered)
        PlayWav("TileBomb.wav");
    if (!SnippetEnded())
        return;
    SetAnimation("IDLE", State::Idle, false);
    if (powerUps.carried)
        powerUps.carried->Expire();
}

// Runs through Spew_in, Spew and Spew_out, all under State::Spool, so the snippet name tells which
// phase has ended. Any other ended snippet, Spew_out included, leads to idle. This state does not
// expire the item itself.
void Character::SpoolState()
{
    if (action.entered && SnippetIs("Spew_in")) {
        // Lets go of any earlier item sound before the handle is overwritten; otherwise that sound
        // could no longer be reached through itemSound.
        ReleaseSound(itemSound, 0);
        itemSound = PlayKey("SPOOLIN", true);
    }
    if (!SnippetEnded())
        return;
    if (SnippetIs("Spew_in")) {
        SetAnimation("Spew", State::Spool, false);
        action.stamp = 0;
    } else if (SnippetIs("Spew")) {
        ReleaseSound(itemSound, kSpoolFadeMs);
        PlayKey("SPOOLOUT");
        SetAnimation("Spew_out", State::Spool, false);
    } else {
        SetAnimation("Idle", State::Idle, false);
    }
}

// Has the same phases as SpoolState, but Spew repeats for as long as the use button is held. The
// button is read only when a round ends, so letting go in the middle still plays that round out.
void Character::GrenadeState()
{
    if (action.entered && SnippetIs("Spew_in")) {
        ReleaseSound(itemSound, 0);
        itemSound = PlayKey("GRENIN", true);
    }
    if (!SnippetEnded())
        return;
    if (SnippetIs("Spew_in")) {
        SetAnimation("Spew", State::Grenade, false);
        action.stamp = 0;
    } else if (SnippetIs("Spew")) {
        ++action.stamp;
        if (IsButtonHeld(kUseButton)) {
            SetAnimation("Spew", State::Grenade, false);
            return;
        }
        ReleaseSound(itemSound, kGrenadeFadeMs);
        PlayKey("GRENOUT");
        SetAnimation("Spew_out", State::Grenade, false);
    } else {
        SetAnimation("Idle", State::Idle, false);
    }
}

// Here the item and not the button decides whether the middle phase repeats: Zap starts again
// while the carried item's state is kInUse, and otherwise gives way to Zap_out. The item may
// vanish during a round, so it is tested for null before its state is read.
void Character::ZapState()
{
    if (action.entered && SnippetIs("Zap_in")) {
        ReleaseSound(itemSound, 0);
        itemSound = PlayKey("ZAPIN", true);
    }
    if (!SnippetEnded())
        return;
    if (SnippetIs("Zap_in")) {
        SetAnimation("Zap", State::Zap, false);
        action.stamp = 0;
    } else if (SnippetIs("Zap")) {
        ++action.stamp;
        if (!powerUps.carried) {
            SetAnimation("Zap_out", State::Zap, false);
        } else if (powerUps.carried->state == CharacterPowerUp::kInUse) {
            SetAnimation("Zap", State::Zap, false);
        } else {
            ReleaseSound(itemSound, kZapFadeMs);
            PlayKey("ZAPOUT");
            SetAnimation("Zap_out", State::Zap, false);
        }
    } else {
        SetAnimation("Idle", State::Idle, false);
    }
}

// The flag stops a second call from switching the part again. Showing "TileGrenade" sets flags 7
// and 3, so a later "Spool" returns early; one switch serves both because they share a part. The
// flags are set even when no model is loaded and SwitchEffectPart does nothing.
void Character::ShowEffect(std::string_view name)
{
    const int index = EffectIndex(name);
    if (index < 0 || effectShown[index])
        return;
    effectShown[index] = 1;
    if (index == static_cast<int>(kGrenadePart))
        effectShown[kSpoolPart] = 1;
    if (index == static_cast<int>(kSpoolPart))
        effectShown[kGrenadePart] = 1;
    SwitchEffectPart(static_cast<std::size_t>(index), true);
}

// The flags are not counts: one hide undoes any number of shows, and hiding either of the spool
// and grenade effects clears both.
void Character::HideEffect(std::string_view name)
{
    const int index = EffectIndex(name);
    if (index < 0 || !effectShown[index])
        return;
    effectShown[index] = 0;
    if (index == static_cast<int>(kGrenadePart))
        effectShown[kSpoolPart] = 0;
    if (index == static_cast<int>(kSpoolPart))
        effectShown[kGrenadePart] = 0;
    SwitchEffectPart(static_cast<std::size_t>(index), false);
}

void Character::HideAllEffects()
{
    // "TileGrenade" needs no entry, since hiding "Spool" clears its flag and hides the shared
    // part.
    for (const char* name : { "BUILD", "BREAK", "Sticky", "Slippery", "TileBomb", "Zap", "Spool" })
        HideEffect(name);
}

void Character::SwitchEffectPart(std::size_t index, bool shown)
{
    // Without a loaded model there are no parts to switch.
    const engine::AnimKeys* animation = GetAnimation(0);
    if (!animation || animation->NodeCount() == 0)
        return;
    const char* part = IsKluft() ? kEffectPartNames[index].kluft : kEffectPartNames[index].zorby;
    if (shown)
        ShowPart(part);
    else
        HidePart(part);
}

} // namespace game
