/*
 * Keeps a tournament's network traffic and its message dialog running across the lobby screens.
 * Update receives a message and passes it to the host or joiner half according to HostingFlag;
 * when Receive returns 0, it works off one event put aside during a maze run. Incoming events are
 * replayed through the same packet buffer that outgoing chat is written to. The dialog is updated
 * after the pump, and once dismissed it can lead back to the session screen. StartNetProcess owns
 * the object, while TheNetProcess only points to it and becomes null on deactivation.
 */
#include "frontend/lobby/NetProcess.h"

#include "engine/core/GlobalLists.h"
#include "engine/core/GlobalState.h"
#include "engine/core/Menu.h"
#include "engine/input/InputGlobals.h"
#include "engine/input/Mouse.h"
#include "engine/net/Connection.h"
#include "engine/net/Session.h"
#include "engine/render/Font.h"
#include "engine/render/kaListFontSL.h"
#include "engine/ui/gadget/Cursor.h"
#include "engine/ui/gadget/RadioBox.h"
#include "engine/ui/gadget/kaMessageDialog.h"
#include "frontend/lobby/LobbyHost.h"
#include "frontend/lobby/LobbyJoiner.h"
#include "frontend/lobby/LobbyPackets.h"
#include "frontend/lobby/LobbyScreen.h"
#include "frontend/lobby/NetworkMessage.h"
#include "frontend/lobby/ReceivedLobbyMessage.h"
#include "frontend/menus/CharacterColourChoice.h"
#include "frontend/menus/ChooseCharacterMenu.h"
#include "frontend/menus/ColourChoice.h"
#include "game/maze/GameSession.h"
#include "game/modes/ScreenNames.h"
#include "game/net/GamePacket.h"
#include "platform/bytes/LittleEndian.h"
#include "platform/net/SystemMessage.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>

