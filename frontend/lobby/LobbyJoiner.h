#pragma once

#include <cstdint>

namespace frontend {

class NetProcess;

// The joiner's half of the tournament process: it mirrors the host's table of players, takes the
// maze list and the launch from the host alone, asks the host for what it wants, and becomes the
// host when the session moves to this machine.
class LobbyJoiner {
public:
    explicit LobbyJoiner(NetProcess& process);

    // Acts on the message the game packet holds; `kind` as the packet's receive answered it
    // (1: a system message).
    void Dispatch(int kind);
    // 255 keeps the colour this machine's slot has.
    void SendCharInfo(std::uint8_t colour);
    void SendRequestToLaunch();
    void SendMazeListRequest();
    // The session moved to this machine: its player takes the host's slot and the host's work.
    void BecomeHost();

private:
    void TakeRoster();
    void TakeMazeList();
    void TakeLaunch();
    void FollowClaimedHost();

    NetProcess& process_;
    // The member that sent a roster naming itself host while the host was still here; 0: none.
    std::uint32_t claimedHost_ = 0;
};

} // namespace frontend
