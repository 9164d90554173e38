/*
 * Keeps the cheese either lying or held once it is activated, and passes it between characters.
 * SetHolder changes holder, state and snippet together, and Update acts on them: it times the idle
 * line while the cheese lies and copies the holder's position and angles while it is held.
 * Characters get it from the floor through OfferLyingCheese or in a bump through HandOverCheese,
 * both working on the global TheCheese. In a network game these two call RequestCheese instead of
 * setting the holder themselves.
 */
#include "game/actors/Cheese.h"

#include "engine/core/FrameClock.h"
#include "engine/core/GlobalState.h"
#include "game/actors/Character.h"
#include "game/actors/SessionCharacters.h"
#include "game/actors/VoiceLines.h"
#include "game/maze/GameSession.h"
#include "game/net/GameNetwork.h"
#include "game/object3d/GameClock.h"
#include "game/world/CellGrid.h"

namespace game {

Cheese* TheCheese = nullptr;

namespace {
[[maybe_unused]] const bool kCheeseRegistered = engine::globals::RegisterValue("TheCheese", TheCheese);
} // namespace

Cheese::Cheese()
{
    SetFileName(kDefaultModel);
}

Cheese::~Cheese()
{
    // The global may already point to another cheese, which must stay reachable when this one is
    // destroyed.
    if (TheCheese == this)
        TheCheese = nullptr;
}

void Cheese::Activate()
{
    GameObject3D::Activate();
    SetHolder(nullptr);
}

void Cheese::Deactivate()
{
    RemoveFromWorld();
    GameObject3D::Deactivate();
}

void Cheese::SetHolder(Character* character)
{
    holder = character;
    state = character ? kHeld : kLying;
    PlaySnippet(character ? "0" : "1");
}

void Cheese::Update()
{
    if (state == kLying) {
        // Time counts only if the previous update also found the cheese lying, so a newly dropped
        // cheese starts again from zero.
        if (previousState == kLying) {
            idleTime += engine::FrameTime;
            if (idleTime >= kIdleLineMs) {
                if (Character* local = LocalCharacter())
                    local->Say(voice::kCheeseIdle);
                idleTime = 0;
            }
        } else {
            idleTime = 0;
        }
    } else if (state == kHeld && holder) {
        SetPosition(holder->position[0], holder->position[1], holder->position[2]);
        SetAngles(holder->angles[0], holder->angles[1], holder->angles[2]);
    }
    previousState = state;
    AdvanceAnimation();
}

void OfferLyingCheese(Character& character)
{
    Cheese* cheese = TheCheese;
    if (!cheese || cheese->state != Cheese::kLying)
        return;
    // Rows run along x and columns along y, which is why the row is compared with cellX.
    const auto row = static_cast<std::uint32_t>(CellGrid::RowFromX(cheese->position[0]));
    const auto column = static_cast<std::uint32_t>(CellGrid::ColumnFromY(cheese->position[1]));
    if (row != character.cellX || column != character.cellY)
        return;
    if (NetworkedGame) {
        // Only the machine that steers the character claims the cheese for it.
        if (character.controller != Character::kRemote)
            character.RequestCheese();
        return;
    }
    cheese->SetHolder(&character);
    character.cheeseClock = character.frameStamp;
    character.Say(voice::kCheeseFromFloor);
}

bool HandOverCheese(Character& mover, Character& other)
{
    Cheese* cheese = TheCheese;
    if (!cheese || cheese->state != Cheese::kHeld || (cheese->holder != &mover && cheese->holder != &other))
        return false;
    const std::uint32_t now = GameClockNow();
    // The unsigned difference stays right when the clock wraps. A gap of exactly 2000 ms is still
    // refused.
    if (now - cheese->handOverTime <= Cheese::kHandOverPauseMs)
        return false;
    Character& holder = *cheese->holder;
    Character& taker = &holder == &mover ? other : mover;
    // Stamped before the network branch, so that requests keep to the pause as well.
    cheese->handOverTime = now;
    if (NetworkedGame) {
        taker.RequestCheese();
        return true;
    }
    // Both go idle first, so that the fall is the last animation set on the old holder.
    mover.GoIdle();
    other.GoIdle();
    holder.SetAnimation("Fall", Character::State::Fall, true);
    cheese->SetHolder(&taker);
    taker.Say(taker.IsKluft() == holder.IsKluft() ? voice::kCheeseFromSameHero : voice::kCheeseFromOtherHero);
    holder.Say(voice::kCheeseLost);
    taker.cheeseClock = mover.frameStamp;
    return true;
}

} // namespace game
