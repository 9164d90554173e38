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
[[maybe_unused]] const bool kRegistered = globals::Register({ "ScreenList" }, [] { ScreenList().Clear(); });
} // namespace

} // namespace engine
