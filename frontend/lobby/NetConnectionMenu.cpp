/*
 * Runs the screen on which the player picks how to connect. Each activation rebuilds a table of
 * connections and fills the list from it, and the index of the selected row is later used to look
 * up the table. Update plays the door sound on its first frame, gives an open message the whole
 * frame, and otherwise runs the list and buttons. Go hands the selected row to Choose, which
 * stores the game kind and then either creates the session service or sets up a local game. The
 * service is released before another is created and on the way back to the main menu.
 */
#include "frontend/lobby/NetConnectionMenu.h"

#include "engine/core/ErrorCode.h"
#include "engine/core/GlobalLists.h"
#include "engine/input/JoystickTable.h"
#include "engine/net/DirectPlay.h"
#include "engine/render/Font.h"
#include "engine/render/Screen.h"
#include "engine/render/kaListFontSL.h"
#include "engine/sound/SoundMgr.h"
#include "engine/ui/MenuBuilder.h"
#include "engine/ui/Object2D.h"
#include "engine/ui/gadget/Button.h"
#include "engine/ui/gadget/ListBox.h"
#include "engine/ui/gadget/TextBox.h"
#include "engine/ui/gadget/kaMessageDialog.h"
#include "frontend/lobby/BackdropButton.h"
#include "frontend/lobby/NetProcess.h"
#include "frontend/lobby/NetworkMessage.h"
#include "frontend/menus/ListScrollbar.h"
#include "frontend/menus/MenuCursor.h"
#include "frontend/menus/MenuDoor.h"
#include "game/files/SoundKeys.h"
#include "game/maze/GameSession.h"
#include "game/modes/ScreenNames.h"

#include <algorithm>

