#pragma once

#include "game/object3d/ColourTable.h"
#include "game/object3d/GameObject3D.h"

namespace game {

// A game object tinted with one of the nine colours of the colour table, fading smoothly from one
// colour to the next over 15 updates, whatever the frame time.
class ObjectRGB : public GameObject3D {
public:
    static constexpr engine::ClassId kClassId = 0x2821;
    static constexpr float kFadeStep = 1.0f / 15.0f;

    ObjectRGB() { ResetColour(); }

    bool IsKindOf(std::uint32_t id) const override;
    engine::ClassId GetClassId() const override;
    // Takes the current colour at once, then the game object's activation.
    void Activate() override;
    // One fade step; while the fade runs, its colour goes into every material of the current model.
    void Update() override;

    // The neutral colour, no fade running.
    virtual void ResetColour();
    // Jumps to the colour: the next update applies it at once. An index outside the table is the
    // neutral colour.
    void SetColour(std::uint32_t index);
    // Fades from the table colour of the current index to that of the new one; nothing when the
    // index is the current one.
    void FadeToColour(std::uint32_t index);
    // The colour the fade shows now.
    Rgb CurrentColour() const;

    std::uint32_t colourIndex = kNeutralColour;
    float fade = 1.0f;
    Rgb fromColour;
    Rgb toColour;

private:
    void WriteMaterials(const Rgb& colour);
};

} // namespace game
