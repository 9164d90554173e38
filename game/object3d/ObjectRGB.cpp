/*
 * Gives an object one colour of the table and fades it to another. Setting or fading only records
 * the two end colours and restarts the fade; the materials are written by Update, which advances
 * the fade by one step per call and stops writing once it is complete. A newly set colour
 * therefore shows only after an Update that finds a current model.
 */
#include "game/object3d/ObjectRGB.h"

#include "engine/model/BRep.h"
#include "engine/model/Model.h"
#include "engine/render/Material.h"

namespace game {
namespace {

std::uint32_t CheckedColourIndex(std::uint32_t index)
{
    return index < kColourCount ? index : kNeutralColour;
}

void SetMaterialRgb(platform::ColourValue& value, const Rgb& colour)
{
    value.r = colour.red;
    value.g = colour.green;
    value.b = colour.blue;
}

} // namespace

bool ObjectRGB::IsKindOf(std::uint32_t id) const
{
    return id == kClassId || GameObject3D::IsKindOf(id);
}

engine::ClassId ObjectRGB::GetClassId() const
{
    return kClassId;
}

void ObjectRGB::Activate()
{
    // Passing the object's own index through SetColour replaces an out-of-range value with the
    // neutral colour before activation.
    SetColour(colourIndex);
    GameObject3D::Activate();
}

void ObjectRGB::ResetColour()
{
    colourIndex = kNeutralColour;
    fromColour = toColour = TableColour(kNeutralColour);
    fade = 0.0f;
}

void ObjectRGB::SetColour(std::uint32_t index)
{
    colourIndex = CheckedColourIndex(index);
    // Both ends are equal, so each step of the fade writes the same colour. They are copies, so a
    // later change of the table shows only when a colour is set or faded again.
    fromColour = toColour = TableColour(colourIndex);
    fade = 0.0f;
}

void ObjectRGB::FadeToColour(std::uint32_t index)
{
    index = CheckedColourIndex(index);
    // Asking again for the colour already being faded to leaves the running fade undisturbed.
    if (index == colourIndex)
        return;
    // Starts from the full colour of the old index, even when a fade towards it was still under
    // way.
    fromColour = TableColour(colourIndex);
    toColour = TableColour(index);
    colourIndex = index;
    fade = 0.0f;
}

Rgb ObjectRGB::CurrentColour() const
{
    // At fade 0.25, a red going from 1.0 to 0.0 gives 0.75.
    const float rest = 1.0f - fade;
    return { fromColour.red * rest + toColour.red * fade, fromColour.green * rest + toColour.green * fade,
        fromColour.blue * rest + toColour.blue * fade };
}

void ObjectRGB::Update()
{
    if (fade >= 1.0f)
        return;
    fade += kFadeStep;
    if (fade >= 1.0f) {
        // Clamped so that the last write is exactly the target colour and not a step beyond it.
        fade = 1.0f;
        ClearChanged();
    }
    WriteMaterials(CurrentColour());
}

void ObjectRGB::WriteMaterials(const Rgb& colour)
{
    engine::Model* model = CurrentModel();
    // Without a model nothing is written, yet Update has already advanced the fade.
    if (!model)
        return;
    for (std::size_t p = 0; p < model->PartCount(); ++p) {
        engine::BRep& part = *model->Part(p);
        for (std::uint32_t g = 0; g < part.GetGroupCount(); ++g) {
            engine::Material* material = part.GetMaterial(g);
            if (!material)
                continue;
            SetMaterialRgb(material->record.diffuse, colour);
            SetMaterialRgb(material->record.ambient, colour);
            SetMaterialRgb(material->record.specular, colour);
            SetMaterialRgb(material->record.emissive, colour);
            material->changed = true;
        }
    }
}

} // namespace game
