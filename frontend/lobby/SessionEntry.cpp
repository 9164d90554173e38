/*
 * Gives this machine its player once a session is hosted or joined. The connection creates the
 * player, and its id then goes to the game packet and, on the host, into slot 0.
 */
#include "frontend/lobby/SessionEntry.h"

#include "engine/core/ErrorBox.h"
#include "engine/net/Connection.h"
#include "frontend/lobby/NetProcess.h"
#include "game/maze/GameSession.h"
#include "game/net/GamePacket.h"
#include "game/settings/GamePrefs.h"

#include <string>

namespace frontend {

void StartSessionPlayer()
{
    // The name has to be set before Activate, which creates the player under it.
    engine::TheConnection.SetName(std::string(game::GamePreferences().GetPlayerName()).c_str());
    engine::TheConnection.Activate();
    // A failed creation is reported here, before the player id is read.
    engine::TheConnection.ShowError(engine::ErrorBox::kStop, engine::ErrorBox::kOk);
    game::TheGamePacket.SetPlayerId(engine::TheConnection.GetPlayerId());
    game::NetworkGame = true;
    StartNetProcess();
}

void SeatHostPlayer()
{
    game::Maze& maze = game::GameSession();
    game::PlayerSlot& own = maze.players.slots[0];
    own.SetName(game::GamePreferences().GetPlayerName());
    own.networkId = engine::TheConnection.GetPlayerId();
    maze.players.playerCount = 1;
}

} // namespace frontend
