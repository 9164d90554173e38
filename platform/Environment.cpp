/*
 * Looks a variable up in the object's own map first, then, for an object made by FromProcess, in
 * the live process environment.
 */
#include "platform/Environment.h"

#include <cstdlib>

namespace platform {

Environment Environment::FromProcess()
{
    Environment env;
    env.fromProcess_ = true;
    return env;
}

std::string Environment::Get(const std::string& name) const
{
    // A stored empty text counts as found, so Set with "" hides the process's value.
    if (auto it = values_.find(name); it != values_.end())
        return it->second;
    if (fromProcess_) {
        const char* value = std::getenv(name.c_str());
        return value ? value : "";
    }
    return "";
}

} // namespace platform
