#include "frontend/lobby/NetProcess.h"

#include "engine/core/DebugTrace.h"
#include "engine/core/GlobalLists.h"
#include "engine/core/GlobalState.h"
#include "engine/core/Menu.h"
#include "engine/input/InputGlobals.h"
#include "engine/input/Mouse.h"
#include "engine/net/Connection.h"
#include "engine/net/DirectPlay.h"
#include "engine/net/Session.h"
#include "engine/render/Font.h"
#include "engine/render/kaListFontSL.h"
#include "engine/ui/gadget/Cursor.h"
#include "engine/ui/gadget/RadioBox.h"
#include "engine/ui/gadget/kaMessageDialog.h"
#include "frontend/lobby/LobbyPackets.h"
#include "frontend/lobby/LobbyScreen.h"
#include "frontend/lobby/NetworkMessage.h"
#include "frontend/menus/CharacterColourChoice.h"
#include "frontend/menus/ChooseCharacterMenu.h"
#include "frontend/menus/ColourChoice.h"
#include "game/maze/GameSession.h"
#include "game/modes/ScreenNames.h"
#include "game/net/GamePacket.h"
#include "game/net/MessageKinds.h"
#include "game/net/PacketHeader.h"
#include "game/settings/GamePrefs.h"
#include "game/settings/PlayerPrefs.h"
#include "platform/bytes/LittleEndian.h"
#include "platform/net/SystemMessage.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

