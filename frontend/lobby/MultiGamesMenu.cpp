/*
 * Runs the screen where a player hosts a network session or joins a found one. Each frame Update
 * serves an open message first, then the session name dialog, then the periodic search, and only
 * then the buttons. Refresh searches again and brings the list in line with the shared table of
 * found sessions; rows must keep the table's order, because JoinSession takes a row's index. With
 * the modem kind, Join only sets a flag, and a later refresh joins the first session found.
 * Hosting and joining lead to the character screen, while a failed search, host or join opens a
 * message that ends at the connection screen.
 */
#include "frontend/lobby/MultiGamesMenu.h"

#include "engine/core/DebugTrace.h"
#include "engine/core/FrameClock.h"
#include "engine/core/GlobalLists.h"
#include "engine/input/InputGlobals.h"
#include "engine/input/Mouse.h"
#include "engine/net/Connection.h"
#include "engine/net/DirectPlay.h"
#include "engine/net/Session.h"
#include "engine/render/Font.h"
#include "engine/render/Screen.h"
#include "engine/render/kaListFontSL.h"
#include "engine/sound/SoundMgr.h"
#include "engine/ui/MenuBuilder.h"
#include "engine/ui/Object2D.h"
#include "engine/ui/gadget/Button.h"
#include "engine/ui/gadget/Cursor.h"
#include "engine/ui/gadget/EditField.h"
#include "engine/ui/gadget/ListBox.h"
#include "engine/ui/gadget/TextBox.h"
#include "engine/ui/gadget/kaMessageDialog.h"
#include "frontend/lobby/BackdropButton.h"
#include "frontend/lobby/GameNameDialog.h"
#include "frontend/lobby/NetProcess.h"
#include "frontend/lobby/NetworkMessage.h"
#include "frontend/lobby/SessionEntry.h"
#include "frontend/menus/ListScrollbar.h"
#include "frontend/menus/MenuCursor.h"
#include "frontend/menus/MenuDoor.h"
#include "game/files/SoundKeys.h"
#include "game/maze/GameSession.h"
#include "game/modes/ScreenNames.h"

#include <cstring>
#include <string>

