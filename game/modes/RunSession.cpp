/*
 * Marks the start and end of a network run, empties the message queue for the frame and takes the
 * machine out of the session. Begin sets both NetworkedGame and HostingGame, but End clears only
 * the first; HostingGame falls when Leave also leaves the session.
 */
#include "game/modes/RunSession.h"

#include "engine/app/ApplicationState.h"
#include "engine/core/ErrorBox.h"
#include "engine/net/Connection.h"
#include "engine/net/DirectPlay.h"
#include "engine/net/Session.h"
#include "game/maze/GameSession.h"
#include "game/maze/Maze.h"
#include "game/maze/MazeDispatcher.h"
#include "game/modes/RunHandshake.h"
#include "game/modes/ScreenNames.h"
#include "game/net/GameNetwork.h"
#include "game/net/GamePacket.h"
#include "platform/bytes/LittleEndian.h"
#include "platform/net/NetTypes.h"

namespace game::run_session {

void Begin()
{
    NetworkedGame = NetworkGame;
    HostingGame = NetworkGame && engine::HostingFlag != 0;
}

void End()
{
    NetworkedGame = false;
}

bool ReceiveMessages(GamePacket& packet, MazeDispatcher& dispatcher, RunHandshake* handshake)
{
    if (!NetworkGame)
        return false;
    for (;;) {
        // 0 ends the loop, 2 is a game message, and any other result is handled as a system
        // message.
        const int received = packet.Receive();
        if (received == 0)
            break;
        if (received == 2) {
            if (!handshake || !handshake->TakeLaunchRequest(packet))
                dispatcher.ProcessGamePacket(packet);
            continue;
        }
        // The type is read before the message is processed, so the test below does not depend on
        // what processing leaves in the buffer.
        const bool sessionLost = platform::LoadLE32(packet.Buffer()) == platform::net::kSysSessionLost;
        // A lost session returns at once, leaving later messages unread and skipping the error
        // box.
        if (dispatcher.ProcessSystemMessage(packet) && sessionLost)
            return true;
    }
    if (packet.HasError()) {
        packet.ShowError(engine::ErrorBox::kStop, engine::ErrorBox::kOk);
        packet.ClearError();
    }
    return false;
}

void Leave(bool leaveSession, const LeaveHooks& hooks)
{
    if (!NetworkGame)
        return;
    if (hooks.closeNetDialog)
        hooks.closeNetDialog();
    if (engine::HostingFlag)
        engine::TheSession.SetJoinEnabled(true);
    if (!leaveSession)
        return;
    engine::SetApplicationState(engine::kStateClockStopped);
    // The session is left while the connection is still active; the connection is shut down only
    // afterwards.
    engine::TheSession.Leave();
    engine::TheConnection.Deactivate();
    if (hooks.forgetSystemMessage)
        hooks.forgetSystemMessage();
    HostingGame = false;
}

const char* ScreenAfterRun(const char* screenName, const Maze& maze)
{
    if (screenName && *screenName)
        return screenName;
    if (NetworkGame)
        return screen::kMainMenu;
    if (maze.rules.goalFlags & Maze::kSeries)
        return screen::kLevelList;
    return screen::kMazeOptions;
}

} // namespace game::run_session