namespace frontend {

NetProcess* TheNetProcess = nullptr;

namespace {

namespace net = platform::net;
using game::MessageKind;

[[maybe_unused]] const bool kNetProcessRegistered = engine::globals::RegisterValue("TheNetProcess", TheNetProcess);

constexpr const char* kNotReadyRowFile = "textbox1.bmp";
constexpr const char* kReadyRowFile = "textbox2.bmp";
constexpr const char* kRosterFontName = "BWFONT";
constexpr const char* kDialogFontName = "HUDFONT";
constexpr std::int32_t kRosterX = 445;
constexpr std::int32_t kRosterTop = 113;
constexpr std::int32_t kRosterTextX = 450;
constexpr std::int32_t kRosterTextDown = 5;
// The player id field and the kind of player (1: a player, not a group) of the system messages.
constexpr std::size_t kSysKindAt = 4;
constexpr std::size_t kSysIdAt = 8;

game::Maze& Session()
{
    return game::GameSession();
}

std::uint8_t* Buffer()
{
    return game::TheGamePacket.Buffer();
}

bool IsKind(std::uint8_t type, MessageKind kind)
{
    return type == static_cast<std::uint8_t>(kind);
}

// The lobby pieces are found by the names of their screens.
engine::Menu* FindScreen(const char* name)
{
    return dynamic_cast<engine::Menu*>(engine::ScreenList().Find(name));
}

bool LobbyIsCurrent()
{
    return engine::CurrentScreen && engine::CurrentScreen->GetName() == game::screen::kMazeOptions;
}

void TraceUnknownSender(const char*) { }

// Diagnostics: a lobby message this machine read and did not act on.
void TraceIgnored(const char* what)
{
    engine::DebugTrace(
        std::string("ignored ") + what + " from " + std::to_string(game::TheGamePacket.GetSenderId()));
}

// A lobby message that cannot be sent stays in the game packet's error word and ends nothing. A send
// fails when its addressee has just left or the session is going: the system messages that follow
// (a player destroyed, the session lost, the host moved) take this machine on from there, and
// making the failure fatal would end the program for every player a departing one was talking to.
void SendToAll()
{
    game::TheGamePacket.SendToAll(true);
}

// The table of players as this machine has it: name, colour, hero and readiness of each slot.
void TraceRoster()
{
    const game::Maze& maze = Session();
    std::string line = "roster";
    for (std::uint32_t i = 0; i < maze.playerCount && i < game::Maze::kMaxSlots; ++i) {
        const game::PlayerSlot& slot = maze.slots[i];
        line += " " + std::string(slot.GetName()) + ":" + std::to_string(slot.colour) + ":" + std::to_string(slot.hero)
            + ":" + std::to_string(slot.ready);
    }
    engine::DebugTrace(line);
}

// The host takes a player who left out of its table by moving the later slots' whole records up
// (a new host moves its own into the first slot): a roster whose entry names a player found in a
// later slot here moves that record up the same way, so that every machine keeps the scores and
// characters of the maze just played with their players.
void MoveUpTo(std::size_t index, std::uint32_t playerId)
{
    auto& slots = Session().slots;
    if (playerId == 0 || slots[index].networkId == playerId)
        return;
    const auto later = std::find_if(slots.begin() + static_cast<std::ptrdiff_t>(index) + 1, slots.end(),
        [playerId](const game::PlayerSlot& slot) { return slot.networkId == playerId; });
    if (later != slots.end())
        std::rotate(slots.begin() + static_cast<std::ptrdiff_t>(index), later, later + 1);
}

} // namespace

std::uint32_t FindPlayerSlot(std::uint32_t playerId)
{
    const game::Maze& maze = Session();
    for (std::uint32_t i = 1; i < maze.playerCount && i < game::Maze::kMaxSlots; ++i)
        if (maze.slots[i].networkId == playerId)
            return i;
    return 0;
}

void ClearReadyFlags()
{
    for (std::uint32_t i = 0; i < NetProcess::kMaxPlayers; ++i)
        Session().slots[i].ready = 0;
}

void StartNetProcess()
{
    if (TheNetProcess)
        return;
    // The lists a device leaves when it is destroyed must outlive the process.
    engine::ResourceList();
    engine::DeviceList();
    static std::unique_ptr<NetProcess> process;
    process = std::make_unique<NetProcess>();
    TheNetProcess = process.get();
    TheNetProcess->Activate();
}

LobbyScreen* FindLobbyScreen()
{
    return dynamic_cast<LobbyScreen*>(FindScreen(game::screen::kMazeOptions));
}

NetProcess::NetProcess()
    : engine::Device("NetProcess")
    , notReadyRow_(std::make_unique<engine::Raster>())
    , readyRow_(std::make_unique<engine::Raster>())
    , ownColours_(std::make_unique<CharacterColours>())
    , ownColourGroup_(ownColours_->Group())
    , ownColourChoice_(std::make_unique<CharacterColourChoice>(*ownColours_))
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
    if (game::NetworkGame && !game::MazeInPlay && pumpEnabled)
        Pump();
    if (!netDialog_ || netDialog_->IsDone())
        return;
    netDialog_->Update();
    if (netDialog_->IsDone()) {
        CloseNetDialog();
        if (leaveOnDialogDone_) {
            leaveOnDialogDone_ = false;
            engine::Menu* current = engine::CurrentScreen;
            const bool there = current && current->GetName() == game::screen::kMultiGames;
            engine::SwitchToScreen(there ? nullptr : current, game::screen::kMultiGames);
        }
        return;
    }
    netDialog_->Render();
    if (engine::TheMouse && engine::TheMouse->CurrentCursor)
        engine::TheMouse->CurrentCursor->Render();
}

void NetProcess::Pump()
{
    const int kind = game::TheGamePacket.Receive();
    if (kind == 0) {
        HandleDeferred();
        return;
    }
    if (engine::HostingFlag) {
        HostDispatch(kind);
        HostCheckAllReady();
    } else {
        JoinerDispatch(kind);
    }
}

void NetProcess::HandleDeferred()
{
    if (!pendingDestroys_.empty()) {
        const std::vector<std::uint8_t> message = std::move(pendingDestroys_.front());
        pendingDestroys_.pop_front();
        std::fill_n(Buffer(), net::kSysDestroyPlayerSize, std::uint8_t { 0 });
        std::copy(message.begin(), message.end(), Buffer());
        HostProcessDestroyPlayerMsg();
    } else if (pendingHostMigration_) {
        pendingHostMigration_ = false;
        JoinerProcessMigrateHostMsg();
    }
}