namespace frontend {
namespace {

namespace net = platform::net;

constexpr std::int32_t kStatusDrop = 79;

void PlaySessionSound(const char* key)
{
    engine::SoundManager().PlaySound(key, 0, true, true);
}

bool IsModem()
{
    // The masked mode bits are compared as a whole, so a further mode bit beside kModemKind makes
    // this false.
    return (game::GameSession().rules.goalFlags & game::Maze::kMultiplayerModes) == MultiGamesMenu::kModemKind;
}

// A click taken over by the button's own update.
bool SessionButtonPressed(const engine::Button* button)
{
    return button->Has(engine::Gadget::kClickTimer);
}

} // namespace

MultiGamesMenu::MultiGamesMenu()
    : engine::kaMenu(game::screen::kMultiGames)
{
    Backdrops().Append(engine::MakeBackdrop("MultiGamesBackdrop", "PS54b000.bmp", false));
    Foredrops().Append(MakeMenuDoor(
        { "PS58B001.bmp", "PS58B002.bmp", "PS58B003.bmp", "PS58B004.bmp", "PS58B005.bmp" }, 222, 124, false));
    start_ = MakeBackdropButton("StartButton", 50, 70, "PS55B010.bmp", "PS55B020.bmp");
    join_ = MakeBackdropButton("JoinButton", 50, 122, "PS57B010.bmp", "PS57B020.bmp");
    go_ = MakeBackdropButton("GoButton", 274, 352, "PS53B010.bmp", "PS53B010.bmp", "PS53B030.bmp");
    back_ = MakeBackdropButton("BackButton", 274, 401, "PS11B010.bmp", "PS11B020.bmp");
    list_ = engine::WithName(new engine::ListBox(), "GameListBox");
    list_->MoveRect(250, 140);
    list_->SetMarker(MakeListMarker());
    address_ = engine::WithName(new engine::EditField(), "SessionAddressEditField");
    address_->SetRect({ 250, 262, 556, 276 });
    address_->SetMaxLength(kMaxAddressLength);
    // Start, Join, Go, Back, the list and the address, each in front of the chain.
    AddGadget(start_);
    AddGadget(join_);
    AddGadget(go_);
    AddGadget(back_);
    AddGadget(list_);
    AddGadget(address_);
    nameDialog_ = std::make_unique<GameNameDialog>(this);
}

MultiGamesMenu::~MultiGamesMenu() = default;

void MultiGamesMenu::ShowMessage(const char* text)
{
    // Replaces and frees an earlier box. While message_ is set, Update serves nothing but the box.
    message_.reset(ShowNetworkMessage(kMessageTitle, text));
}

void MultiGamesMenu::FillList()
{
    std::string names;
    for (std::uint32_t i = 0; i < engine::FoundSessionTable.count; ++i)
        names += "|" + std::string(engine::FoundSessionTable.entries[i].name);
    engine::DebugTrace("sessions " + std::to_string(engine::FoundSessionTable.count) + names);
    // A rebuild would drop the selected row, so an unchanged list is left alone. The count is
    // compared as well: one session called A|B and two called A and B both give |A|B, and Activate
    // empties the list while listed_ still holds the old names.
    if (names == listed_ && list_->Count() == engine::FoundSessionTable.count)
        return;
    listed_ = names;
    list_->DeleteGadgets();
    for (std::uint32_t i = 0; i < engine::FoundSessionTable.count; ++i) {
        auto* item = new engine::TextBox();
        item->SetFont(listFont_);
        item->SetText(engine::FoundSessionTable.entries[i].name);
        list_->AddGadget(item);
    }
}

void MultiGamesMenu::Activate()
{
    if (TheNetProcess)
        TheNetProcess->pumpEnabled = false;
    listFont_ = engine::FontList().Find("LISTFONT");
    if (listFont_)
        list_->rowHeight = listFont_->CellHeight();
    address_->SetFont(listFont_);
    list_->DeleteGadgets();
    // The list has just been emptied, so nothing is selected; Update enables Go once a row is.
    go_->Disable();
    nameDialog_->Activate();
    // The modem kind starts no search here, as it waits for dialRequested_. A failure does not
    // stop the rest of the setup, since the message is run by the Update calls that follow.
    if (!IsModem()) {
        UseTypedAddress();
        if (!engine::TheSession.EnumSessionsInteractive())
            ShowMessage(kUnableToConnect);
    }
    FillList();
    SelectMenuCursor();
    kaMenu::Activate();
    RestartMenuDoor(*this);
    doorSoundPlayed_ = false;
    dialRequested_ = false;
}

void MultiGamesMenu::Deactivate()
{
    kaMenu::Deactivate();
    nameDialog_->Deactivate();
}

void MultiGamesMenu::UseTypedAddress()
{
    if (!engine::DirectPlayInterface || address_->IsEditing())
        return;
    const std::string& typed = address_->Text();
    // searchedAddress_ changes only after Initialize succeeds, so an address that failed is tried
    // again at each refresh, while one already in use is not initialized twice.
    if (typed == searchedAddress_)
        return;
    net::ConnectionAddress address;
    address.host = typed;
    // "host:port" looks at that port instead of the game's.
    const std::size_t colon = typed.rfind(':');
    // The last colon and what follows it may take six characters at most, so no more than five
    // digits reach stoul and it cannot overflow. In host:2300 that is 9 - 4 = 5 characters, giving
    // host and port 2300; in host:abc the whole text stays the host name.
    if (colon != std::string::npos && colon + 1 < typed.size() && typed.size() - colon <= 6
        && typed.find_first_not_of("0123456789", colon + 1) == std::string::npos) {
        const unsigned long port = std::stoul(typed.substr(colon + 1));
        // Five digits can still be too large for a port: 70000 leaves the current search as it is.
        if (port == 0 || port > 65535)
            return;
        address.host = typed.substr(0, colon);
        address.port = static_cast<std::uint16_t>(port);
    }
    // An address that does not resolve leaves the search where it was.
    if (engine::DirectPlayInterface->Initialize(address) == net::kOk)
        searchedAddress_ = typed;
}

void MultiGamesMenu::Update()
{
    if (!doorSoundPlayed_) {
        PlaySessionSound(game::kDoorOpen);
        doorSoundPlayed_ = true;
    }
    if (message_) {
        kaMenu::Update();
        // Once this returns true the menu is left, so a failure reported through ShowMessage ends
        // the visit to this screen.
        if (RunMessageFrame(message_)) {
            Deactivate();
            engine::SwitchToScreen(nullptr, game::screen::kNetConnection);
        }
        return;
    }
    if (!nameDialog_->IsClosed()) {
        nameDialog_->Update();
        // The frame in which the dialog closes goes on to Host instead of drawing the dialog
        // again.
        if (!nameDialog_->IsClosed()) {
            nameDialog_->Render();
            engine::TheScreen().Flip();
        } else {
            Host();
        }
        return;
    }
    refreshTimer_ += engine::FrameTime;
    // Before a dial is requested the modem kind does not refresh, but the timer keeps growing, so
    // a press after a long wait is answered on the next frame. A refresh frame returns before Flip
    // and the button checks.
    if (refreshTimer_ > kRefreshMs && !(IsModem() && !dialRequested_)) {
        Refresh();
        return;
    }
    kaMenu::Update();
    // Drawn after the menu's own update and before the cursor, so the cursor stays on top of the
    // text.
    if (engine::FoundSessionTable.count == 0)
        ShowStatus(IsModem() && !dialRequested_ ? kModemWaiting : kFinding);
    if (engine::TheMouse && engine::TheMouse->CurrentCursor)
        engine::TheMouse->CurrentCursor->Render();
    engine::TheScreen().Flip();
    if (SessionButtonPressed(start_)) {
        start_->ClearClick();
        start_->RollOff();
        nameDialog_->CenterOnScreen();
        nameDialog_->Open();
        nameDialog_->Render();
        return;
    }
    // Go joins the picked session as Join does, and is offered while a session is picked.
    if (list_->GetSelected() && !go_->IsEnabled())
        go_->Enable();
    else if (!list_->GetSelected() && go_->IsEnabled())
        go_->Disable();
    engine::Button* joining = SessionButtonPressed(join_) ? join_ : SessionButtonPressed(go_) ? go_ : nullptr;
    // The modem kind needs no selected row, because Refresh picks the session itself.
    if (joining && (list_->GetSelected() || IsModem())) {
        joining->ClearClick();
        if (IsModem()) {
            dialRequested_ = true;
            return;
        }
        // The list holds the found sessions in table order: the selected row is the session.
        JoinSession(list_->GetSelectedIndex());
        return;
    }
    if (SessionButtonPressed(back_)) {
        back_->ClearClick();
        PlaySessionSound(game::kBackSelect);
        back_->RollOff();
        // Back also shuts down the connection, which the exits through hosting, joining and the
        // message leave alone.
        engine::TheConnection.Deactivate();
        Deactivate();
        engine::SwitchToScreen(nullptr, game::screen::kEnterName);
        return;
    }
    if (back_->Has(engine::Gadget::kRollOnPending))
        PlaySessionSound(game::kBackRoll);
}

void MultiGamesMenu::Refresh()
{
    // A newly typed address has to be in place before the search below, or that search would still
    // look at the old one.
    UseTypedAddress();
    if (engine::TheSession.EnumSessions() != net::kOk) {
        ShowMessage(kUnsuccessful);
        return;
    }
    const char* selected = list_->GetSelectedData();
    // Copied because FillList may delete the row that the pointer came from. The row is found
    // again by name, since its index can change between searches.
    const std::string remembered = selected ? selected : "";
    FillList();
    if (!remembered.empty())
        list_->SelectByName(remembered, true);
    refreshTimer_ = 0;
    // A search that finds nothing leaves the request standing, so the next refresh tries again.
    if (dialRequested_ && engine::FoundSessionTable.count > 0)
        JoinSession(0);
}

void MultiGamesMenu::Host()
{
    // The name and the player limit must be set before Host opens the session with them.
    engine::TheSession.SetSessionName(nameDialog_->SessionName().c_str());
    engine::TheSession.SetMaxPlayers(nameDialog_->PlayerCount());
    game::Maze& maze = game::GameSession();
    maze.players.localSlot = 0;
    if (engine::TheSession.Host() != net::kOk) {
        ShowMessage(kUnsuccessful);
        return;
    }
    StartSessionPlayer();
    // Seating belongs to hosting alone; JoinSession starts the player without it.
    SeatHostPlayer();
    Deactivate();
    engine::SwitchToScreen(nullptr, game::screen::kChooseCharacter);
}

void MultiGamesMenu::JoinSession(std::uint32_t index)
{
    // Join's result is tested as true for success, unlike Host and EnumSessions, whose codes are
    // compared with kOk.
    if (!engine::TheSession.Join(index)) {
        ShowMessage(kUnsuccessful);
        return;
    }
    StartSessionPlayer();
    Deactivate();
    engine::SwitchToScreen(nullptr, game::screen::kChooseCharacter);
}

void MultiGamesMenu::ShowStatus(const char* text) const
{
    engine::Font* font = engine::FontList().Find("HUDFONT");
    if (!font)
        return;
    const engine::Screen& screen = engine::TheScreen();
    // Each character counts as one full cell. On a 640 by 480 screen, 20 characters of 10 by 16
    // pixels are 200 wide, so x = (640 - 200) / 2 = 220 and y = (480 - 16) / 2 + 79 = 311. The
    // signed casts let a text wider than the screen start at a negative x instead of wrapping to a
    // huge one.
    const auto width = static_cast<std::int32_t>(std::strlen(text) * font->CellWidth());
    const auto x = (static_cast<std::int32_t>(screen.width) - width) / 2;
    const auto y
        = (static_cast<std::int32_t>(screen.height) - static_cast<std::int32_t>(font->CellHeight())) / 2 + kStatusDrop;
    font->DrawString(x, y, text, 0, nullptr);
}

} // namespace frontend
