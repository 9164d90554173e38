/*
 * Opens helper libraries from the folder of the module holding this code, found through
 * OwnFolder's own address.
 */
#include "video/api/HelperLibrary.h"

namespace video {

std::string OwnFolder()
{
    return platform::DynamicLibrary::ModuleFolder(reinterpret_cast<const void*>(&OwnFolder));
}

bool LoadHelperLibrary(platform::DynamicLibrary& library, std::string_view name)
{
    return library.OpenInFolder(OwnFolder(), name);
}

} // namespace video
