/*
 * Fills a list box with the unlocked levels on entry and passes the chosen level's maze file to
 * the game session. Activate turns the saved progress into unlocked_, and both UpdateOffer and Go
 * work from that number until the next entry. The start count outlives a visit: Go raises or
 * clears it, and Activate reads it to decide on the skip offer. While offer_ is set, Update hands
 * the whole frame to UpdateOffer, so the list and the buttons do not react behind the dialog.
 */
#include "frontend/menus/GDAMenu.h"

#include "engine/render/Font.h"
#include "engine/render/Raster.h"
#include "engine/render/Screen.h"
#include "engine/render/kaListFontSL.h"
#include "engine/ui/MenuBuilder.h"
#include "engine/ui/Object2D.h"
#include "engine/ui/gadget/Button.h"
#include "engine/ui/gadget/ListBox.h"
#include "engine/ui/gadget/ScrollbarV.h"
#include "engine/ui/gadget/TextBox.h"
#include "frontend/menus/ContinueDialog.h"
#include "frontend/menus/ListScrollbar.h"
#include "frontend/menus/MenuButtons.h"
#include "frontend/menus/MenuCursor.h"
#include "frontend/menus/MenuDoor.h"
#include "game/files/FileNames.h"
#include "game/files/MazeFolders.h"
#include "game/files/MazeList.h"
#include "game/files/SoundKeys.h"
#include "game/maze/GameSession.h"
#include "game/modes/ScreenNames.h"
#include "game/settings/PlayerPrefs.h"

#include <algorithm>

