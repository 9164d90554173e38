/*
 * Carries out the maze session's orders on real actors. A character comes in through
 * TakeCharacter, from the pool or newly made, is activated by EnterLevel, and goes out through
 * Release, whether it is pooled or deleted afterwards. The actors_ list owns the characters in
 * play together with their extra joysticks, while the cheese is owned separately and also
 * published as TheCheese. Much of the rest passes a call or value on to the Character behind a
 * SlotCharacter, or to the camera.
 */
#include "game/modes/LevelActors.h"

#include "engine/core/ErrorBox.h"
#include "engine/core/ProgramGlobals.h"
#include "engine/input/InputGlobals.h"
#include "engine/input/InputMgr.h"
#include "engine/input/Joystick.h"
#include "engine/input/VJoystick.h"
#include "game/actors/CharacterPool.h"
#include "game/actors/GameCamera.h"
#include "game/actors/Player.h"
#include "game/actors/VoiceLines.h"
#include "game/maze/Maze.h"
#include "game/modes/ComputerCharacters.h"
#include "game/powerups/PowerUpFactory.h"
#include "game/settings/GameVJoystick.h"
#include "game/world/CellGrid.h"

#include <algorithm>

namespace game {
namespace {

void ShowErrors(engine::Base& object)
{
    object.ShowError(engine::ErrorBox::kStop, engine::ErrorBox::kOk);
}

// What a pooled character must be to serve a role again: a local human's Player is never handed
// to a remote slot (it would follow this machine's joystick), nor a remote player's body to a
// local one (it would follow no input at all).
bool FitsRole(const Character& character, CastRole role)
{
    switch (role) {
    case CastRole::LocalHuman:
        // The class id alone does not decide: a Player that reports itself as a computer player is
        // refused for a local human.
        return character.GetClassId() == Player::kClassId && !character.IsComputerPlayer();
    case CastRole::Remote:
        return character.GetClassId() == Character::kClassId;
    case CastRole::Computer:
        return character.IsComputerPlayer();
    case CastRole::None:
        break;
    }
    return false;
}

// Cheese leaves the switch and shares the last return, so a valid line comes back for any value.
const VoiceLine& LineOf(GoalVoice line)
{
    switch (line) {
    case GoalVoice::Winning:
        return voice::kMazeWon;
    case GoalVoice::Losing:
        return voice::kMazeLost;
    case GoalVoice::Tie:
        return voice::kMazeTied;
    case GoalVoice::Cheese:
        break;
    }
    return voice::kCheeseFromFloor;
}

} // namespace

LevelActors::LevelActors(Maze& maze, GameCamera& camera, ComputerFactory makeComputer)
    : maze_(maze)
    , camera_(camera)
    , makeComputer_(makeComputer ? std::move(makeComputer) : ComputerFactory(MakeComputerCharacter))
{
}

LevelActors::~LevelActors()
{
    // The cheese goes first, while its holder still exists. Each deletion then erases the last
    // entry, which ends the loop without shifting the others.
    RemoveCheese();
    while (!actors_.empty())
        DeleteCharacter(actors_.back().character.get());
}

void LevelActors::ResetCameraHeading()
{
    camera_.ResetHeading();
}

void LevelActors::SetCameraShot(std::uint32_t shot)
{
    camera_.SetViewMode(shot);
}

std::uint32_t LevelActors::GetCameraShot() const
{
    return camera_.ViewMode();
}

double LevelActors::GetCameraHeading() const
{
    return camera_.heading;
}

void LevelActors::SetCameraHeading(double radians)
{
    camera_.heading = static_cast<float>(radians);
}

engine::Matrix LevelActors::GetCameraMatrix() const
{
    return camera_.view;
}

Character& LevelActors::Hero(SlotCharacter& character)
{
    return static_cast<Character&>(character);
}

const Character& LevelActors::Hero(const SlotCharacter& character)
{
    return static_cast<const Character&>(character);
}

std::vector<LevelActors::Actor>::iterator LevelActors::Find(const SlotCharacter* character)
{
    return std::ranges::find_if(actors_, [character](const Actor& actor) {
        // Compared as SlotCharacter addresses, the form in which callers hold them, so the match
        // holds even if that base lies at an offset inside Character.
        return static_cast<const SlotCharacter*>(actor.character.get()) == character;
    });
}

std::unique_ptr<Character> LevelActors::MakeCharacter(CastRole role) const
{
    std::unique_ptr<Character> made;
    switch (role) {
    case CastRole::LocalHuman:
        made = std::make_unique<Player>();
        made->SetName("Player");
        break;
    case CastRole::Computer:
        // The factory may return null; TakeCharacter then returns null too and adds nothing to the
        // cast.
        made = makeComputer_();
        if (made)
            made->SetName("AI");
        break;
    case CastRole::Remote:
        made = std::make_unique<Character>();
        made->SetName("Character");
        break;
    case CastRole::None:
        break;
    }
    return made;
}

SlotCharacter* LevelActors::TakeCharacter(CastRole role, bool kluft)
{
    if (role == CastRole::None)
        return nullptr;
    // A pooled character that matches both the hero and the role is preferred; a new one is made
    // only when the pool has none.
    std::unique_ptr<Character> character
        = TheCharacterPool.Take(kluft, [role](const Character& pooled) { return FitsRole(pooled, role); });
    if (!character)
        character = MakeCharacter(role);
    if (!character)
        return nullptr;
    // The list stores owning pointers, so the address returned here stays valid when the vector
    // grows, until the character is released and deleted.
    actors_.push_back({ std::move(character), nullptr });
    return actors_.back().character.get();
}

// Moves ownership to the caller, who pools the character or lets it be destroyed. A character
// outside the cast gives null and changes nothing.
std::unique_ptr<Character> LevelActors::Release(SlotCharacter* character)
{
    const auto found = Find(character);
    if (found == actors_.end())
        return nullptr;
    std::unique_ptr<Character> hero = std::move(found->character);
    // The erase below destroys this joystick, so it is deactivated first. The iterator is invalid
    // after the erase, which is why the character was moved out before it.
    if (found->joystick)
        found->joystick->Deactivate();
    actors_.erase(found);
    // Without this the cheese would keep pointing at a character that may be deleted as soon as
    // the caller drops it.
    if (cheese_ && cheese_->holder == hero.get())
        cheese_->SetHolder(nullptr);
    // The input may be the joystick just destroyed; clearing it before the calls below leaves no
    // stale pointer in a pooled character.
    hero->input = nullptr;
    hero->Suspend();
    hero->Deactivate();
    return hero;
}

void LevelActors::PoolCharacter(SlotCharacter* character)
{
    // Deactivated, so that the next build activates it afresh like a new one.
    TheCharacterPool.Add(Release(character));
}

void LevelActors::PoolCharacters()
{
    // PoolCharacter erases the entry it handles, so the front is a different character each round
    // until the list is empty.
    while (!actors_.empty())
        PoolCharacter(actors_.front().character.get());
}

void LevelActors::DeleteCharacter(SlotCharacter* character)
{
    // The returned owner is discarded, and that is what deletes the character.
    Release(character);
}

void LevelActors::EnterLevel(SlotCharacter& character, bool localMultiplayer, std::uint32_t slot)
{
    Character& hero = Hero(character);
    hero.SetDescription(engine::ArtFolder.c_str());
    hero.Activate();
    ShowErrors(hero);
    hero.Update();
    hero.AddToWorld();
    ShowErrors(hero);
    hero.Restart();
    // Outside local multiplayer the input is left alone here; UseVirtualJoystick is the call that
    // connects the game's virtual joystick.
    if (!localMultiplayer)
        return;
    // The first slot borrows the engine's shared joystick, which the cast does not own and so must
    // not store in the actor entry.
    if (slot == 0) {
        hero.input = engine::TheJoystick;
        return;
    }
    const auto found = Find(&character);
    // Without an entry or an input manager the character is still in the level, but its input
    // stays as it was.
    if (found == actors_.end() || !engine::TheInputMgr)
        return;
    // The entry takes ownership, and the character gets only a raw pointer. Both therefore have to
    // go together, as Release does. A null joystick leaves the input unchanged.
    found->joystick.reset(engine::TheInputMgr->CreateNextJoystick());
    if (found->joystick) {
        found->joystick->Activate();
        hero.input = found->joystick.get();
    }
}

void LevelActors::UseVirtualJoystick(SlotCharacter& character)
{
    Hero(character).input = GameVJoystick;
}

void LevelActors::UpdateCharacter(SlotCharacter& character, std::uint32_t)
{
    Hero(character).Update();
}

void LevelActors::SetMuted(SlotCharacter& character, bool muted)
{
    Hero(character).voices.muted = muted ? 1 : 0;
}

void LevelActors::Say(SlotCharacter& character, GoalVoice line)
{
    Hero(character).Say(LineOf(line));
}

std::uint32_t LevelActors::GetFlags(const SlotCharacter& character) const
{
    return Hero(character).kindFlags;
}

void LevelActors::SetFlags(SlotCharacter& character, std::uint32_t flags)
{
    // Only the low eight bits are kept: 0x1FF would be stored as 0xFF.
    Hero(character).kindFlags = static_cast<std::uint8_t>(flags);
}

void LevelActors::GetPosition(const SlotCharacter& character, float& x, float& y) const
{
    const Character& hero = Hero(character);
    x = hero.position[0];
    y = hero.position[1];
}

std::uint32_t LevelActors::GetCheeseStart(const SlotCharacter& character) const
{
    return Hero(character).cheeseClock;
}

void LevelActors::SetCheeseStart(SlotCharacter& character, std::uint32_t time)
{
    Hero(character).cheeseClock = time;
}

std::uint32_t LevelActors::GetFrameTime(const SlotCharacter& character) const
{
    return Hero(character).frameStamp;
}

void LevelActors::SetFrameTime(SlotCharacter& character, std::uint32_t time)
{
    Hero(character).frameStamp = time;
}

CheeseState LevelActors::GetCheeseState() const
{
    if (!cheese_)
        return CheeseState::None;
    switch (cheese_->state) {
    case Cheese::kLying:
        return CheeseState::Lying;
    case Cheese::kHeld:
        return CheeseState::Carried;
    // Any other state reads the same as having no cheese at all.
    default:
        return CheeseState::None;
    }
}

SlotCharacter* LevelActors::GetCheeseCarrier() const
{
    return cheese_ ? cheese_->holder : nullptr;
}

void LevelActors::GetCheeseCell(std::uint32_t& column, std::uint32_t& row) const
{
    // Cell (0, 0) also stands for no cheese, so a caller has to ask GetCheeseState to tell the two
    // apart.
    column = row = 0;
    if (!cheese_)
        return;
    // Columns follow y and rows follow x. Clamping comes before the cast, since -1 would otherwise
    // turn into 4294967295; there is no upper limit here.
    column = static_cast<std::uint32_t>(std::max(0, CellGrid::ColumnFromY(cheese_->position[1])));
    row = static_cast<std::uint32_t>(std::max(0, CellGrid::RowFromX(cheese_->position[0])));
}

void LevelActors::PlaceCheese(std::uint32_t column, std::uint32_t row)
{
    // A cheese that already exists is reused: it skips the naming but is activated, restarted and
    // placed again like a new one.
    if (!cheese_) {
        cheese_ = std::make_unique<Cheese>();
        cheese_->SetName(kCheeseName);
        cheese_->SetFileName(kCheeseModel);
    }
    cheese_->SetDescription(engine::ArtFolder.c_str());
    cheese_->Activate();
    ShowErrors(*cheese_);
    cheese_->Restart();
    ShowErrors(*cheese_);
    cheese_->AddToWorld();
    cheese_->PlaceAtCell(column, row);
    // The global only borrows the object that cheese_ owns, so RemoveCheese has to clear it.
    TheCheese = cheese_.get();
}

void LevelActors::GiveCheese(SlotCharacter& character)
{
    if (cheese_)
        cheese_->SetHolder(&Hero(character));
}

void LevelActors::ClaimCheese(SlotCharacter& character)
{
    // Only the machine that steers a character claims the cheese for it.
    Character& hero = Hero(character);
    if (hero.controller != Character::kRemote)
        hero.RequestCheese();
}

void LevelActors::UpdateCheese()
{
    if (cheese_)
        cheese_->Update();
}

void LevelActors::RemoveCheese()
{
    if (!cheese_)
        return;
    cheese_->Suspend();
    cheese_->Deactivate();
    cheese_.reset();
    // Cleared along with the owner, so that the global does not point at a deleted cheese.
    TheCheese = nullptr;
}

std::unique_ptr<GameObject3D> LevelActors::MakePowerUp(std::uint16_t classId)
{
    std::unique_ptr<PowerUp> item = CreatePowerUp(classId, maze_.rules.goalFlags);
    // A class the factory does not make gives null to the caller. Otherwise the item is activated
    // before ownership passes on, and it is not added to the world here.
    if (!item)
        return nullptr;
    item->Activate();
    ShowErrors(*item);
    return item;
}

void LevelActors::CreatePowerUpTemplate()
{
    PowerUp::CreateTemplate();
}

void LevelActors::DeletePowerUpTemplate()
{
    PowerUp::DeleteTemplate();
}

} // namespace game
