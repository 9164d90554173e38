/*
 * Ends a level: the session is torn down before it is deactivated, then menu audio may start.
 */
#include "game/modes/LeaveLevel.h"

#include "game/maze/Maze.h"
#include "game/modes/ModeHost.h"

namespace game {

void TearDownLevel(Maze& maze)
{
    maze.Teardown();
    maze.Deactivate();
}

void ReturnToMenus(Maze& maze)
{
    TearDownLevel(maze);
    if (TheModeHost)
        TheModeHost->StartMenuAudio();
}

} // namespace game
