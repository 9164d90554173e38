/*
 * One cursor object is shared by all menus: it is made once, selected into the mouse whenever a
 * screen needs it, and deleted at teardown. Selecting does nothing until it has been made.
 */
#include "frontend/menus/MenuCursor.h"

#include "engine/core/GlobalState.h"
#include "engine/input/InputGlobals.h"
#include "engine/input/Mouse.h"
#include "engine/ui/MenuBuilder.h"
#include "engine/ui/gadget/Cursor.h"

namespace frontend {

engine::Cursor* MenuCursor = nullptr;

namespace {
// The initializer registers the clean-up during static initialization, before any menu exists.
[[maybe_unused]] const bool kMenuCursorRegistered
    = engine::globals::Register({ "MenuCursor" }, [] { DeleteMenuCursor(); });
} // namespace

void MakeMenuCursor()
{
    if (MenuCursor)
        return;
    MenuCursor = new engine::Cursor(0, 0);
    // Pointing runs pictures 0 to 6 and back to 1, twelve frames, so neither end shows twice when
    // the cycle repeats.
    MenuCursor->SetVisual(engine::MakeVisual("Cursor",
        { "cursor01.bmp", "cursor02.bmp", "cursor03.bmp", "cursor04.bmp", "cursor05.bmp", "cursor06.bmp",
            "cursor07.bmp" },
        true,
        { { engine::Cursor::kArrowAnim, -1, { { "0", 0, 0, 3 } } },
            { engine::Cursor::kPointingAnim, -1,
                { { "0" }, { "1" }, { "2" }, { "3" }, { "4" }, { "5" }, { "6" }, { "5" }, { "4" }, { "3" }, { "2" },
                    { "1" } } } }));
    MenuCursor->SetVisible(true);
}

void SelectMenuCursor()
{
    if (!engine::TheMouse || !MenuCursor)
        return;
    // The outgoing cursor is deactivated first; if it is MenuCursor itself, it is simply
    // restarted.
    if (engine::TheMouse->CurrentCursor)
        engine::TheMouse->CurrentCursor->Deactivate();
    engine::TheMouse->CurrentCursor = MenuCursor;
    MenuCursor->Activate();
    MenuCursor->SetVisible(true);
}

void DeleteMenuCursor()
{
    delete MenuCursor;
    // The null lets MakeMenuCursor build a new one later.
    MenuCursor = nullptr;
}

} // namespace frontend
