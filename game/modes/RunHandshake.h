#pragma once

#include "engine/core/Base.h"

#include <cstdint>
#include <functional>

namespace game {

class GamePacket;
class Maze;
class MazeDispatcher;

// The start handshake of a network maze run, run when the countdown begins and when it ends, so
// that every machine begins the countdown and the maze together. A joiner asks the host to launch
// and waits for the launch; the host waits until every joiner still in the run has asked, then
// launches. The main loop is blocked meanwhile; the keep-alive hook runs between the waits.
//
// Neither side waits for ever: a joiner gives up after 30 waits of 3 seconds, and the host puts out
// of the session a joiner that has not asked within the same time, so one silent machine cannot
// hold up the others. A player who leaves meanwhile is out of the run and not waited for.
class RunHandshake {
public:
    static constexpr std::uint32_t kJoinerTries = 30;
    static constexpr std::uint32_t kJoinerWaitSeconds = 3;
    static constexpr std::uint32_t kHostWaitMs = kJoinerTries * kJoinerWaitSeconds * 1000;
    // Left in the run mode's error word by a joiner that got no launch.
    static constexpr engine::ErrorCode kErrorNoLaunch = 0xE0410000;
    static constexpr const char* kDroppedTitle = "A player has left.";
    static constexpr const char* kDroppedText = "A player did not answer and was removed from the game.";

    struct Hooks {
        // Keeps the window alive (draws the loading display while the countdown has not begun).
        std::function<void()> keepAlive;
        // On the host: the joiner of the slot did not ask in time and was put out of the session.
        std::function<void(std::size_t slot)> playerDropped;
    };

    RunHandshake(Maze& maze, MazeDispatcher& dispatcher, Hooks hooks = {});

    // One handshake as this machine's role asks (HostingFlag); nothing outside a network game.
    // The error word the run mode keeps: kErrorNoLaunch on a joiner that got no launch, else 0.
    engine::ErrorCode Run(GamePacket& packet, const char* playerName);

    // On the host: a received request to launch marks its sender's slot ready; false for any other
    // message. Requests that come while no handshake runs count for the next one.
    bool TakeLaunchRequest(const GamePacket& packet);

private:
    engine::ErrorCode RunJoiner(GamePacket& packet, const char* playerName);
    void RunHost(GamePacket& packet);
    bool AllReady() const;
    void DropUnready(GamePacket& packet);
    void ClearReadyFlags();

    Maze& maze_;
    MazeDispatcher& dispatcher_;
    Hooks hooks_;
};

} // namespace game
