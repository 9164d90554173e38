#pragma once

#include "engine/ui/kaMenu.h"

#include <cstdint>
#include <memory>
#include <string>

namespace engine {
class Button;
class EditField;
class Font;
class ListBox;
class kaMessageDialog;
} // namespace engine

namespace frontend {

class GameNameDialog;

// The sessions of the chosen connection, refreshed every two seconds: Start hosts a new one once
// the game-name dialog has its name and player count, Join joins the selected row. Sessions are
// looked for on the local network, or at the address typed in the address field ("host" or
// "host:port"). Either success
// makes this machine's player, starts the tournament process and goes on to the character choice;
// a failure is shown, and its OK leads back to the connection screen.
class MultiGamesMenu : public engine::kaMenu {
public:
    static constexpr std::uint32_t kRefreshMs = 2000;
    static constexpr std::uint32_t kModemKind = 0x40;
    static constexpr std::uint32_t kMaxAddressLength = 40;
    static constexpr const char* kMessageTitle = "Network Message";
    static constexpr const char* kUnableToConnect = "DirectPlay was unable to connect.";
    static constexpr const char* kUnsuccessful = "Connection Unsuccessful.";
    static constexpr const char* kFinding = "Finding Sessions...";
    static constexpr const char* kModemWaiting = "Choose Start to Answer or Join to Dial.";

    MultiGamesMenu();
    ~MultiGamesMenu() override;

    void Activate() override;
    void Deactivate() override;
    void Update() override;

    // Joins the found session of that row; a failure is shown.
    void JoinSession(std::uint32_t index);

    GameNameDialog& NameDialog() const { return *nameDialog_; }
    engine::kaMessageDialog* MessageBox() const { return message_.get(); }
    engine::ListBox* GameList() const { return list_; }
    engine::EditField* AddressField() const { return address_; }

private:
    void Refresh();
    void Host();
    // Points the session search at the typed address (the local network when it is empty).
    void UseTypedAddress();
    void ShowMessage(const char* text);
    void ShowStatus(const char* text) const;
    // Shows the found sessions; a list that already shows the same sessions keeps its rows, so that
    // a refresh takes neither the selection nor the row under the pointer from the player.
    void FillList();

    engine::ListBox* list_ = nullptr;
    engine::Button* start_ = nullptr;
    engine::Button* join_ = nullptr;
    engine::Button* back_ = nullptr;
    engine::Button* go_ = nullptr;
    engine::EditField* address_ = nullptr;
    engine::Font* listFont_ = nullptr;
    std::unique_ptr<GameNameDialog> nameDialog_;
    std::unique_ptr<engine::kaMessageDialog> message_;
    std::string searchedAddress_;
    bool dialRequested_ = false;
    bool doorSoundPlayed_ = false;
    std::uint32_t refreshTimer_ = 0;
    // The names the list's rows show, each after a "|": kept here, as a row without a font keeps
    // no text to compare.
    std::string listed_;
};

} // namespace frontend