namespace frontend {
namespace {

namespace net = platform::net;

// Ties a transport to its row text and to the game kind that Choose stores in the rules'
// goalFlags, from which FailureText later picks its wording.
struct KnownProvider {
    net::ServiceProvider provider;
    const char* name;
    std::uint32_t gameKind;
};

// The simulator's row is a second way onto the same TCP/IP transport.
constexpr KnownProvider kProviders[] = {
    { net::ServiceProvider::TcpIp, "TCP/IP", NetConnectionMenu::kTcpIpKind },
    { net::ServiceProvider::TcpIp, "Simulator (TCP/IP)", NetConnectionMenu::kTcpIpKind },
    { net::ServiceProvider::Ipx, "IPX (LAN)", 0x10 },
    { net::ServiceProvider::Serial, "Serial", 0x80 },
    { net::ServiceProvider::Modem, "Modem", 0x40 },
};

constexpr std::uint32_t kKindMask = 0x1FF;
constexpr std::uint32_t kLocalGameKind = game::Maze::kLocalMultiplayer;
constexpr engine::ErrorCode kErrorNoNetwork = 0xE8090003;

void PlayConnectionSound(const char* key)
{
    engine::SoundManager().PlaySound(key, 0, true, true);
}

} // namespace

NetConnectionMenu::NetConnectionMenu()
    : engine::kaMenu(game::screen::kNetConnection)
{
    Backdrops().Append(engine::MakeBackdrop("Backdrop1", "PQ40B000.BMP", false));
    Foredrops().Append(MakeMenuDoor(
        { "PQ41B001.bmp", "PQ41B002.bmp", "PQ41B003.bmp", "PQ41B004.bmp", "PQ41B005.bmp" }, 190, 127, true));
    go_ = MakeBackdropButton("GoButton", 274, 352, "PS53B010.bmp", "PS53B020.bmp", "PS53B030.bmp");
    back_ = MakeBackdropButton("BackButton", 274, 401, "PS11B010.bmp", "PS11B020.bmp");
    list_ = engine::WithName(new engine::ListBox(), "NetListBox");
    list_->visibleRows = 8;
    list_->SetMarker(MakeListMarker());
    list_->MoveRect(205, 142);
    // Go, Back, then the list, each in front of the chain.
    AddGadget(go_);
    AddGadget(back_);
    AddGadget(list_);
}

NetConnectionMenu::~NetConnectionMenu() = default;

// All nine masked bits must match a case, not just one of them: 0x220 is masked to 0x20 and gives
// the TCP/IP text, while 0x120 stays 0x120 and gives the general one.
const char* NetConnectionMenu::FailureText(std::uint32_t gameKind)
{
    switch (gameKind & kKindMask) {
    case 0x10:
        return "A local area network connection could not be established.";
    case 0x20:
        return "A TCP/IP connection could not be established.";
    case 0x40:
        return "A Modem connection could not be established.";
    case 0x80:
        return "A Serial connection could not be established.";
    default:
        return "A connection could not be established.";
    }
}

void NetConnectionMenu::AddConnection(std::optional<net::ServiceProvider> provider, const char* name)
{
    // The table has its size; what does not fit is not offered.
    if (count_ >= kMaxConnections)
        return;
    connections_[count_++] = { provider, name };
}

// Only Initialise reads the index; the other steps are called with 0.
bool NetConnectionMenu::ConnectionStep(Step step, std::size_t index)
{
    switch (step) {
    case Step::Enumerate: {
        engine::ReleaseDirectPlay();
        count_ = 0;
        engine::ApplicationGuid = &kApplicationGuid;
        game::NetworkGame = false;
        // No address is given here, so this only finds out whether the service can be created at
        // all. On failure the table stays empty, as the count was cleared above.
        const engine::NetResult result = engine::CreateDirectPlay(nullptr);
        if (result != net::kOk) {
            SetError(result);
            engine::ShowErrorCode(kErrorNoNetwork);
            return false;
        }
        for (const KnownProvider& known : kProviders)
            AddConnection(known.provider, known.name);
        return true;
    }
    case Step::Initialise: {
        engine::ReleaseDirectPlay();
        // The Gamepads entry has no provider, so it is turned down here without a message, as is
        // an index past the table.
        if (index >= count_ || !connections_[index].provider)
            return false;
        net::ConnectionAddress address;
        address.provider = *connections_[index].provider;
        if (engine::CreateDirectPlay(&address) != net::kOk) {
            // The text depends on the game kind in the rules, so the caller must store it before
            // this step, as Choose does.
            message_.reset(ShowNetworkMessage(kMessageTitle, FailureText(game::GameSession().rules.goalFlags)));
            return false;
        }
        return true;
    }
    case Step::Release:
        engine::ReleaseDirectPlay();
        return true;
    }
    return false;
}

void NetConnectionMenu::Activate()
{
    game::MazeInPlay = false;
    if (TheNetProcess)
        TheNetProcess->pumpEnabled = false;
    ConnectionStep(Step::Enumerate, 0);
    // This must follow Enumerate, which sets the count back to zero. It does not depend on that
    // step's result, so two gamepads still give a row when the network is unavailable.
    if (engine::TheJoystickTable.count > 1)
        AddConnection(std::nullopt, kGamepadsName);
    list_->DeleteGadgets();
    engine::Font* font = engine::FontList().Find("LISTFONT");
    if (font)
        list_->rowHeight = font->CellHeight();
    for (std::size_t i = 0; i < count_; ++i) {
        auto* item = new engine::TextBox();
        item->SetFont(font);
        item->SetName(connections_[i].name.c_str());
        item->SetText(connections_[i].name);
        list_->AddGadget(item);
    }
    // Go stays disabled until Update sees a selected row.
    go_->Disable();
    SelectMenuCursor();
    kaMenu::Activate();
    RestartMenuDoor(*this);
    doorSoundPlayed_ = false;
}

void NetConnectionMenu::Deactivate()
{
    message_.reset();
    kaMenu::Deactivate();
}

void NetConnectionMenu::Update()
{
    // The first frame after activation only starts the sound and flips the screen; gadgets get
    // their first update on the next one.
    if (!doorSoundPlayed_) {
        PlayConnectionSound(game::kDoorOpen);
        doorSoundPlayed_ = true;
        engine::TheScreen().Flip();
        return;
    }
    // While a message is up the menu's own gadgets are not updated, so neither Go nor Back can act
    // behind it.
    if (message_) {
        RunMessageFrame(message_);
        return;
    }
    kaMenu::Update();
    if (list_->GetSelected() && !go_->IsEnabled())
        go_->Enable();
    if (go_->Has(engine::Gadget::kClickTimer) && list_->GetSelected()) {
        PlayConnectionSound(game::kGoSelect);
        // The click is cleared before Choose because Choose may stay on this screen, where a click
        // left standing would be handled again on the next frame.
        go_->ClearClick();
        go_->RollOff();
        Choose(list_->GetSelectedIndex());
        return;
    }
    if (go_->Has(engine::Gadget::kRollOnPending))
        PlayConnectionSound(game::kGoRoll);
    if (back_->Has(engine::Gadget::kClickTimer)) {
        PlayConnectionSound(game::kBackSelect);
        back_->RollOff();
        back_->ClearClick();
        // Backing out drops the service that Enumerate or a failed choice may have left behind.
        ConnectionStep(Step::Release, 0);
        Deactivate();
        engine::SwitchToScreen(nullptr, game::screen::kMainMenu);
        return;
    }
    if (back_->Has(engine::Gadget::kRollOnPending))
        PlayConnectionSound(game::kBackRoll);
    engine::TheScreen().Flip();
}

void NetConnectionMenu::Choose(std::size_t index)
{
    if (index >= count_)
        return;
    game::Maze& maze = game::GameSession();
    const Connection& connection = connections_[index];
    // A choice whose next screen the program does not have yet stays on this screen.
    if (!engine::ScreenList().Find(connection.provider ? game::screen::kEnterName : game::screen::kMazeOptions))
        return;
    if (connection.provider) {
        game::NetworkGame = true;
        // The search needs no check for a miss, as every entry with a provider was copied from
        // kProviders. Both TCP/IP rows find the first match, which is harmless because they share
        // one game kind.
        const auto* known = std::find_if(std::begin(kProviders), std::end(kProviders),
            [&](const KnownProvider& k) { return k.provider == *connection.provider; });
        maze.rules.goalFlags = known->gameKind;
        // On failure the step has already put up its message, so the menu stays active to show it.
        if (ConnectionStep(Step::Initialise, index)) {
            Deactivate();
            engine::SwitchToScreen(nullptr, game::screen::kEnterName);
        }
        return;
    }
    // Gamepads: a local game without the network.
    game::NetworkGame = false;
    maze.rules.goalFlags = kLocalGameKind;
    Deactivate();
    // Each gamepad counts as one player up to the limit: 3 attached give 3 players, 10 give 8.
    maze.players.playerCount = std::min(engine::TheJoystickTable.count, kMaxLocalPlayers);
    engine::SwitchToScreen(nullptr, game::screen::kMazeOptions);
}

} // namespace frontend
