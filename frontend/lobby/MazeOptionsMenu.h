#pragma once

#include "engine/ui/kaMenu.h"
#include "frontend/lobby/LobbyScreen.h"
#include "game/files/MazeList.h"

#include <cstdint>
#include <memory>

namespace engine {
class Button;
class EditField;
class Font;
class ListBox;
class SoundInstance;
class kaMessageDialog;
} // namespace engine

namespace frontend {

class MazeConfigDialog;
class MazeRow;

// The mazes of a game are chosen here before it starts: the mazes that suit the number of players
// in one list, the chosen ones in their playing order in a second. The host of a tournament (or
// the player of a game on one machine) adds and removes mazes and sets each chosen maze's goal in
// the maze configuration dialog; the host's chosen list goes to every joiner. A tournament also
// has a chat and the players' roster; Go starts a game on one machine at once and makes a
// tournament's player ready, and the host's tournament process launches when everybody is.
class MazeOptionsMenu : public engine::kaMenu, public LobbyScreen {
public:
    static constexpr std::uint32_t kVisibleMazeRows = 6;
    static constexpr std::uint32_t kVisibleChatRows = 9;
    // A tournament plays at most as many mazes as the maze list message carries.
    static constexpr std::uint32_t kMaxTournamentMazes = 11;
    static constexpr std::uint32_t kChosenRoom = 100;
    static constexpr std::uint32_t kMaxChatLength = 38;
    static constexpr const char* kFewPlayersTitle = "Message";
    static constexpr const char* kFewPlayersText = "Two or more players need to be joined before you start the game.";
    static constexpr const char* kMissingMazeTitle = "Maze Not Found";
    static constexpr const char* kMissingMazeText
        = "Sorry, host is playing a maze you don't have.  You cannot play this tournament.";

    MazeOptionsMenu();
    ~MazeOptionsMenu() override;

    // Empty lists and chat; the mazes for the number of players of the game kind; in a tournament a
    // joiner asks the host for its chosen list and the host lets players join.
    void Activate() override;
    void Deactivate() override;
    // The open configuration dialog or message box, else the screen: the lists, Go, Back, Add,
    // Remove and the chat.
    void Update() override;

    // LobbyScreen: the host's chosen mazes; a joiner takes the host's.
    bool WriteMazeList(std::vector<lobby::MazeListEntry>& mazes) override;
    void ReadMazeList(std::span<const lobby::MazeListEntry> mazes) override;
    // Appends a line to the chat log, scrolled to show it.
    void AddChatLine(std::string_view text) override;
    void EnableButtons() override;
    // Saves the chosen list as the tournament's, points the game at its first maze and runs it.
    void Launch() override;

    // Copies the summary into the chosen or available list and shows it as a row; null when that
    // list is full.
    const game::MazeConfig* AddMaze(const game::MazeConfig& maze, bool chosen);
    // The first chosen maze whose file this machine lacks; -1 when it has them all.
    int FindMissingMaze() const;
    // How many players the available mazes must allow in the current game kind.
    static std::uint32_t PlayersToSeat();

    engine::ListBox* AvailableList() const { return available_; }
    engine::ListBox* ChosenList() const { return chosen_; }
    engine::ListBox* ChatLog() const { return chatLog_; }
    engine::EditField* ChatEntry() const { return chatEntry_; }
    engine::Button* GoButton() const { return go_; }
    engine::Button* BackButton() const { return back_; }
    engine::Button* AddButton() const { return add_; }
    engine::Button* RemoveButton() const { return remove_; }
    MazeConfigDialog& ConfigDialog() const { return *dialog_; }
    engine::kaMessageDialog* MessageBox() const { return message_.get(); }
    const game::MazeList& AvailableMazes() const { return availableMazes_; }
    const game::MazeList& ChosenMazes() const { return chosenMazes_; }

private:
    void LoadMazes(std::uint32_t players);
    void ClearChosen();
    void UpdateDialog();
    void UpdateMessage();
    void UpdateScreen();
    // A changed selection's sound; true when the selected row was double-clicked.
    bool FollowSelection(engine::ListBox& list, engine::Gadget*& last);
    void OpenDialog(game::MazeConfig* maze);
    void Go();
    void Back();
    void Add();
    void Remove();
    void Chat();
    // A joiner, every frame: the host's readiness opens Go, Add and Remove.
    void UpdateButtons();
    void SendMazeList();
    bool ChosenFull() const;

    engine::ListBox* available_ = nullptr;
    engine::ListBox* chosen_ = nullptr;
    engine::ListBox* chatLog_ = nullptr;
    engine::EditField* chatEntry_ = nullptr;
    engine::Button* go_ = nullptr;
    engine::Button* back_ = nullptr;
    engine::Button* add_ = nullptr;
    engine::Button* remove_ = nullptr;
    engine::Font* listFont_ = nullptr;
    engine::Font* chatFont_ = nullptr;
    game::MazeList availableMazes_;
    game::MazeList chosenMazes_;
    MazeRow* edited_ = nullptr;
    std::unique_ptr<MazeConfigDialog> dialog_;
    std::unique_ptr<engine::kaMessageDialog> message_;
    engine::SoundInstance* popup_ = nullptr;
    engine::Gadget* lastAvailable_ = nullptr;
    engine::Gadget* lastChosen_ = nullptr;
};

} // namespace frontend
