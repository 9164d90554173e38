#include "engine/app/CommandLine.h"

#include "engine/app/ApplicationGlobals.h"

namespace engine {

void ParseCommandLine(std::string_view commandLine)
{
    for (std::size_t slash = commandLine.find('/'); slash != std::string_view::npos;
         slash = commandLine.find('/', slash + 1)) {
        if (slash + 1 >= commandLine.size())
            break;
        switch (commandLine[slash + 1]) {
        case '1':
            PreferPrimaryDriver = true;
            break;
        case 'l':
        case 'L':
            LowResolution = true;
            break;
        case 'm':
        case 'M':
            RenderMode = kRenderEmulation;
            UseRasteriser = true;
            break;
        case 's':
        case 'S':
            RenderMode = kRenderEmulation;
            break;
        case 'w':
        case 'W':
            Windowed = true;
            PreferPrimaryDriver = true;
            break;
        default:
            break;
        }
    }
}

} // namespace engine
