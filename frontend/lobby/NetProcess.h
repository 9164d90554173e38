#pragma once

#include "engine/core/Device.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace engine {
class Font;
class RadioBox;
class Raster;
class kaMessageDialog;
} // namespace engine

namespace frontend {

class CharacterColourChoice;
class CharacterColours;
class ColourChoice;
class LobbyHost;
class LobbyJoiner;
class LobbyScreen;

// The tournament process: once a frame it takes at most one message addressed to this machine's
// player and hands it to its host half (LobbyHost: the player table, admitting players, colours,
// maze-list requests and the launch) or its joiner half (LobbyJoiner: the mirror of the host's
// table), by the role this machine has. It pumps only while a network game is being set up, no
// maze is in play and the screen that needs it has switched it on. During a maze run the game
// session defers player losses and host migration to it; it handles them once the pump resumes.
//
// Every message is checked before it is used: lobby messages must have their kind's length and
// fields in range; the roster, the maze list and the launch are taken only from the host.
class NetProcess : public engine::Device {
public:
    static constexpr engine::ClassId kClassId = 0x2809;
    // The players of a tournament: the host and up to three joiners.
    static constexpr std::uint32_t kMaxPlayers = 4;
    // An older host's roster: the joiner leaves the session and ends with this message.
    static constexpr engine::ErrorCode kErrorOutdatedHost = 0xE8090004;

    static constexpr const char* kDisconnectedTitle = "Tournament Disconnected!";
    static constexpr const char* kHostDisconnectedText = "The tournament you hosted was disconnected.\n";
    static constexpr const char* kJoinerDisconnectedText
        = "The tournament you joined was disconnected.\nPress Go to choose another one.";
    static constexpr const char* kOutdatedTitle = "Incompatible Version!";
    static constexpr const char* kOutdatedText
        = "You have an outdated version of the software.\nPlease update to the latest version.";
    static constexpr const char* kPlayerLeftTitle = "A player has left.";
    static constexpr const char* kPlayerLeftText = "You may continue the tournament.";
    static constexpr const char* kNewHostTitle = "Host left tournament!";
    static constexpr const char* kNewHostText = "You are now the host for this tournament.";

    NetProcess();
    ~NetProcess() override;

    bool IsKindOf(std::uint32_t id) const override;
    engine::ClassId GetClassId() const override;
    void Load(engine::BinaryFile& file) override;
    void Save(engine::BinaryFile& file) override;
    // Enters the device list, so that the main loop pumps it; activates its pictures and font.
    void Activate() override;
    // Leaves the device list, deletes an open net dialog and clears TheNetProcess.
    void Deactivate() override;
    void Restart() override { }
    void Suspend() override { }
    void ReleaseData() override { }
    void RestoreData() override { }
    // The pump, then the net dialog.
    void Update() override;

    // The net dialog when one is up; otherwise, when asked, the roster panel.
    void Render(bool roster);
    void CloseNetDialog();
    // Shows a message over the current screen. Closing the session leaves it at once; the OK of
    // the message then leads to the session screen.
    void ShowNetDialog(const char* title, const char* text, bool closeSession);
    engine::kaMessageDialog* NetDialog() const { return netDialog_; }

    // Host.
    void SendRosterPacket();
    void SendMazeListPacket(std::uint32_t playerId);
    // Joiner. 255 keeps the colour this machine's slot has.
    void SendCharInfoPacket(std::uint8_t colour);
    void SendRequestToLaunchPacket();
    void SendMazeListRequestPacket();
    // Either role: the line in pieces behind this machine's player's name.
    void SendChatPacket(std::string_view text);

    // Kept by the game session during a maze run, handled when the pump resumes: each player
    // destroyed (all of them, in order) and the host's move to this machine.
    void DeferDestroyMessage(std::span<const std::uint8_t> message);
    void DeferHostMigration() { pendingHostMigration_ = true; }
    bool HasDeferred() const { return !pendingDestroys_.empty() || pendingHostMigration_; }
    // The session was left from the run: what it kept belongs to that session alone.
    void ForgetDeferred();

    // The colour boxes: the character screen's, or, without that screen, boxes of its own that
    // nobody shows.
    ColourChoice& Colours();

    bool pumpEnabled = false;

private:
    void Pump();
    void HandleDeferred();
    void DrawRoster();

    std::unique_ptr<engine::Raster> notReadyRow_;
    std::unique_ptr<engine::Raster> readyRow_;
    engine::Font* rosterFont_ = nullptr;
    std::deque<std::vector<std::uint8_t>> pendingDestroys_;
    bool pendingHostMigration_ = false;
    engine::kaMessageDialog* netDialog_ = nullptr;
    bool leaveOnDialogDone_ = false;
    std::unique_ptr<CharacterColours> ownColours_;
    std::unique_ptr<engine::RadioBox> ownColourGroup_;
    std::unique_ptr<CharacterColourChoice> ownColourChoice_;
    std::unique_ptr<LobbyHost> host_;
    std::unique_ptr<LobbyJoiner> joiner_;
};

// The program's tournament process, null until a session has been hosted or joined.
extern NetProcess* TheNetProcess;

// Makes the tournament process and enters it in the device list, unless there is one.
void StartNetProcess();

// Finds the slot of a player other than the host: 1 .. playerCount - 1; 0 when none matches.
std::uint32_t FindPlayerSlot(std::uint32_t playerId);
// The ready flags of the four tournament slots cleared.
void ClearReadyFlags();
// The screen that drives the colour choice / the lobby, when it is built.
LobbyScreen* FindLobbyScreen();

} // namespace frontend
