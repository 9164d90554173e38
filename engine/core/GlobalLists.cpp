#include "engine/core/GlobalLists.h"

#include "engine/core/GlobalState.h"

namespace engine {
namespace {

// Defined together and destroyed in reverse order: the screens (which leave DeviceList when
// deleted) first, then DeviceList (whose devices leave ResourceList), then ResourceList.
struct Lists {
    kaListNamedSL resources;
    kaListSL devices { true };
    kaListNamedSL screens { true };
};

Lists& TheLists()
{
    static Lists lists;
    return lists;
}

} // namespace

kaListNamedSL& ResourceList()
{
    return TheLists().resources;
}

kaListSL& DeviceList()
{
    return TheLists().devices;
}

kaListNamedSL& ScreenList()
{
    return TheLists().screens;
}

namespace {
// In the order of their destruction: the screens go (leaving DeviceList), then the devices that
// DeviceList owns (leaving ResourceList), then what is left of ResourceList.
[[maybe_unused]] const bool kGlobalListsRegistered = globals::Register({ "TheLists()::lists" }, [] {
    ScreenList().Clear();
    DeviceList().Clear();
    ResourceList().Clear();
});
} // namespace

} // namespace engine
