/*
 * These builders make the parts that list screens share: a vertical scroll bar assembled from a
 * track and three buttons, and the picture that marks the selected row. Both hand back a newly
 * allocated object and keep no pointer to it.
 */
#include "frontend/menus/ListScrollbar.h"

#include "engine/render/Sprite2D.h"
#include "engine/ui/MenuBuilder.h"
#include "engine/ui/Object2D.h"
#include "engine/ui/gadget/Button.h"
#include "engine/ui/gadget/ScrollbarV.h"
#include "engine/ui/gadget/Slider.h"

namespace frontend {
namespace {

engine::Button* MakeBarPart(const char* name, const char* picture, bool transparent)
{
    // A part has a single picture, so all three states name picture "0" and the button does not
    // change when touched.
    return engine::MakeButton(name, { picture }, transparent,
        { { engine::Button::kNormalAnim, -1, { { "0" } } }, { engine::Button::kHighlightAnim, -1, { { "0" } } },
            { engine::Button::kPressedAnim, -1, { { "0" } } } });
}

} // namespace

engine::ScrollbarV* MakeListScrollbar(
    const char* track, const char* upArrow, const char* downArrow, bool transparentArrows)
{
    auto* bar = engine::WithName(new engine::ScrollbarV(), "Scrollbar");
    bar->SetVisual(engine::MakeVisual("Scrollbar", { track }, false, { { "0", -1, { { "0" } } } }));
    // The parts carry the names that Slider and ScrollbarV declare for them, rather than names
    // chosen here.
    bar->AddGadget(MakeBarPart(engine::Slider::kThumbName, "sldrbar1.bmp", false));
    bar->AddGadget(MakeBarPart(engine::ScrollbarV::kUpArrowName, upArrow, transparentArrows));
    bar->AddGadget(MakeBarPart(engine::ScrollbarV::kDownArrowName, downArrow, transparentArrows));
    return bar;
}

engine::Sprite2D* MakeListMarker()
{
    auto* marker = new engine::Sprite2D();
    // Only the file name is set here; the marker gets no position.
    marker->raster.SetFileName("pick.bmp");
    return marker;
}

} // namespace frontend
