#pragma once

#include <cstdint>

namespace frontend {

class NetProcess;

// The host's half of the tournament process: it owns the player table, admits the players who join
// and puts out those who cannot play, settles their colours, answers maze-list requests and
// launches the maze once every joiner is ready.
class LobbyHost {
public:
    explicit LobbyHost(NetProcess& process);

    // Acts on the message the game packet holds; `kind` as the packet's receive answered it
    // (1: a system message).
    void Dispatch(int kind);
    // Launches the maze when every joiner is ready and the lobby is up.
    void CheckAllReady();
    // The table of players sent to every joiner.
    void SendRoster();
    // The lobby's maze list sent to one player or to kAllPlayers.
    void SendMazeList(std::uint32_t playerId);
    // The system message in the packet destroyed a player: its slot is freed for every machine.
    void PlayerLeft();

private:
    void AdmitPlayer();
    void TakeCharInfo();
    void AnswerMazeListRequest();
    void TakeRequestToLaunch();
    void PutOut(std::uint32_t playerId);

    NetProcess& process_;
};

} // namespace frontend