namespace frontend {

// Not an owner: the object belongs to the static pointer in StartNetProcess. Deactivate and the
// destructor clear this, so test it before use.
NetProcess* TheNetProcess = nullptr;

namespace {

namespace net = platform::net;

[[maybe_unused]] const bool kNetProcessRegistered = engine::globals::RegisterValue("TheNetProcess", TheNetProcess);

constexpr const char* kNotReadyRowFile = "textbox1.bmp";
constexpr const char* kReadyRowFile = "textbox2.bmp";
constexpr const char* kRosterFontName = "BWFONT";
constexpr const char* kDialogFontName = "HUDFONT";
constexpr std::int32_t kRosterX = 445;
constexpr std::int32_t kRosterTop = 113;
constexpr std::int32_t kRosterTextX = 450;
constexpr std::int32_t kRosterTextDown = 5;

game::Maze& Session()
{
    return game::GameSession();
}

// The lobby pieces are found by the names of their screens.
engine::Menu* FindScreen(const char* name)
{
    // The cast gives null both when no such screen is listed and when the listed object is not a
    // menu.
    return dynamic_cast<engine::Menu*>(engine::ScreenList().Find(name));
}

} // namespace

std::uint32_t FindPlayerSlot(std::uint32_t playerId)
{
    const game::Maze& maze = Session();
    // Slot 0 is skipped because it is the host's, which frees 0 to mean that nothing matched. The
    // second bound keeps the scan inside the table even if playerCount is larger.
    for (std::uint32_t i = 1; i < maze.players.playerCount && i < game::Maze::kMaxSlots; ++i)
        if (maze.players.slots[i].networkId == playerId)
            return i;
    return 0;
}

void ClearReadyFlags()
{
    for (std::uint32_t i = 0; i < NetProcess::kMaxPlayers; ++i)
        Session().players.slots[i].ready = 0;
}

void StartNetProcess()
{
    if (TheNetProcess)
        return;
    // The lists a device leaves when it is destroyed must outlive the process.
    engine::ResourceList();
    engine::DeviceList();
    static std::unique_ptr<NetProcess> process;
    // A process that was deactivated earlier is still owned here. The new one is built first, then
    // the assignment destroys the old one, whose destructor leaves the global alone because it no
    // longer points to it.
    process = std::make_unique<NetProcess>();
    TheNetProcess = process.get();
    TheNetProcess->Activate();
}

LobbyScreen* FindLobbyScreen()
{
    return dynamic_cast<LobbyScreen*>(FindScreen(game::screen::kMazeOptions));
}

// The members are built in the order the header declares them, so ownColours_ must stay declared
// ahead of the group and the choice that are made from it. The group returned by Group() is owned
// by this object from here on.
NetProcess::NetProcess()
    : engine::Device("NetProcess")
    , notReadyRow_(std::make_unique<engine::Raster>())
    , readyRow_(std::make_unique<engine::Raster>())
    , ownColours_(std::make_unique<CharacterColours>())
    , ownColourGroup_(ownColours_->Group())
    , ownColourChoice_(std::make_unique<CharacterColourChoice>(*ownColours_))
    , host_(std::make_unique<LobbyHost>(*this))
    , joiner_(std::make_unique<LobbyJoiner>(*this))
{
    notReadyRow_->SetFileName(kNotReadyRowFile);
    notReadyRow_->flags = engine::Raster::kTransparent;
    readyRow_->SetFileName(kReadyRowFile);
    readyRow_->flags = engine::Raster::kTransparent;
}

NetProcess::~NetProcess()
{
    delete netDialog_;
    if (TheNetProcess == this)
        TheNetProcess = nullptr;
}

bool NetProcess::IsKindOf(std::uint32_t id) const
{
    return static_cast<engine::ClassId>(id) == kClassId || Device::IsKindOf(id);
}

engine::ClassId NetProcess::GetClassId() const
{
    return kClassId;
}

void NetProcess::Load(engine::BinaryFile&) { }
void NetProcess::Save(engine::BinaryFile&) { }

void NetProcess::Activate()
{
    Device::Activate();
    rosterFont_ = engine::FontList().Find(kRosterFontName);
    if (rosterFont_)
        rosterFont_->Activate();
    notReadyRow_->Activate();
    readyRow_->Activate();
    if (netDialog_)
        netDialog_->Activate();
}

// The object itself lives on until the next StartNetProcess replaces it or the program ends; with
// the global cleared, that call is free to make a new one.
void NetProcess::Deactivate()
{
    Device::Deactivate();
    notReadyRow_->Deactivate();
    readyRow_->Deactivate();
    delete netDialog_;
    netDialog_ = nullptr;
    if (TheNetProcess == this)
        TheNetProcess = nullptr;
}

ColourChoice& NetProcess::Colours()
{
    if (auto* screen = dynamic_cast<ChooseCharacterMenu*>(FindScreen(game::screen::kChooseCharacter)))
        return screen->ColourChoices();
    return *ownColourChoice_;
}

void NetProcess::Update()
{
    // When any of these conditions fails nothing is received and deferred events stay queued, but
    // an open dialog below still runs.
    if (game::NetworkGame && !game::MazeInPlay && pumpEnabled)
        Pump();
    if (!netDialog_ || netDialog_->IsDone())
        return;
    netDialog_->Update();
    if (netDialog_->IsDone()) {
        // The dialog is deleted before the screen changes, and the flag is cleared so that a
        // later, ordinary message does not change screens too.
        CloseNetDialog();
        if (leaveOnDialogDone_) {
            leaveOnDialogDone_ = false;
            engine::Menu* current = engine::CurrentScreen;
            const bool there = current && current->GetName() == game::screen::kMultiGames;
            engine::SwitchToScreen(there ? nullptr : current, game::screen::kMultiGames);
        }
        return;
    }
    // The dialog is drawn over the current screen, so the cursor has to be drawn again afterwards
    // to stay on top of it.
    netDialog_->Render();
    if (engine::TheMouse && engine::TheMouse->CurrentCursor)
        engine::TheMouse->CurrentCursor->Render();
}

void NetProcess::Pump()
{
    const int kind = game::TheGamePacket.Receive();
    if (kind == 0) {
        // Deferred events wait until Receive returns 0, so messages already waiting are dispatched
        // ahead of them.
        HandleDeferred();
        return;
    }
    // The role is read for each message, so a change of HostingFlag takes effect with the next
    // one.
    if (engine::HostingFlag) {
        host_->Dispatch(kind);
        host_->CheckAllReady();
    } else {
        joiner_->Dispatch(kind);
    }
}

// Handles one event per call. Player losses go first, in the order they were kept, and the move of
// the host waits until that queue is empty.
void NetProcess::HandleDeferred()
{
    if (!pendingDestroys_.empty()) {
        const std::vector<std::uint8_t> message = std::move(pendingDestroys_.front());
        pendingDestroys_.pop_front();
        // PlayerLeft is given no argument, so the kept message is put back into the packet buffer
        // for it, as if it had just arrived.
        std::fill_n(lobby::PacketBuffer(), net::kSysDestroyPlayerSize, std::uint8_t { 0 });
        std::copy(message.begin(), message.end(), lobby::PacketBuffer());
        host_->PlayerLeft();
    } else if (pendingHostMigration_) {
        pendingHostMigration_ = false;
        joiner_->BecomeHost();
    }
}

void NetProcess::DeferDestroyMessage(std::span<const std::uint8_t> message)
{
    // The length is tested first, so the type is not read from a message too short to hold it.
    // Anything but the destruction of a player is ignored.
    if (message.size() < net::kSysDestroyPlayerSize || platform::LoadLE32(message.data()) != net::kSysDestroyPlayer
        || !lobby::SystemMessageIsAboutPlayer(message.data()))
        return;
    // A tournament has no more players than slots; the queue cannot grow past that.
    if (pendingDestroys_.size() < game::Maze::kMaxSlots)
        pendingDestroys_.emplace_back(message.begin(), message.begin() + net::kSysDestroyPlayerSize);
}

void NetProcess::ForgetDeferred()
{
    pendingDestroys_.clear();
    pendingHostMigration_ = false;
}

// This and the next four senders only forward to one half and do not check the role, so the caller
// must hold the right one.
void NetProcess::SendRosterPacket()
{
    host_->SendRoster();
}

void NetProcess::SendMazeListPacket(std::uint32_t playerId)
{
    host_->SendMazeList(playerId);
}

void NetProcess::SendCharInfoPacket(std::uint8_t colour)
{
    joiner_->SendCharInfo(colour);
}

void NetProcess::SendRequestToLaunchPacket()
{
    joiner_->SendRequestToLaunch();
}

void NetProcess::SendMazeListRequestPacket()
{
    joiner_->SendMazeListRequest();
}

void NetProcess::SendChatPacket(std::string_view text)
{
    const game::Maze& maze = Session();
    const std::string_view name = maze.players.Local().GetName();
    for (const std::string_view piece : lobby::SplitChatLine(text)) {
        // Each piece overwrites the buffer and is sent before the next is written; the name is
        // repeated in every piece.
        lobby::WriteChatPiece(lobby::PacketBuffer(), name, piece);
        lobby::SendToAll();
    }
}

void NetProcess::ShowNetDialog(const char* title, const char* text, bool closeSession)
{
    // A new message replaces an open one. The replaced dialog's pending return to the session
    // screen is kept, since closing does not clear leaveOnDialogDone_.
    CloseNetDialog();
    netDialog_ = MakeNetworkMessage("Net Info Dialog", title, text, kDialogFontName);
    if (closeSession) {
        // The session is left at once; the message's OK then leads to the session screen.
        engine::TheSession.Leave();
        engine::TheConnection.Deactivate();
        leaveOnDialogDone_ = true;
    }
}

void NetProcess::CloseNetDialog()
{
    delete netDialog_;
    netDialog_ = nullptr;
}

void NetProcess::Render(bool roster)
{
    if (netDialog_) {
        netDialog_->Render();
        return;
    }
    if (roster)
        DrawRoster();
}

void NetProcess::DrawRoster()
{
    if (!game::NetworkGame)
        return;
    // The font may not have been listed when the process was activated, so it is looked up again,
    // and activated if it has no surface yet.
    if (!rosterFont_)
        rosterFont_ = engine::FontList().Find(kRosterFontName);
    if (rosterFont_ && !rosterFont_->surface)
        rosterFont_->Activate();
    const game::Maze& maze = Session();
    // Rows are one pixel apart: with a picture 20 high the pitch is 21, so slot 2 is drawn at 113
    // + 42 = 155.
    const auto pitch = static_cast<std::int32_t>(notReadyRow_->Height()) + 1;
    for (std::uint32_t i = 0; i < maze.players.playerCount && i < game::Maze::kMaxSlots; ++i) {
        const game::PlayerSlot& slot = maze.players.slots[i];
        const std::int32_t y = pitch * static_cast<std::int32_t>(i) + kRosterTop;
        (slot.ready ? readyRow_ : notReadyRow_)->DrawAt(kRosterX, y, false);
        // Without a font the row pictures are still drawn, so the ready state remains visible.
        if (!rosterFont_)
            continue;
        char line[32];
        // The buffer holds 31 characters and the terminator. The prefix takes four, so a name is
        // cut after 27.
        std::snprintf(line, sizeof line, "(%c) %s", slot.hero == 1 ? 'K' : 'Z', std::string(slot.GetName()).c_str());
        rosterFont_->DrawString(kRosterTextX, y + kRosterTextDown, line, 0, nullptr);
    }
}

} // namespace frontend
