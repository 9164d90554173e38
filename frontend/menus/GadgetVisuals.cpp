/*
 * Builds 2D objects and buttons from short tables of bitmaps and animations. MakeButton gets its
 * picture from MakeVisual, which adds the cels first and then the animations that refer to them by
 * name.
 */
#include "frontend/menus/GadgetVisuals.h"

#include "engine/render/Raster.h"
#include "engine/ui/Anim2D.h"
#include "engine/ui/Cel2D.h"
#include "engine/ui/Object2D.h"
#include "engine/ui/gadget/Button.h"

namespace frontend {

engine::Object2D* MakeVisual(const char* name, std::initializer_list<const char*> celFiles, bool transparent,
    std::initializer_list<AnimSpec> anims)
{
    auto* visual = new engine::Object2D();
    visual->SetName(name);
    int cel = 0;
    for (const char* file : celFiles) {
        // The position in the list becomes the name, so a frame whose cel is "1" shows the second
        // bitmap.
        const std::string celName = std::to_string(cel++);
        visual->AddImage(file, celName.c_str(), 0)->flags = transparent ? engine::Raster::kTransparent : 0;
    }
    for (const AnimSpec& spec : anims) {
        engine::Anim2D* anim = visual->AddAnim(spec.name, spec.loopCount);
        int frame = 0;
        for (const FrameSpec& f : spec.frames) {
            // Frame names count from "0" again in each animation; they are separate from the cel
            // names.
            const std::string frameName = std::to_string(frame++);
            visual->AddFrame(*anim, frameName.c_str(), f.cel, f.x, f.y, f.ticks);
        }
    }
    return visual;
}

engine::Button* MakeButton(const char* name, std::initializer_list<const char*> celFiles, bool transparent,
    std::initializer_list<AnimSpec> anims)
{
    auto* button = new engine::Button();
    button->SetName(name);
    button->SetVisual(MakeVisual(name, celFiles, transparent, anims));
    return button;
}

} // namespace frontend
