#pragma once

#include "game/object3d/GameObject3D.h"

#include <cstdint>

namespace game {

class Character;

// A power-up as a character sees it: what the character asks of the item it takes, holds, uses
// and lets go. The power-up kinds (speed, strength, curses, freeze and the carried items) derive
// from this base and plug in here; the character never needs to know which kind it holds beyond
// the kind code and the class id.
class CharacterPowerUp : public GameObject3D {
public:
    static constexpr engine::ClassId kClassId = 0x2830;
    // The state word of an item that is being used (the zap keeps zapping while it holds it).
    static constexpr std::uint32_t kInUse = 2;

    bool IsKindOf(std::uint32_t id) const override { return id == kClassId || GameObject3D::IsKindOf(id); }
    engine::ClassId GetClassId() const override { return kClassId; }

    // Takes effect on the character that took it.
    virtual void PickUp(Character& owner) = 0;
    // Asked to let go of its character; false when it holds on.
    virtual bool Release() = 0;
    // Whether it can be used now (carried items; the character then plays the use).
    virtual bool Use() = 0;
    virtual void Stop() = 0;
    // Its time or charges are used up: it ends at its next tick.
    virtual void Expire() = 0;
    virtual bool IsOver() const = 0;
    // A carried item (used with the use button) rather than one acting on its own.
    virtual bool IsCarriedKind() const = 0;
    // Takes in another power-up of its own class.
    virtual void Merge(CharacterPowerUp& other) = 0;
    // The character that this item puts into the maze in its carrier's likeness (the spool's decoy),
    // whose state and motion messages the carrier's machine sends; null for every other item.
    virtual Character* Decoy() const { return nullptr; }

    // The kind code of the power-up (the power-up table's) is the object kind of GameObject3D.
    std::uint32_t state = 0;
    std::uint32_t flags = 0;
};

} // namespace game
