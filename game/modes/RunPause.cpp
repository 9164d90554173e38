/*
 * Holds one machine's pause state and moves the application between running and clock stopped. A
 * toggle from the network only raises remotePause or remoteResume; the frame code acts on it later
 * through PauseForRemote or ResumeFromPause. pauseStart is written when a pause begins and read
 * when it ends.
 */
#include "game/modes/RunPause.h"

#include "engine/app/ApplicationState.h"
#include "engine/core/DebugTrace.h"
#include "game/maze/GameSession.h"
#include "game/maze/LevelCast.h"
#include "game/maze/Maze.h"
#include "game/net/GamePacket.h"

namespace game {

bool RunPause::Pause(std::uint32_t now)
{
    if (engine::ApplicationState == engine::kStateClockStopped)
        return false;
    engine::SetApplicationState(engine::kStateClockStopped);
    pauseStart = now;
    engine::DebugTrace("run paused");
    return true;
}

bool RunPause::Resume(Maze& maze, bool started, std::uint32_t now)
{
    engine::SetApplicationState(engine::kStateRunning);
    if (started) {
        // Paused at 5000 and resumed at 8000, the clock moves on by 3000. The unsigned subtraction
        // stays right when the time wraps past its maximum.
        maze.clock.Shift(static_cast<std::int32_t>(now - pauseStart));
        engine::DebugTrace("run resumed");
        return false;
    }
    return !NetworkGame;
}

void RunPause::PauseHere(GamePacket& packet, std::uint32_t now)
{
    if (!Pause(now))
        return;
    pausedHere = true;
    SendToggle(packet);
}

void RunPause::PauseForRemote(std::uint32_t now)
{
    // The request is dropped even when Pause does nothing, so it is not acted on twice.
    remotePause = false;
    Pause(now);
}

bool RunPause::MayResume() const
{
    return !NetworkGame || pausedHere || remoteResume;
}

bool RunPause::ResumeFromPause(
    Maze& maze, GamePacket& packet, bool started, bool sendToggle, std::uint32_t now, std::uint32_t frameClock)
{
    const bool resumed = MayResume();
    if (resumed) {
        Resume(maze, started, now);
        // pausedHere is read before it is cleared below. A machine that paused on request does not
        // echo the toggle, which would pause the others again.
        if (NetworkGame && pausedHere && sendToggle)
            SendToggle(packet);
        remoteResume = false;
        pausedHere = false;
    }
    if (LevelCast* cast = maze.Cast())
        if (SlotCharacter* holder = cast->GetCheeseCarrier())
            cast->SetCheeseStart(*holder, frameClock);
    return resumed;
}

void RunPause::OnToggle(std::uint32_t sender)
{
    if (engine::ApplicationState == engine::kStateClockStopped) {
        remoteResume = true;
    } else if (engine::ApplicationState == engine::kStateRunning) {
        remotePause = true;
        remotePauser = sender;
    }
}

void RunPause::SendToggle(GamePacket& packet)
{
    if (!NetworkGame)
        return;
    packet.BuildPause();
    packet.SendToAll(true);
}

} // namespace game
