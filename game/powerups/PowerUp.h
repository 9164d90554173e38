#pragma once

#include "game/actors/CharacterPowerUp.h"
#include "game/powerups/PowerUpKinds.h"

#include <cstdint>

namespace game {

class Character;

// The base of the power-up kinds. A power-up lies on a tile turned towards the camera until a
// character takes it; a timed kind then acts at once for its duration, a charge kind is carried and
// spends a charge at each use. Value A is a timed kind's start time (ms) or a charge kind's full
// charge count, value B its duration (ms) or the charges left. Every power-up shares the model of
// one template power-up.
class PowerUp : public CharacterPowerUp {
public:
    static constexpr const char* kTemplateName = "PowerUp";
    static constexpr const char* kTemplateModel = "PowerUp.x";
    static constexpr const char* kIdleSnippet = "IDLE";
    static constexpr const char* kUvMaterial = "Shader_3";
    // States: idle after its action, lying or held unused, in use.
    static constexpr std::uint32_t kIdle = 0;
    static constexpr std::uint32_t kLying = 1;

    explicit PowerUp(const PowerUpKind* kind = nullptr);

    bool IsKindOf(std::uint32_t id) const override;
    engine::ClassId GetClassId() const override;
    // A clone of the template (the template itself loads the model), then the kind's looping UV
    // animation; idle.
    void Activate() override;
    // The snippet "IDLE" from its first frame.
    virtual void ResetPowerUp();
    // Lying or held unused: faces the camera. In use: ticks while its time runs.
    void Update() override;

    void PickUp(Character& character) override;
    // Puts the power-up down (owner none, lying); false when it holds on to its character.
    bool Release() override;
    bool Use() override;
    void Stop() override { state = kIdle; }
    // The step that the character's action runs when its animation ends.
    void Expire() override { Tick(); }
    bool IsOver() const override { return valueB == 0; }
    bool IsCarriedKind() const override { return UsesCharges(); }
    // B values add; the other power-up is destroyed by its owner, the character.
    void Merge(CharacterPowerUp& other) override;

    virtual void Tick() { }
    virtual void Restore();
    virtual bool UsesCharges() const { return false; }

    // The template whose model every power-up shares; null outside a level.
    static void CreateTemplate();
    static void DeleteTemplate();
    static PowerUp* Template();

    std::uint32_t valueA = 5;
    std::uint32_t valueB = 5;
    Character* owner = nullptr;

protected:
    // Shared behaviours of several kinds.
    void PickUpAndUse(Character& character);
    void UpdateTimed();
    void UpdateLying();
    // Spends a charge on the machine that steers the owner.
    void TickStop();
    // On the machine that steers the owner: Stop, and in a network game every other machine is
    // told to repeat it on its copy of the owner's carried power-up.
    void StopAndTell();
    // One charge less; a stop with none left (a late message) leaves none.
    void SpendCharge()
    {
        if (valueB > 0)
            --valueB;
    }
    void FaceCamera(bool keepSecondAngle);
    bool OwnedHere() const;
    // Whether the owner holds the use button down: its input device's, or without one the button
    // state its messages brought.
    bool UseButtonDown() const;
    // Shows the item in the owner's hands (carried kinds).
    void TakeIntoHands(Character& character, const char* item);
    void PutOutOfHands(const char* item);

    const PowerUpKind* kind_;
};

} // namespace game
