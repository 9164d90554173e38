#include "frontend/menus/EnterNameMenu.h"

#include "engine/net/Connection.h"
#include "engine/render/Screen.h"
#include "engine/render/kaListFontSL.h"
#include "engine/ui/MenuBuilder.h"
#include "engine/ui/Object2D.h"
#include "engine/ui/gadget/Button.h"
#include "engine/ui/gadget/EditField.h"
#include "frontend/menus/GameKind.h"
#include "frontend/menus/MenuButtons.h"
#include "frontend/menus/MenuCursor.h"
#include "game/files/SoundKeys.h"
#include "game/maze/GameSession.h"
#include "game/modes/ScreenNames.h"
#include "game/settings/GamePrefs.h"

namespace frontend {
EnterNameMenu::EnterNameMenu()
    : engine::kaMenu(game::screen::kEnterName)
{
    Backdrops().Append(engine::MakeBackdrop("Backdrop", "PS51B000.BMP", false));
    field_ = new engine::EditField();
    field_->SetRect({ 222, 306, 398, 322 });
    field_->SetFont(engine::FontList().Find("LISTFONT"));
    field_->SetMaxLength(kFieldLength);
    field_->KeepPointerWhileEditing();
    back_ = MakeBackButton();
    go_ = MakeGoButton(kGoY, false);
    // Each goes in front of the chain: Tab runs Go, Back, the field.
    AddGadget(field_);
    AddGadget(back_);
    AddGadget(go_);
}

void EnterNameMenu::Activate()
{
    field_->SetText(game::GamePreferences().GetPlayerName());
    field_->SetFont(engine::FontList().Find("LISTFONT"));
    SelectMenuCursor();
    kaMenu::Activate();
    // The name is typed at once; a click on Go or Back takes the typed name as it stands.
    field_->EditNow();
}

void EnterNameMenu::Update()
{
    kaMenu::Update();
    Render();
    engine::TheScreen().Flip();
    if (field_->Changed())
        PlayKey(kKeyClick);
    if (TakeClick(*go_, kGoSelect, kGoRoll)) {
        Go();
        return;
    }
    if (TakeClick(*back_, game::kBackSelect, game::kBackRoll))
        engine::SwitchToScreen(this, BackTarget(GameKind()));
}

std::string EnterNameMenu::NameFromField(std::string_view text, bool editing)
{
    // While the field edits, its last character is its blinking cursor ("_" or a blank); a "_"
    // that the player typed stays.
    if (editing && !text.empty())
        text.remove_suffix(1);
    return std::string(text.substr(0, game::GamePrefs::kMaxNameLength));
}

const char* EnterNameMenu::GoTarget(std::uint32_t gameKind)
{
    if (gameKind & kNameEntrySingleKinds)
        return game::screen::kSingleGames;
    if (gameKind & kNetworkKinds)
        return game::screen::kMultiGames;
    // Several gamepads on one machine go where the connection screen sends them.
    if (gameKind & game::Maze::kLocalMultiplayer)
        return game::screen::kMazeOptions;
    return nullptr;
}

const char* EnterNameMenu::BackTarget(std::uint32_t gameKind)
{
    switch (gameKind) {
    case 0x10:
    case 0x20:
    case 0x40:
    case 0x80:
    case 0xF0:
    case game::Maze::kLocalMultiplayer:
        return game::screen::kNetConnection;
    default:
        return game::screen::kMainMenu;
    }
}

void EnterNameMenu::Go()
{
    const std::string name = NameFromField(field_->Text(), field_->IsEditing());
    if (name.empty())
        return;
    game::GamePreferences().SetPlayerName(name);
    game::GamePreferences().SaveFile();
    const std::uint32_t kind = GameKind();
    if ((kind & kNameEntrySingleKinds) == 0 && (kind & kNetworkKinds) != 0)
        engine::TheConnection.SetName(name.c_str());
    engine::SwitchToScreen(this, GoTarget(kind));
}

} // namespace frontend
