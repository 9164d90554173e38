/*
 * Runs the screen on which mazes are picked from an available list into a chosen list, given their
 * rules in a dialog and launched, with a chat log in network games. Each list box is paired with a
 * MazeList in which entry i belongs to row i, so the two must change together. Activate fills the
 * lists, and then Update gives each frame to the dialog, the message or the screen itself. A
 * network host sends its chosen list after a change, and a joiner replaces its own through
 * ReadMazeList. In a network game Go only marks the player ready; Launch is called from outside
 * once the lobby agrees.
 */
#include "frontend/lobby/MazeOptionsMenu.h"

#include "engine/core/DebugTrace.h"
#include "engine/core/File.h"
#include "engine/core/GlobalLists.h"
#include "engine/core/Menu.h"
#include "engine/core/ProgramGlobals.h"
#include "engine/input/InputGlobals.h"
#include "engine/input/JoystickTable.h"
#include "engine/input/Keyboard.h"
#include "engine/input/Mouse.h"
#include "engine/net/DirectPlay.h"
#include "engine/net/Session.h"
#include "engine/render/Font.h"
#include "engine/render/Screen.h"
#include "engine/render/kaListFontSL.h"
#include "engine/sound/Sound.h"
#include "engine/sound/SoundMgr.h"
#include "engine/ui/MenuBuilder.h"
#include "engine/ui/Object2D.h"
#include "engine/ui/gadget/Button.h"
#include "engine/ui/gadget/Cursor.h"
#include "engine/ui/gadget/EditField.h"
#include "engine/ui/gadget/ListBox.h"
#include "engine/ui/gadget/ScrollbarV.h"
#include "engine/ui/gadget/TextBox.h"
#include "engine/ui/gadget/kaMessageDialog.h"
#include "frontend/dialogs/MazeConfigDialog.h"
#include "frontend/lobby/BackdropButton.h"
#include "frontend/lobby/MazeRow.h"
#include "frontend/lobby/NetProcess.h"
#include "frontend/lobby/NetworkMessage.h"
#include "frontend/menus/GameKind.h"
#include "frontend/menus/ListScrollbar.h"
#include "frontend/menus/MenuButtons.h"
#include "frontend/menus/MenuCursor.h"
#include "frontend/menus/MenuSound.h"
#include "game/files/FileNames.h"
#include "game/files/MazeFolders.h"
#include "game/files/SoundKeys.h"
#include "game/maze/GameSession.h"
#include "game/modes/ScoreMode.h"
#include "game/modes/ScreenNames.h"
#include "game/net/GamePacket.h"
#include "game/settings/AIConfig.h"
#include "platform/net/NetTypes.h"

#include <algorithm>