void NetProcess::DeferDestroyMessage(std::span<const std::uint8_t> message)
{
    if (message.size() < net::kSysDestroyPlayerSize
        || platform::LoadLE32(message.data()) != net::kSysDestroyPlayer
        || platform::LoadLE32(message.data() + kSysKindAt) != net::kSysKindPlayer)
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

std::span<const std::uint8_t> NetProcess::Message() const
{
    const std::size_t length = game::PacketHeader::Read(Buffer()).length;
    return { Buffer(), std::min(length, game::GamePacket::kBufferSize) };
}

void NetProcess::HostDispatch(int kind)
{
    if (kind == 1) {
        switch (game::TheGamePacket.GetHeader()) {
        case net::kSysCreatePlayer:
            HostProcessCreatePlayerMsg();
            break;
        case net::kSysDestroyPlayer:
            HostProcessDestroyPlayerMsg();
            break;
        case net::kSysSessionLost:
            ShowNetDialog(kDisconnectedTitle, kHostDisconnectedText, true);
            break;
        default:
            break;
        }
        return;
    }
    const std::uint8_t type = game::TheGamePacket.GetType();
    if (IsKind(type, MessageKind::CharInfo))
        ProcessCharInfoPacket();
    else if (IsKind(type, MessageKind::MazeListRequest))
        ProcessMazeListRequestPacket();
    else if (IsKind(type, MessageKind::RequestToLaunch))
        ProcessRequestToLaunchPacket();
    else if (IsKind(type, MessageKind::Chat))
        ProcessChatPacket();
    else
        TraceIgnored(("kind " + std::to_string(type)).c_str());
}

void NetProcess::JoinerDispatch(int kind)
{
    if (kind == 1) {
        switch (game::TheGamePacket.GetHeader()) {
        case net::kSysDestroyPlayer:
            // The others' departures come with the host's next roster.
            if (platform::LoadLE32(Buffer() + kSysKindAt) == net::kSysKindPlayer
                && platform::LoadLE32(Buffer() + kSysIdAt) == game::TheGamePacket.GetPlayerId())
                ShowNetDialog(kOutdatedTitle, kOutdatedText, true);
            break;
        case net::kSysSessionLost:
            ShowNetDialog(kDisconnectedTitle, kJoinerDisconnectedText, true);
            break;
        case net::kSysHost:
            JoinerProcessMigrateHostMsg();
            break;
        default:
            break;
        }
        return;
    }
    const std::uint8_t type = game::TheGamePacket.GetType();
    if (IsKind(type, MessageKind::Roster)) {
        ProcessRosterPacket();
    } else if (IsKind(type, MessageKind::MazeList)) {
        ProcessMazeListPacket();
    } else if (IsKind(type, MessageKind::Launch)) {
        const bool whole = Message().size() == game::FindMessageKind(type)->length;
        if (!FromHost() || !whole) {
            TraceIgnored("launch");
        } else if (LobbyIsCurrent() && engine::PendingScreen == nullptr) {
            if (LobbyScreen* lobby = FindLobbyScreen())
                lobby->Launch();
        }
    } else if (IsKind(type, MessageKind::Chat)) {
        ProcessChatPacket();
    } else {
        TraceIgnored(("kind " + std::to_string(type)).c_str());
    }
}

bool NetProcess::FromHost() const
{
    return game::TheGamePacket.GetSenderId() == engine::HostPlayerId;
}

void NetProcess::DropPlayer(std::uint32_t playerId)
{
    engine::DebugTrace("put out player " + std::to_string(playerId));
    if (engine::DirectPlayInterface)
        engine::DirectPlayInterface->DestroyPlayer(playerId);
}

void NetProcess::HostProcessCreatePlayerMsg()
{
    game::Maze& maze = Session();
    const std::uint32_t id = platform::LoadLE32(Buffer() + kSysIdAt);
    if (platform::LoadLE32(Buffer() + kSysKindAt) != net::kSysKindPlayer)
        return;
    // A player past the tournament's slots is put out of the session, never written past them.
    if (maze.playerCount >= kMaxPlayers || maze.playerCount >= game::Maze::kMaxSlots) {
        DropPlayer(id);
        return;
    }
    const std::uint32_t i = maze.playerCount;
    game::PlayerSlot& slot = maze.slots[i];
    const std::string name = net::ReadShortName({ Buffer(), game::GamePacket::kBufferSize });
    slot.SetName(std::string_view(name).substr(0, lobby::kNameField - 1));
    slot.networkId = id;
    slot.ready = 0;
    slot.colour = lobby::kNoColour;
    maze.playerCount = i + 1;
    const int colour = Colours().FirstFreeColour();
    if (colour != ColourChoice::kNoFreeColour) {
        slot.colour = static_cast<std::uint8_t>(colour);
        Colours().DisableColour(slot.colour);
    }
    SendRosterPacket();
}

void NetProcess::HostProcessDestroyPlayerMsg()
{
    const std::uint32_t id = platform::LoadLE32(Buffer() + kSysIdAt);
    if (platform::LoadLE32(Buffer() + kSysKindAt) != net::kSysKindPlayer || id == net::kServerPlayerId)
        return;
    const std::uint32_t i = FindPlayerSlot(id);
    if (i == 0)
        TraceUnknownSender("HostProcessDestroyPlayerMsg");
    else
        Session().RemovePlayerSlot(i);
    SendRosterPacket();
    ShowNetDialog(kPlayerLeftTitle, kPlayerLeftText, false);
}

void NetProcess::ProcessCharInfoPacket()
{
    const std::uint32_t sender = game::TheGamePacket.GetSenderId();
    const auto info = lobby::ReadCharInfo(Message());
    if (!info) {
        TraceIgnored("character");
        return;
    }
    const std::uint32_t i = FindPlayerSlot(sender);
    if (i == 0)
        TraceUnknownSender("ProcessCharInfoPacket");
    // An older program cannot play here: its player is put out, and the tournament goes on.
    if (info->version < lobby::kProtocolVersion) {
        DropPlayer(sender);
        return;
    }
    game::Maze& maze = Session();
    std::uint8_t want = info->colour;
    if (i != 0 && maze.slots[i].colour != lobby::kNoColour)
        Colours().EnableColour(maze.slots[i].colour);
    for (std::uint32_t j = 0; j < maze.playerCount && j < game::Maze::kMaxSlots; ++j) {
        if (maze.slots[j].networkId != sender && maze.slots[j].colour == want) {
            const int free = Colours().FirstFreeColour();
            want = free == ColourChoice::kNoFreeColour ? lobby::kNoColour : static_cast<std::uint8_t>(free);
        }
    }
    if (i != 0) {
        game::PlayerSlot& slot = maze.slots[i];
        slot.hero = info->hero;
        slot.colour = want;
        slot.SetName(info->name);
        slot.networkId = sender;
    }
    SendRosterPacket();
}

void NetProcess::SendRosterPacket()
{
    const game::Maze& maze = Session();
    ColourChoice& colours = Colours();
    colours.ResetColours();
    std::vector<lobby::RosterEntry> entries;
    for (std::uint32_t i = 0; i < maze.playerCount && i < lobby::kRosterEntries; ++i) {
        const game::PlayerSlot& slot = maze.slots[i];
        entries.push_back({ std::string(slot.GetName()), slot.colour, slot.hero, slot.ready != 0, slot.networkId });
        if (i >= 1 && slot.colour != lobby::kNoColour)
            colours.DisableColour(slot.colour);
    }
    if (maze.slots[0].colour != lobby::kNoColour)
        colours.SelectColour(maze.slots[0].colour, false);
    colours.ClearColourClick();
    lobby::WriteRoster(Buffer(), entries);
    SendToAll();
    TraceRoster();
}

void NetProcess::ProcessRosterPacket()
{
    const auto roster = lobby::ReadRoster(Message());
    if (!roster) {
        TraceIgnored("roster");
        return;
    }
    const std::uint32_t sender = game::TheGamePacket.GetSenderId();
    // After the host has left, the player that hosts now names itself in the first entry.
    bool fromHost = FromHost();
    if (!fromHost && !roster->entries.empty() && roster->entries[0].playerId == sender && engine::DirectPlayInterface) {
        const auto players = engine::DirectPlayInterface->Players();
        fromHost = std::none_of(players.begin(), players.end(),
            [](const net::PlayerInfo& player) { return player.id == engine::HostPlayerId; });
    }
    if (!fromHost) {
        TraceIgnored("roster");
        return;
    }
    if (roster->version < lobby::kProtocolVersion) {
        engine::TheSession.Leave();
        engine::TheConnection.Deactivate();
        engine::ShowErrorCode(kErrorOutdatedHost);
        return;
    }
    ColourChoice& colours = Colours();
    colours.ResetColours();
    game::Maze& maze = Session();
    const std::uint32_t self = game::TheGamePacket.GetPlayerId();
    for (std::size_t i = 0; i < roster->entries.size(); ++i) {
        const lobby::RosterEntry& entry = roster->entries[i];
        if (i == 0)
            engine::HostPlayerId = entry.playerId;
        MoveUpTo(i, entry.playerId);
        game::PlayerSlot& slot = maze.slots[i];
        slot.SetName(entry.name);
        slot.networkId = entry.playerId;
        slot.colour = entry.colour;
        slot.hero = entry.hero;
        slot.ready = entry.ready ? 1 : 0;
        maze.playerCount = static_cast<std::uint32_t>(i + 1);
        if (entry.playerId == self) {
            maze.localSlot = static_cast<std::uint32_t>(i);
            colours.SelectColour(entry.colour, false);
        } else {
            colours.DisableColour(entry.colour);
        }
    }
    TraceRoster();
}

void NetProcess::ProcessRequestToLaunchPacket()
{
    if (Message().size() != game::FindMessageKind(game::TheGamePacket.GetType())->length) {
        TraceIgnored("request to launch");
        return;
    }
    const std::uint32_t i = FindPlayerSlot(game::TheGamePacket.GetSenderId());
    if (i == 0)
        TraceUnknownSender("ProcessRequestToLaunchPacket");
    else
        Session().slots[i].ready = 1;
    if (!(engine::PendingScreen && engine::PendingScreen->GetName() == game::screen::kRun))
        SendRosterPacket();
}

void NetProcess::HostCheckAllReady()
{
    const game::Maze& maze = Session();
    if (maze.playerCount <= 1 || !LobbyIsCurrent())
        return;
    for (std::uint32_t i = 1; i < maze.playerCount && i < game::Maze::kMaxSlots; ++i)
        if (!maze.slots[i].ready)
            return;
    lobby::WriteLaunch(Buffer());
    SendToAll();
    if (engine::PendingScreen == nullptr) {
        if (LobbyScreen* lobby = FindLobbyScreen())
            lobby->Launch();
    }
}

void NetProcess::ProcessMazeListRequestPacket()
{
    if (Message().size() != game::FindMessageKind(game::TheGamePacket.GetType())->length) {
        TraceIgnored("maze list request");
        return;
    }
    SendMazeListPacket(game::TheGamePacket.GetSenderId());
}

void NetProcess::ProcessMazeListPacket()
{
    const auto mazes = FromHost() ? lobby::ReadMazeList(Message()) : std::nullopt;
    if (!mazes) {
        TraceIgnored("maze list");
        return;
    }
    if (LobbyScreen* lobby = FindLobbyScreen())
        lobby->ReadMazeList(*mazes);
}

void NetProcess::ProcessChatPacket()
{
    const auto text = lobby::ReadChat(Message());
    if (!text) {
        TraceIgnored("chat");
        return;
    }
    if (text->empty() || !LobbyIsCurrent())
        return;
    if (LobbyScreen* lobby = FindLobbyScreen())
        lobby->AddChatLine(*text);
}

void NetProcess::JoinerProcessMigrateHostMsg()
{
    game::Maze& maze = Session();
    const std::uint32_t self = game::TheGamePacket.GetPlayerId();
    const std::uint32_t i = FindPlayerSlot(self);
    // Without a slot of its own this machine has nothing to move into the host's place; the host's
    // slot is never overwritten with a copy of itself.
    if (i == 0) {
        TraceUnknownSender("JoinerProcessMigrateHostMsg");
        return;
    }
    engine::HostingFlag = 1;
    engine::HostPlayerId = self;
    maze.slots[0] = maze.slots[i];
    maze.RemovePlayerSlot(i);
    maze.localSlot = 0;
    ClearReadyFlags();
    if (LobbyScreen* lobby = FindLobbyScreen())
        lobby->EnableButtons();
    SendRosterPacket();
    engine::TheSession.SetJoinEnabled(true);
    ShowNetDialog(kNewHostTitle, kNewHostText, false);
}

// Every sender below leaves a failure in the game packet's error word (see SendToAll above).
void NetProcess::SendCharInfoPacket(std::uint8_t colour)
{
    const game::Maze& maze = Session();
    const game::PlayerSlot& own = maze.slots[std::min<std::size_t>(maze.localSlot, game::Maze::kMaxSlots - 1)];
    // The name and the hero are this player's own choices: the slot may not be this machine's yet
    // (the roster that admits it can still be on its way).
    lobby::CharInfo info;
    info.name = std::string_view(game::GamePreferences().GetPlayerName()).substr(0, lobby::kNameField - 1);
    info.colour = colour == 255 ? own.colour : colour;
    info.hero = game::PlayerPreferences().character == game::PlayerPrefs::kKluft ? 1 : 0;
    lobby::WriteCharInfo(Buffer(), info, game::TheGamePacket.GetPlayerId());
    game::TheGamePacket.SendTo(engine::HostPlayerId, true);
}

void NetProcess::SendRequestToLaunchPacket()
{
    lobby::WriteRequestToLaunch(Buffer());
    game::TheGamePacket.SendTo(engine::HostPlayerId, true);
}

void NetProcess::SendMazeListRequestPacket()
{
    lobby::WriteMazeListRequest(Buffer());
    game::TheGamePacket.SendTo(engine::HostPlayerId, true);
}

void NetProcess::SendMazeListPacket(std::uint32_t playerId)
{
    LobbyScreen* lobby = FindLobbyScreen();
    std::vector<lobby::MazeListEntry> mazes;
    if (!lobby || !lobby->WriteMazeList(mazes))
        return;
    lobby::WriteMazeList(Buffer(), mazes);
    if (playerId == net::kAllPlayers)
        SendToAll();
    else
        game::TheGamePacket.SendTo(playerId, true);
}

void NetProcess::SendChatPacket(std::string_view text)
{
    const game::Maze& maze = Session();
    const std::string_view name
        = maze.slots[std::min<std::size_t>(maze.localSlot, game::Maze::kMaxSlots - 1)].GetName();
    for (const std::string_view piece : lobby::SplitChatLine(text)) {
        lobby::WriteChatPiece(Buffer(), name, piece);
        SendToAll();
    }
}

void NetProcess::ShowNetDialog(const char* title, const char* text, bool closeSession)
{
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
    if (!rosterFont_)
        rosterFont_ = engine::FontList().Find(kRosterFontName);
    if (rosterFont_ && !rosterFont_->surface)
        rosterFont_->Activate();
    const game::Maze& maze = Session();
    const auto pitch = static_cast<std::int32_t>(notReadyRow_->Height()) + 1;
    for (std::uint32_t i = 0; i < maze.playerCount && i < game::Maze::kMaxSlots; ++i) {
        const game::PlayerSlot& slot = maze.slots[i];
        const std::int32_t y = pitch * static_cast<std::int32_t>(i) + kRosterTop;
        (slot.ready ? readyRow_ : notReadyRow_)->DrawAt(kRosterX, y, false);
        if (!rosterFont_)
            continue;
        char line[32];
        std::snprintf(line, sizeof line, "(%c) %s", slot.hero == 1 ? 'K' : 'Z', std::string(slot.GetName()).c_str());
        rosterFont_->DrawString(kRosterTextX, y + kRosterTextDown, line, 0, nullptr);
    }
}

} // namespace frontend
