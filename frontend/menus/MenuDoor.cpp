/*
 * A menu door is a foredrop that plays one opening animation and then shows nothing. The screen
 * finds it by its fixed name to play it again.
 */
#include "frontend/menus/MenuDoor.h"

#include "engine/ui/MenuBuilder.h"
#include "engine/ui/Object2D.h"
#include "engine/ui/kaMenu.h"

namespace frontend {
namespace {

// The door stays shut for 10 ticks, then shows four opening pictures for 3 each, so it is gone
// after 22.
constexpr std::int32_t kClosedTicks = 10;
constexpr std::int32_t kOpeningTicks = 3;
constexpr std::int32_t kHeldForGood = -1;

} // namespace

engine::Object2D* MakeMenuDoor(
    const std::array<const char*, 5>& pictures, std::int32_t x, std::int32_t y, bool transparent)
{
    return engine::MakeVisual(kMenuDoorName, { pictures.begin(), pictures.end() }, transparent,
        { { "0", 1,
            { { "0", x, y, kClosedTicks }, { "1", x, y, kOpeningTicks }, { "2", x, y, kOpeningTicks },
                { "3", x, y, kOpeningTicks }, { "4", x, y, kOpeningTicks }, { "NONE", x, y, kHeldForGood } } } });
}

void RestartMenuDoor(engine::kaMenu& screen)
{
    // A screen without a door is left unchanged. The cast relies on that name belonging to an
    // Object2D, as MakeMenuDoor makes it.
    if (auto* door = static_cast<engine::Object2D*>(screen.Foredrops().Find(kMenuDoorName)))
        door->SetAnim("0");
}

} // namespace frontend
