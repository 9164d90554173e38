/*
 * Scans the command line for slashes and sets display options from the character after each one.
 * Switches only turn options on or store the same render mode, so their order does not matter.
 */
#include "engine/app/CommandLine.h"

#include "engine/render/DisplayOptions.h"

namespace engine {

void ParseCommandLine(std::string_view commandLine)
{
    // The search resumes right after the slash, so in "//w" the second slash still introduces W.
    for (std::size_t slash = commandLine.find('/'); slash != std::string_view::npos;
         slash = commandLine.find('/', slash + 1)) {
        if (slash + 1 >= commandLine.size())
            break;
        switch (commandLine[slash + 1]) {
        case '1':
            TheDisplayOptions.preferPrimaryDriver = true;
            break;
        case 'l':
        case 'L':
            TheDisplayOptions.lowResolution = true;
            break;
        case 'm':
        case 'M':
            TheDisplayOptions.renderMode = kRenderEmulation;
            // M differs from S just by this flag; "/m /s" therefore keeps it set.
            TheDisplayOptions.useRasteriser = true;
            break;
        case 's':
        case 'S':
            TheDisplayOptions.renderMode = kRenderEmulation;
            break;
        case 'w':
        case 'W':
            TheDisplayOptions.windowed = true;
            TheDisplayOptions.preferPrimaryDriver = true;
            break;
        default:
            break;
        }
    }
}

} // namespace engine
