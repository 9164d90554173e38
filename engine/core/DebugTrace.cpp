/*
 * Passes a line to the platform's debugger output and drops it while no platform is attached,
 * since Engine::Platform requires one.
 */
#include "engine/core/DebugTrace.h"

#include "engine/core/Engine.h"

#include <string>

namespace engine {

void DebugTrace(std::string_view line)
{
    if (!Engine::IsAttached())
        return;
    const platform::DebugOutput& output = Engine::Platform().debugOutput;
    if (output.Enabled())
        output.Write(std::string(line) + "\n");
}

} // namespace engine