namespace frontend {
namespace {

constexpr const char* kSeriesFolder = game::kMazeSetFolders[0];
constexpr const char* kListFont = "LISTFONT";
constexpr std::int32_t kDoorX = 222;
constexpr std::int32_t kDoorY = 124;
// A level's maze file becomes the session's file name, which holds an 8.3 name.
constexpr std::size_t kLongestMazeFile = 12;

// Twelve characters are eight, a dot and three: "ABCDEFGH.MAZ" just fits, and one letter more is
// refused.
bool FitsSessionFileName(std::string_view name)
{
    return name.size() <= kLongestMazeFile && game::IsPlainFileName(name);
}

} // namespace

GDAMenu::GDAMenu()
    : engine::kaMenu(game::screen::kLevelList)
{
    Backdrops().Append(engine::MakeBackdrop("Backdrop1", "PQ43B000.BMP", false));
    Foredrops().Append(MakeMenuDoor(
        { "PQ44B001.bmp", "PQ44B002.bmp", "PQ44B003.bmp", "PQ44B004.bmp", "PQ44B005.bmp" }, kDoorX, kDoorY, false));
    back_ = MakeBackButton();
    AddGadget(back_);
    go_ = MakeGoButton();
    AddGadget(go_);
    // Looked up before the list is built, because the row height comes from it; without the font
    // the height is 0 until Activate finds one.
    font_ = engine::FontList().Find(kListFont);

    engine::ScrollbarV* bar = MakeListScrollbar("scrlbar3.bmp", "uparrow1.bmp", "dnarrow1.bmp", true);

    list_ = engine::WithName(new engine::ListBox(), "GDAListBox");
    list_->AttachScrollbar(bar);
    list_->SetMarker(MakeListMarker());
    list_->SetRect({ 236, 133, 382, 270 });
    list_->visibleRows = kVisibleRows;
    list_->rowHeight = font_ ? font_->CellHeight() : 0;
    AddGadget(list_);
}

// Defined here, where ContinueDialog is a complete type: the header only declares it, and offer_
// needs the full type to delete it.
GDAMenu::~GDAMenu() = default;

engine::TextBox* GDAMenu::MakeRow(std::string_view name, std::string_view fileName) const
{
    auto* row = new engine::TextBox();
    row->SetFont(font_);
    row->SetText(name.substr(0, kRowTextLength));
    // Go reads the maze file back from the row's name, so cutting the visible text loses nothing.
    row->SetName(std::string(fileName).c_str());
    return row;
}

void GDAMenu::Activate()
{
    SelectMenuCursor();
    kaMenu::Activate();
    RestartMenuDoor(*this);
    font_ = engine::FontList().Find(kListFont);
    if (font_) {
        font_->Activate();
        list_->rowHeight = font_->CellHeight();
    }
    game::MazeList levels;
    levels.LoadFile(kSeriesFolder);
    game::PlayerPrefs& prefs = game::PlayerPreferences();
    prefs.LoadFile();
    // With 4 levels completed this is 5: five rows, the newest at index 4. With all of 30
    // completed it is 31, which the row count below cuts to 30.
    unlocked_ = prefs.lastMazeCompleted + 1;
    const std::uint32_t rows = std::min(unlocked_, levels.count);
    if (startCount_ > kStartsBeforeSkip && unlocked_ < levels.count) {
        offer_ = std::make_unique<ContinueDialog>(this);
        offer_->Activate();
        offer_->CenterOnScreen();
        offer_->Open();
    }
    // The rows of an earlier visit go first; remembered_ may still point at one of them until it
    // is set again below.
    list_->DeleteGadgets();
    for (std::uint32_t i = 0; i < rows; ++i) {
        const game::MazeConfig* level = levels.GetEntry(i);
        list_->AddGadget(MakeRow(level->GetName(), level->GetFileName()));
    }
    // When the whole series is completed there is no newest level in the list, and no row is
    // selected here.
    if (unlocked_ - 1 < rows)
        list_->SelectIndex(unlocked_ - 1, true);
    list_->Layout();
    // Taken after the selection above, so that entering the screen does not sound like a move in
    // the list.
    remembered_ = list_->GetSelected();
    doorSoundPlayed_ = false;
}

void GDAMenu::UpdateOffer()
{
    offer_->Update();
    if (!offer_->IsClosed()) {
        offer_->Render();
        engine::TheScreen().Flip();
        return;
    }
    if (offer_->Result() == ContinueDialog::kSkip) {
        game::MazeList levels;
        levels.LoadFile(kSeriesFolder);
        // The index counts from 0, so unlocked_ is the level after the newest: with 5 unlocked,
        // entry 5 is the sixth.
        if (const game::MazeConfig* next = levels.GetEntry(unlocked_)) {
            // Saved at once: the character choice reads the preferences file again.
            game::PlayerPrefs& prefs = game::PlayerPreferences();
            prefs.lastMazeCompleted = unlocked_;
            prefs.SaveFile();
            engine::TextBox* row = MakeRow(next->GetName(), next->GetFileName());
            list_->AddGadget(row);
            // unlocked_ keeps its value until the next entry, so starting this new row does not
            // count as the newest level and Go sets the count to 0.
            list_->SelectItem(row, true);
        }
    }
    // Either answer ends the dialog, and the next Update runs the list again.
    offer_.reset();
}

void GDAMenu::Update()
{
    if (!doorSoundPlayed_) {
        PlayKey(kDoorOpen);
        doorSoundPlayed_ = true;
    }
    if (offer_) {
        UpdateOffer();
        return;
    }
    kaMenu::Update();
    Render();
    engine::TheScreen().Flip();
    const engine::TextBox* selected = list_->GetSelected();
    if (selected != remembered_) {
        if (selected)
            PlayKey(kArrowMove);
        remembered_ = selected;
    }
    // Go and Back act in the frame of their press.
    if (TakePress(*go_, kGoSelect, kGoRoll)) {
        Go();
        return;
    }
    if (TakePress(*back_, game::kBackSelect, game::kBackRoll)) {
        startCount_ = 0;
        engine::SwitchToScreen(this, game::screen::kSingleGames);
    }
}

void GDAMenu::Go()
{
    const engine::TextBox* row = list_->GetSelected();
    // A level whose maze file is no plain 8.3 name cannot be the session's file.
    if (row == nullptr || !FitsSessionFileName(row->GetName()))
        return;
    game::GameSession().SetFileName(std::string(row->GetName()).c_str());
    // Choosing an older level breaks the run of starts, as leaving through Back does.
    if (list_->GetSelectedIndex() == unlocked_ - 1)
        ++startCount_;
    else
        startCount_ = 0;
    engine::SwitchToScreen(this, game::screen::kChooseCharacter);
}

} // namespace frontend
