#include "engine/core/GlobalLists.h"

namespace engine {
namespace {

// Defined together so that DeviceList, whose destruction deactivates its devices (which leave
// ResourceList), is destroyed before ResourceList.
struct Lists {
    kaListNamedSL resources;
    kaListSL devices { true };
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

} // namespace engine