namespace frontend {
namespace {

constexpr const char* kListFontName = "LISTFONT";
constexpr const char* kChatFontName = "FONTCHAT";
constexpr const char* kChatFontFile = "FONTCHAT.BMP";
constexpr std::uint32_t kChatCellWidth = 5;
constexpr std::uint32_t kChatCellHeight = 7;
constexpr const char* kPopupSound = "popup.wav";
constexpr const char* kGoSound = "go2.wav";
constexpr const char* kSingleFolder = game::kMazeSetFolders[1];
constexpr const char* kMultiFolder = game::kMazeSetFolders[2];
constexpr const char* kUserFolder = game::kMazeSetFolders[3];
// The Enter key's scan code: it sends the typed chat line.
constexpr std::uint32_t kEnterKey = 0x1C;
// The chat log keeps its newest line in view: the scroll bar shows the lines past these.
constexpr std::int32_t kChatLinesAbove = 4;
constexpr std::int32_t kChatLineWidth = 176;
constexpr std::int32_t kChatLineHeight = 16;

bool InTournament()
{
    return (GameKind() & kNetworkKinds) != 0;
}

bool IsHost()
{
    return engine::HostingFlag != 0;
}

// The hosting flag alone does not say which kind of game is on, so both tests are needed.
bool IsJoiner()
{
    return InTournament() && !IsHost();
}

// The row height is left for Activate, because it comes from a font that is only made active
// there.
engine::ListBox* MakeMazeList(const char* name, const engine::InclusiveRect& rect, engine::ScrollbarV* bar)
{
    auto* list = engine::WithName(new engine::ListBox(), name);
    list->AttachScrollbar(bar);
    list->SetMarker(MakeListMarker());
    list->SetRect(rect);
    list->visibleRows = MazeOptionsMenu::kVisibleMazeRows;
    return list;
}

// A maze file is there when its built maze or its source is.
bool HasMazeFile(std::string_view fileName)
{
    const std::string name(fileName);
    // Both roots are tried, each with the multiplayer folder appended directly, so the strings
    // themselves must supply the separators. A file that opens is closed again at once, since only
    // its presence matters.
    for (const std::string* root : { &engine::DataFolder, &engine::DataRawFolder }) {
        engine::File file;
        if (file.Open((*root + kMultiFolder).c_str(), name.c_str(), engine::File::kRead, false)) {
            file.Close();
            return true;
        }
    }
    return false;
}

void PlayKeyed(const char* key)
{
    PlayMenuSound(key);
}

} // namespace

MazeOptionsMenu::MazeOptionsMenu()
    : engine::kaMenu(game::screen::kMazeOptions)
    , dialog_(std::make_unique<MazeConfigDialog>(this))
{
    Backdrops().Append(engine::MakeVisual("Backdrop", { "PS07B000.BMP", "PS07b001.bmp" }, false,
        { { "0", -1, { { "0", 0, 0, 100 } } }, { "1", -1, { { "1", 0, 0, 100 } } } }));
    // The font may not be in the list yet; Activate looks it up again before rows are made.
    listFont_ = engine::FontList().Find(kListFontName);
    // The players' panel stays in view while a maze's rules are set.
    dialog_->overlay = [] {
        if (TheNetProcess)
            TheNetProcess->Render(true);
    };

    available_ = MakeMazeList(
        "MazeListBox", { 83, 127, 403, 184 }, MakeListScrollbar("scrlbar4.bmp", "uparrow1.bmp", "dnarrow1.bmp", true));
    chosen_ = MakeMazeList("MazeChoiceListBox", { 83, 257, 403, 325 },
        MakeListScrollbar("scrlbar4.bmp", "uparw.bmp", "downarw.bmp", false));
    chatEntry_ = new engine::EditField();
    chatEntry_->SetRect({ 363, 359, 539, 375 });
    chatLog_ = engine::WithName(new engine::ListBox(), "Chat Log");
    chatLog_->AttachScrollbar(MakeListScrollbar("scrlbar5.bmp", "uparw.bmp", "downarw.bmp", false));
    chatLog_->SetRect({ 363, 378, 555, 458 });
    chatLog_->visibleRows = kVisibleChatRows;
    back_ = MakeBackButton(400);
    go_ = MakeBackdropButton("GoButton", kBackGoX, 350, "PS10B010.bmp", "PS10B020.bmp", "PS53B030.bmp");
    remove_ = MakeBackdropButton("RemoveButton", 288, 210, "PS39B030.bmp", "PS39B035.bmp");
    add_ = MakeBackdropButton("AddButton", 252, 210, "PS39B010.bmp", "PS39B020.bmp");
    for (engine::Gadget* gadget :
        std::initializer_list<engine::Gadget*> { available_, chosen_, chatEntry_, chatLog_, back_, go_, remove_, add_ })
        AddGadget(gadget);
}

MazeOptionsMenu::~MazeOptionsMenu() = default;

// The number of start cells a maze must offer: connected joysticks in local play, the player table
// in a network game, otherwise this player plus the computer opponents. Three opponents set in the
// configuration file give 4.
std::uint32_t MazeOptionsMenu::PlayersToSeat()
{
    const std::uint32_t kind = GameKind();
    if (kind == game::Maze::kLocalMultiplayer)
        return engine::TheJoystickTable.count;
    if (InTournament())
        return game::GameSession().players.playerCount;
    game::AIConfig computers;
    computers.LoadFile();
    return 1
        + static_cast<std::uint32_t>(std::count_if(computers.hero.begin(), computers.hero.end(),
            [](std::uint8_t hero) { return hero != game::AIConfig::kNoOpponent; }));
}

void MazeOptionsMenu::Activate()
{
    // The network process may not exist, as in play on one machine, so it is tested before use
    // throughout this screen.
    if (TheNetProcess)
        TheNetProcess->pumpEnabled = true;
    SelectMenuCursor();
    kaMenu::Activate();

    // The chat font is shared by name through the global list: it is created on the first visit
    // and found on later ones.
    chatFont_ = engine::FontList().Find(kChatFontName);
    if (chatFont_ == nullptr) {
        chatFont_ = new engine::Font(kChatCellWidth, kChatCellHeight, engine::Font::kTransparent);
        chatFont_->SetName(kChatFontName);
        chatFont_->SetFileName(kChatFontFile);
        engine::FontList().Append(chatFont_);
    }
    // Fonts are activated before the lists are filled, because the row heights are read from them
    // and each new row is given the list font.
    chatFont_->Activate();
    chatEntry_->SetFont(chatFont_);
    chatLog_->rowHeight = chatFont_->CellHeight();
    listFont_ = engine::FontList().Find(kListFontName);
    if (listFont_) {
        listFont_->Activate();
        available_->rowHeight = listFont_->CellHeight();
        chosen_->rowHeight = listFont_->CellHeight();
    }

    available_->DeleteGadgets();
    chatLog_->DeleteGadgets();
    ClearChosen();
    // These remember the rows selected in the last frame. Those rows have just been removed, so
    // the pointers must not be compared with new ones.
    lastAvailable_ = nullptr;
    lastChosen_ = nullptr;
    chatEntry_->SetText("");
    chatEntry_->SetMaxLength(kMaxChatLength);

    const std::uint32_t kind = GameKind();
    if (InTournament())
        chatEntry_->Enable();
    else
        chatEntry_->ResetState();
    static_cast<engine::Object2D*>(Backdrops().Find("Backdrop"))
        ->SetAnim(kind == game::Maze::kSingleTournament ? "1" : "0");
    // Must come after the available list is emptied, since LoadMazes only adds rows.
    LoadMazes(PlayersToSeat());

    available_->Activate();
    chosen_->Activate();
    chatLog_->Activate();
    dialog_->Activate();
    // Launch closes the session to newcomers, so the host opens it again on each return here. A
    // joiner asks for the host's list because its own chosen list has just been cleared.
    if (InTournament()) {
        if (IsHost())
            engine::TheSession.SetJoinEnabled(true);
        else if (TheNetProcess)
            TheNetProcess->SendMazeListRequestPacket();
    }
    // Kept so that OpenDialog can replay it; Deactivate clears the pointer when it frees the
    // sounds.
    popup_ = engine::SoundManager().PlayFile(
        engine::AudioFolder.c_str(), kPopupSound, engine::Sound::kEffect, false, false);
}

void MazeOptionsMenu::LoadMazes(std::uint32_t players)
{
    const bool single = GameKind() == game::Maze::kSingleTournament;
    game::MazeList set;
    // For a game kind that is none of these, the set stays empty and no maze is offered.
    if (single || (GameKind() & (kNetworkKinds | game::Maze::kLocalMultiplayer)) != 0)
        set.LoadFile(single ? kSingleFolder : kMultiFolder);
    game::MazeList user;
    user.ScanUserMazes(kUserFolder, true);
    user.LoadFile(kUserFolder);
    // A maze fits when it has a start cell for each player: with 4 players, one with 4 cells is
    // offered and one with 3 is not.
    auto seats = [players](const game::MazeConfig& maze) { return maze.startCellCount >= players; };
    const auto inSet = set.entries.begin() + set.count;
    const auto inUser = user.entries.begin() + user.count;
    // User mazes are offered only in single play.
    const std::uint32_t room = single ? static_cast<std::uint32_t>(std::count_if(set.entries.begin(), inSet, seats)
                                   + std::count_if(user.entries.begin(), inUser, seats))
                                      : set.count;
    availableMazes_.Reserve(room);
    std::for_each(set.entries.begin(), inSet, [&](const game::MazeConfig& maze) {
        if (seats(maze))
            AddMaze(maze, false);
    });
    if (single) {
        std::for_each(user.entries.begin(), inUser, [&](const game::MazeConfig& maze) {
            if (seats(maze))
                AddMaze(maze, false);
        });
    }
}

// The edited row and the dialog's target point into what is emptied here, so they are dropped
// together with it.
void MazeOptionsMenu::ClearChosen()
{
    chosen_->DeleteGadgets();
    chosenMazes_.Reserve(kChosenRoom);
    edited_ = nullptr;
    dialog_->target = nullptr;
}

void MazeOptionsMenu::Deactivate()
{
    // Takes back the host's own ready mark, so that an earlier Go does not count when the lobby is
    // entered again.
    if (InTournament() && IsHost())
        game::GameSession().players.slots[0].ready = 0;
    dialog_->Deactivate();
    message_.reset();
    engine::SoundManager().FreeNonGlobalSounds();
    popup_ = nullptr;
    kaMenu::Deactivate();
}

// Stores the maze first and then makes its row. The result points at the stored entry, or is null
// when the list did not take the maze.
const game::MazeConfig* MazeOptionsMenu::AddMaze(const game::MazeConfig& maze, bool chosen)
{
    game::MazeList& mazes = chosen ? chosenMazes_ : availableMazes_;
    const game::MazeConfig* stored = mazes.Add(maze);
    // Leaving before a row is made keeps row and entry numbers equal.
    if (stored == nullptr)
        return nullptr;
    auto* row = new MazeRow(listFont_);
    row->Fill(*stored);
    engine::ListBox& list = chosen ? *chosen_ : *available_;
    list.AddGadget(row);
    row->Activate();
    // The first row becomes the selection, so Add and Remove have something to act on without a
    // click.
    if (list.Count() == 1)
        list.SelectItem(row, false);
    list.Layout();
    // A dialog opened right after this call edits the new maze, and UpdateDialog then refreshes
    // this row.
    if (chosen)
        edited_ = row;
    return stored;
}

// The limit holds for network games only, where the list has to fit one message.
bool MazeOptionsMenu::ChosenFull() const
{
    return InTournament() && chosenMazes_.count >= kMaxTournamentMazes;
}

bool MazeOptionsMenu::WriteMazeList(std::vector<lobby::MazeListEntry>& mazes)
{
    if (!InTournament() || !IsHost())
        return false;
    mazes.clear();
    // An empty list still answers true, so the removal of the last maze reaches the joiners too.
    for (std::uint32_t i = 0; i < chosenMazes_.count && i < kMaxTournamentMazes; ++i)
        mazes.push_back(ToListEntry(chosenMazes_.entries[i]));
    return true;
}

void MazeOptionsMenu::ReadMazeList(std::span<const lobby::MazeListEntry> mazes)
{
    ClearChosen();
    // An open dialog would be editing a maze of the old list, so it is closed before the new rows
    // arrive.
    if (!dialog_->IsClosed())
        dialog_->Close();
    std::string names;
    // The count is held to the span's own size because first() must not be asked for more than
    // there is.
    for (const lobby::MazeListEntry& entry : mazes.first(std::min<std::size_t>(mazes.size(), kMaxTournamentMazes))) {
        if (const game::MazeConfig* maze = AddMaze(FromListEntry(entry), true))
            names += " " + std::string(maze->GetFileName());
    }
    engine::DebugTrace("mazes" + names);
}

void MazeOptionsMenu::AddChatLine(std::string_view text)
{
    engine::DebugTrace("chat " + std::string(text));
    auto* line = engine::WithName(new engine::TextBox(), "A Line");
    line->SetFont(chatFont_);
    line->SetText(text);
    line->SetRect({ 0, 0, kChatLineWidth - 1, kChatLineHeight - 1 });
    chatLog_->AddGadget(line);
    line->Activate();
    chatLog_->Layout();
    if (engine::Slider* bar = chatLog_->Scrollbar()) {
        // With 10 lines the bar stands at 6; with 4 or fewer it stays at 0.
        bar->value = std::max(0, static_cast<std::int32_t>(chatLog_->Count()) - kChatLinesAbove);
        bar->ShowValue();
    }
}

// Needed when a joiner becomes host: UpdateScreen stops calling UpdateButtons from then on, so
// buttons it had disabled would stay that way.
void MazeOptionsMenu::EnableButtons()
{
    go_->Enable();
    add_->Enable();
    remove_->Enable();
}

// Answers the index of the first chosen maze without a file, or -1 when each has one or the list
// is empty.
int MazeOptionsMenu::FindMissingMaze() const
{
    for (std::uint32_t i = 0; i < chosenMazes_.count; ++i) {
        if (!HasMazeFile(chosenMazes_.entries[i].GetFileName()))
            return static_cast<int>(i);
    }
    return -1;
}

void MazeOptionsMenu::Launch()
{
    if (chosenMazes_.count == 0)
        return;
    chosenMazes_.currentEntry = 0;
    // The folders are made first because the chosen list is saved into one of them.
    game::MakeFolders(engine::SavesFolder);
    chosenMazes_.SaveFile(engine::SavesFolder.c_str());
    game::GameSession().SetFileName(std::string(chosenMazes_.entries[0].GetFileName()).c_str());
    // A new game starts with an empty score table.
    if (auto* score = dynamic_cast<game::ScoreMode*>(engine::ScreenList().Find(game::screen::kScore)))
        score->ResetScores();
    engine::DebugTrace("launch " + std::string(chosenMazes_.entries[0].GetFileName()));
    if (InTournament()) {
        // Ready marks belong to one launch; left set, they would carry over into the next lobby.
        ClearReadyFlags();
        // Nobody joins a running tournament.
        if (IsHost())
            engine::TheSession.SetJoinEnabled(false);
    }
    engine::SwitchToScreen(this, game::screen::kRun);
}

void MazeOptionsMenu::Update()
{
    // Only one of the three gets the frame, so the lists and buttons do not react while a dialog
    // or message is open. The dialog comes before the message.
    if (!dialog_->IsClosed()) {
        UpdateDialog();
        return;
    }
    if (message_) {
        UpdateMessage();
        return;
    }
    UpdateScreen();
}

void MazeOptionsMenu::UpdateDialog()
{
    dialog_->Update();
    if (!dialog_->IsClosed()) {
        dialog_->Render();
        engine::TheScreen().Flip();
        return;
    }
    // The dialog has changed the maze entry itself; the row shows a text made from it and has to
    // be filled again.
    if (edited_ && dialog_->target) {
        edited_->Fill(*dialog_->target);
        chosen_->Layout();
    }
    // Reached once, in the frame in which the dialog closes, so the joiners get the finished rules
    // and not each step.
    SendMazeList();
}

void MazeOptionsMenu::UpdateMessage()
{
    Render();
    if (TheNetProcess)
        TheNetProcess->Render(false);
    // A second player's arrival answers the message.
    if (game::GameSession().players.playerCount >= 2) {
        message_.reset();
        return;
    }
    RunMessageFrame(message_);
}

void MazeOptionsMenu::UpdateScreen()
{
    // The drawing order matters: the menu, then the players' panel, then the cursor on top of
    // both. Clicks are handled after the flip, so what they change shows in the next frame.
    kaMenu::Update();
    if (TheNetProcess)
        TheNetProcess->Render(true);
    if (engine::TheMouse && engine::TheMouse->CurrentCursor)
        engine::TheMouse->CurrentCursor->Render();
    if (IsJoiner())
        UpdateButtons();
    engine::TheScreen().Flip();

    // FollowSelection stands first so that it runs even when the chosen list is full; otherwise
    // the double click would stay pending and act later.
    if (FollowSelection(*available_, lastAvailable_) && !ChosenFull()) {
        const std::uint32_t index = available_->GetSelectedIndex();
        if (const game::MazeConfig* maze = availableMazes_.GetEntry(index)) {
            // The dialog gets the entry in the chosen list, so the rules set there leave the
            // offered maze as it was. The cast is sound because chosenMazes_ itself is not const.
            if (const game::MazeConfig* added = AddMaze(*maze, true))
                OpenDialog(const_cast<game::MazeConfig*>(added));
        }
    }
    if (FollowSelection(*chosen_, lastChosen_)) {
        const std::uint32_t index = chosen_->GetSelectedIndex();
        if (index < chosenMazes_.count) {
            // The row has to be noted before the dialog opens, as UpdateDialog refreshes whichever
            // row is held here.
            edited_ = static_cast<MazeRow*>(chosen_->GetSelected());
            OpenDialog(&chosenMazes_.entries[index]);
        }
    }
    if (go_->Has(engine::Gadget::kClickTimer)) {
        go_->RollOff();
        go_->ClearClick();
        Go();
        // When Go has already started a screen change, the other buttons must not act on the
        // screen being left.
        if (engine::PendingScreen != nullptr)
            return;
    } else if (go_->Has(engine::Gadget::kRollOnPending)) {
        PlayKeyed(game::kGoRoll);
    }
    if (TakeClick(*back_, game::kBackSelect, game::kBackRoll)) {
        Back();
        return;
    }
    // Only the host, or a player outside a network game, changes the list with these buttons,
    // since a joiner's list follows the host's.
    if (!InTournament() || IsHost()) {
        if (add_->Has(engine::Gadget::kClickTimer))
            Add();
        else if (add_->Has(engine::Gadget::kRollOnPending))
            PlayKeyed(game::kArrowRoll);
        if (remove_->Has(engine::Gadget::kClickTimer))
            Remove();
        else if (remove_->Has(engine::Gadget::kRollOnPending))
            PlayKeyed(game::kArrowRoll);
    }
    if (InTournament())
        Chat();
}

bool MazeOptionsMenu::FollowSelection(engine::ListBox& list, engine::Gadget*& last)
{
    engine::TextBox* selected = list.GetSelected();
    if (selected != last) {
        // The sound needs an earlier selection and more than one row, so the automatic selection
        // of the first row stays silent.
        if (last != nullptr && list.Count() > 1)
            PlayKeyed(game::kListArrow);
        last = selected;
    }
    if (selected == nullptr || !selected->Has(engine::Gadget::kDoubleClick))
        return false;
    // Clearing the click makes one double click count once instead of again in each later frame.
    selected->ClearClick();
    selected->RollOff();
    return true;
}

// The target must stay valid until the dialog closes, because UpdateDialog reads it once more
// then.
void MazeOptionsMenu::OpenDialog(game::MazeConfig* maze)
{
    dialog_->target = maze;
    dialog_->CenterOnScreen();
    dialog_->Open();
    PlayFromStart(popup_);
}

void MazeOptionsMenu::Go()
{
    // One player alone in the lobby gets a message instead; UpdateMessage takes it away when a
    // second arrives.
    if (InTournament() && game::GameSession().players.playerCount < 2) {
        message_.reset(ShowNetworkMessage(kFewPlayersTitle, kFewPlayersText));
        return;
    }
    if (chosenMazes_.count == 0)
        return;
    engine::SoundManager().PlayFile(engine::AudioFolder.c_str(), kGoSound, engine::Sound::kEffect, true, true);
    if (!InTournament()) {
        Launch();
        return;
    }
    if (TheNetProcess == nullptr)
        return;
    game::Maze& session = game::GameSession();
    // The host goes first: its mark travels in the roster and makes UpdateButtons enable Go for
    // the joiners. A joiner's Go then marks its own slot and asks the host to launch.
    if (IsHost()) {
        session.players.slots[0].ready = 1;
        TheNetProcess->SendRosterPacket();
    } else {
        session.players.Local().ready = 1;
        TheNetProcess->SendRequestToLaunchPacket();
    }
}

void MazeOptionsMenu::Back()
{
    engine::SwitchToScreen(
        this, GameKind() == game::Maze::kLocalMultiplayer ? game::screen::kMainMenu : game::screen::kChooseCharacter);
}

void MazeOptionsMenu::Add()
{
    // Cleared before the early return below, so a click that cannot be served is not tried again
    // in the next frame.
    add_->ClearClick();
    const std::uint32_t index = available_->GetSelectedIndex();
    // The index is used only when a row is selected.
    const game::MazeConfig* maze = available_->GetSelected() ? availableMazes_.GetEntry(index) : nullptr;
    if (maze == nullptr || ChosenFull())
        return;
    PlayKeyed(game::kArrowSelect);
    AddMaze(*maze, true);
    SendMazeList();
}

void MazeOptionsMenu::Remove()
{
    remove_->ClearClick();
    remove_->RollOff();
    engine::TextBox* selected = chosen_->GetSelected();
    if (selected == nullptr)
        return;
    PlayKeyed(game::kArrowSelect);
    // The index is read while the row is still in the list; after RemoveGadget the selection may
    // be another row. The same index then finds the entry to remove.
    const std::uint32_t index = chosen_->GetSelectedIndex();
    // The row is deleted below, so UpdateDialog must not be left holding it.
    if (edited_ == selected)
        edited_ = nullptr;
    chosen_->RemoveGadget(selected);
    delete selected;
    if (const game::MazeConfig* maze = chosenMazes_.GetEntry(index))
        chosenMazes_.Remove(maze);
    chosen_->Layout();
    SendMazeList();
    // Set last, so that FollowSelection neither compares with the deleted row nor plays the list
    // sound for the new selection.
    lastChosen_ = chosen_->GetSelected();
}

void MazeOptionsMenu::SendMazeList()
{
    std::vector<lobby::MazeListEntry> mazes;
    // WriteMazeList serves here as the test of whether this machine may send, so callers need not
    // check for a host. The vector it fills is not passed on.
    if (TheNetProcess && WriteMazeList(mazes))
        TheNetProcess->SendMazeListPacket(platform::net::kAllPlayers);
}

void MazeOptionsMenu::Chat()
{
    if (engine::TheKeyboard && engine::TheKeyboard->WasPressed(kEnterKey)) {
        // The field has taken its own cursor mark off when the Enter ended the typing; what is
        // left is the line as typed, a real trailing underscore included.
        const std::string line = chatEntry_->Text();
        if (!line.empty()) {
            // The sender sees the line at once and as typed, even when there is no network process
            // to send it.
            AddChatLine(line);
            if (TheNetProcess)
                TheNetProcess->SendChatPacket(line);
            chatEntry_->SetText("");
        }
    }
    if (chatEntry_->Changed())
        PlayKeyed(game::kKeyClick);
}

void MazeOptionsMenu::UpdateButtons()
{
    // Until the host has pressed Go, a joiner's three buttons are held disabled in each frame,
    // which also covers a host that takes its mark back.
    if (!game::GameSession().players.slots[0].ready) {
        for (engine::Button* button : { go_, add_, remove_ }) {
            button->ResetState();
            button->Disable();
        }
        return;
    }
    // Go is still disabled only in the first frame after the host became ready, so the maze files
    // are looked up once and not in each frame.
    if (!go_->IsEnabled()) {
        if (FindMissingMaze() >= 0 && TheNetProcess) {
            game::NetworkGame = false;
            TheNetProcess->ShowNetDialog(kMissingMazeTitle, kMissingMazeText, true);
        }
        // Enabled even when a maze is missing, which keeps the dialog above from being shown again
        // in the next frame.
        go_->Enable();
    }
    if (!add_->IsEnabled())
        add_->Enable();
    if (!remove_->IsEnabled())
        remove_->Enable();
}

} // namespace frontend
