/*
 * Keeps track of the running screen and the pending one, and carries out the switch between them.
 * SwitchToScreen marks the target as pending and activates it but leaves CurrentScreen alone.
 * Destroying a screen clears whichever of the two pointers still names it, so neither is left
 * pointing at freed memory.
 */
#include "engine/core/Menu.h"

#include "engine/core/GlobalLists.h"
#include "engine/core/GlobalState.h"

namespace engine {

Menu* CurrentScreen = nullptr;
Menu* PendingScreen = nullptr;

namespace {
[[maybe_unused]] const bool kMenuRegistered
    = globals::RegisterValue("CurrentScreen", CurrentScreen) && globals::RegisterValue("PendingScreen", PendingScreen);
} // namespace

Menu::~Menu()
{
    Device::Deactivate();
    if (CurrentScreen == this)
        CurrentScreen = nullptr;
    if (PendingScreen == this)
        PendingScreen = nullptr;
}

bool Menu::IsKindOf(std::uint32_t id) const
{
    return (id & 0xFFFF) == kClassId || Recipient::IsKindOf(id);
}

ClassId Menu::GetClassId() const
{
    return kAnsweredClassId;
}

void Menu::Activate() { }

void Menu::Deactivate()
{
    Device::Deactivate();
}

void Menu::Restart()
{
    Activate();
}

void Menu::Render() { }

bool SwitchToScreen(Menu* from, const char* name)
{
    // A name that no screen answers keeps the running screen as it is, still active.
    auto* next = dynamic_cast<Menu*>(ScreenList().Find(name ? name : ""));
    if (!next)
        return false;
    if (from)
        from->Deactivate();
    // Set before Activate runs, so a further switch made from inside the new screen's Activate is
    // not overwritten here.
    PendingScreen = next;
    next->Activate();
    return true;
}

} // namespace engine
