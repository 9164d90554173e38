/*
 * Takes the program from a DirectPlay lobby straight into a network session. The lobby connection
 * is made first, then its settings are read from a shared buffer to decide whether this player
 * hosts and under what name. The session player is started before the host is seated.
 */
#include "engine/core/ErrorBox.h"
#include "engine/net/DirectPlay.h"
#include "engine/net/Session.h"
#include "frontend/app/GameApp.h"
#include "frontend/lobby/NetConnectionMenu.h"
#include "frontend/lobby/SessionEntry.h"
#include "game/maze/GameSession.h"
#include "game/settings/GamePrefs.h"

#include <string_view>

namespace frontend {

bool GameApp::StartFromLobby(const engine::Lobby& lobby)
{
    namespace net = platform::net;
    engine::ApplicationGuid = &NetConnectionMenu::kApplicationGuid;
    engine::TheSession.Leave();
    net::Result result = engine::ConnectLobbySession(lobby);
    // Settings are asked for after a successful connection, so result holds the first failure and
    // one test covers both calls.
    if (result == net::kOk)
        result = engine::GetLobbyConnectionSettings(lobby);
    if (result != net::kOk) {
        // Started into a session it cannot reach, the program has nothing to show: the error ends it.
        SetError(result);
        ShowError(engine::ErrorBox::kStop, engine::ErrorBox::kOk);
        return false;
    }
    const net::LobbyConnection& settings = engine::LobbySettingsBuffer;
    const bool hosting = settings.flags == net::kLobbyCreateSession;
    engine::HostingFlag = hosting ? 1 : 0;
    engine::HostPlayerId = net::kServerPlayerId;
    // A longer lobby name is cut to kMaxNameLength characters; substr leaves a shorter one whole.
    game::GamePreferences().SetPlayerName(
        std::string_view(settings.playerName).substr(0, game::GamePrefs::kMaxNameLength));
    StartSessionPlayer();
    game::GameSession().rules.goalFlags = NetConnectionMenu::kTcpIpKind;
    if (hosting)
        SeatHostPlayer();
    return true;
}

} // namespace frontend
