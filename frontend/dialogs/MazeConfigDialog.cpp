/*
 * Edits one maze configuration in place through the target pointer. Update carries the boxes and
 * spinners into the target, and Render brings the target back to the boxes and draws its texts, so
 * the two sides agree again after each drawing. There is no cancel: however the dialog is left,
 * the changes made so far stay. The check boxes are compared with the target to detect a change,
 * which is why they must be synchronised before the first Update.
 */
#include "frontend/dialogs/MazeConfigDialog.h"

#include "engine/input/InputGlobals.h"
#include "engine/input/Mouse.h"
#include "engine/render/Font.h"
#include "engine/render/kaListFontSL.h"
#include "engine/sound/SoundMgr.h"
#include "engine/ui/MenuBuilder.h"
#include "engine/ui/Object2D.h"
#include "engine/ui/gadget/Button.h"
#include "engine/ui/gadget/CheckBox.h"
#include "engine/ui/gadget/Cursor.h"
#include "engine/ui/gadget/GadgetInput.h"
#include "engine/ui/kaMenu.h"
#include "frontend/menus/MenuSound.h"
#include "frontend/menus/SetupGadgets.h"
#include "game/files/MazeConfig.h"
#include "game/files/SoundKeys.h"
#include "platform/input/ScanCode.h"

#include <cstdio>

namespace frontend {
namespace {

// Where the texts stand, from the dialog's corner.
constexpr std::int32_t kNameX = 219;
constexpr std::int32_t kNameY = 17;
// The share and the time stand in one column, each in the row of its own spinners.
constexpr std::int32_t kValueX = 380;
constexpr std::int32_t kShareY = 78;
constexpr std::int32_t kTimeY = 105;

// The spinners' steps and bounds: the share keeps to 5-95 % and the time to 15-585 s.
constexpr std::uint32_t kShareStep = 5;
constexpr std::uint32_t kShareLowest = 5;
constexpr std::uint32_t kShareHighest = 95;
constexpr std::uint32_t kTimeStep = 15;
constexpr std::uint32_t kTimeLowest = 15;
constexpr std::uint32_t kTimeHighest = 585;

engine::Button* MakeSpinner(const char* name, const char* visual, const char* file, std::int32_t x, std::int32_t y)
{
    // The arrow has a picture for the pressed state alone; at rest and highlighted it shows none.
    auto* button = engine::WithName(new engine::Button(), name);
    button->SetVisual(engine::MakeVisual(visual, { file }, false,
        { { engine::Button::kNormalAnim, -1, { { "NONE" } } }, { engine::Button::kHighlightAnim, -1, { { "NONE" } } },
            { engine::Button::kPressedAnim, -1, { { "0" } } } }));
    button->SetPosition(x, y);
    return button;
}

// A check box whose picture shows while it is unchecked (`whenChecked` false) or checked.
engine::CheckBox* MakeBox(
    const char* name, const char* visual, const char* file, std::int32_t x, std::int32_t y, bool whenChecked)
{
    // The hover animations below reuse these two frames, so passing the mouse over a box does not
    // change its picture.
    const char* unchecked = whenChecked ? "NONE" : "0";
    const char* checked = whenChecked ? "0" : "NONE";
    auto* box = engine::WithName(new engine::CheckBox(), name);
    box->SetVisual(engine::MakeVisual(visual, { file }, true,
        { { engine::CheckBox::kUncheckedAnim, -1, { { unchecked } } },
            { engine::CheckBox::kCheckedAnim, -1, { { checked } } },
            { engine::CheckBox::kUncheckedHoverAnim, -1, { { unchecked } } },
            { engine::CheckBox::kCheckedHoverAnim, -1, { { checked } } },
            { engine::CheckBox::kClickAnim, -1, { { "NONE" } } } }));
    box->SetPosition(x, y);
    return box;
}

void SetChecked(engine::CheckBox& box, bool checked)
{
    if (checked)
        box.Check();
    else
        box.Uncheck();
}

} // namespace

MazeConfigDialog::MazeConfigDialog(engine::kaMenu* owner)
    : engine::kaDialogBox(owner)
{
    SetVisual(engine::MakeBackdrop("Backdrop", "MazeConf.BMP", false));
    // May be null if the list has no such font; Activate and SyncFromConfig test for that.
    font_ = engine::FontList().Find(kLabelFontName);

    go_ = engine::WithName(new engine::Button(), "GoButton");
    go_->SetVisual(engine::MakeVisual("", { "goroll.bmp", "godown.bmp" }, true,
        { { engine::Button::kNormalAnim, -1, { { "NONE" } } }, { engine::Button::kHighlightAnim, 1, { { "0" } } },
            { engine::Button::kPressedAnim, 1, { { "1" } } } }));
    go_->SetPosition(470, 46);
    timeDown_ = MakeSpinner("TimeDecrementButton", "LeftTimeArrow", "ps16b030.bmp", 364, 99);
    timeUp_ = MakeSpinner("TimeIncrementButton", "RightTimeArrow", "ps16b040.bmp", 425, 99);
    landUp_ = MakeSpinner("LandIncrementButton", "RightLandArrow", "ps16b020.bmp", 425, 72);
    landDown_ = MakeSpinner("LandDecrementButton", "LeftLandArrow", "ps16b010.bmp", 364, 72);
    // The shots_ indices must match those of the target's shotFlags, since UpdateShots and
    // SyncFromConfig pair them by number.
    shots_[kWide] = MakeBox("WideShotCheckBox", "WideShotCheckBoxObj2D", "ps12b010.bmp", 218, 44, false);
    shots_[kMedium] = MakeBox("MediumShotCheckBox", "MediumShotCheckBoxObj2D", "ps12b020.bmp", 150, 44, false);
    shots_[kClose] = MakeBox("CloseShotCheckBox", "CloseShotCheckBoxObj2D", "ps12b030.bmp", 80, 44, false);
    timed_ = MakeBox("TimedGameCheckBox", "TimedGameCheckBoxObj2D", "ps14b000.bmp", 298, 101, true);
    land_ = MakeBox("LandGameCheckBox", "LandGameCheckBoxObj2D", "ps15b000.bmp", 298, 72, true);
    tag_ = MakeBox("TagGameCheckBox", "TagGameCheckBoxObj2D", "ps17b000.bmp", 298, 44, true);
    // Go is registered as the close button and is therefore left out of the list below.
    SetCloseButton(go_);
    for (engine::Gadget* gadget : std::initializer_list<engine::Gadget*> { timeDown_, timeUp_, landUp_, landDown_,
             shots_[kWide], shots_[kMedium], shots_[kClose], timed_, land_, tag_ })
        AddGadget(gadget);
}

void MazeConfigDialog::Open()
{
    // Brings the boxes to the target's state before the first Update, which would otherwise take
    // boxes left from an earlier maze for the player's changes and write them into this one.
    SyncFromConfig();
    kaDialogBox::Open();
}

void MazeConfigDialog::Activate()
{
    kaDialogBox::Activate();
    // The font is shared: it is loaded once, by whoever needs it first.
    if (font_ && !font_->surface)
        font_->Activate();
}

bool MazeConfigDialog::LeaveAsked() const
{
    namespace dik = platform::dik;
    // Escape and Return mean the same here, as there is nothing to discard.
    if (engine::gadgetinput::KeyPressed(dik::kEscape) || engine::gadgetinput::KeyPressed(dik::kReturn))
        return true;
    // Mouse button 0 counts when pressed outside the dialog's rectangle; a press inside is left to
    // the gadgets.
    return engine::TheMouse && engine::TheMouse->WasPressed(0)
        && !GetRect().ContainsPoint(engine::MousePoint.x, engine::MousePoint.y);
}

void MazeConfigDialog::Update()
{
    // Remembered before anything can close the dialog, so that the closing sound plays once, in
    // the frame of the change, whether a key, an outside click or Go caused it.
    const bool wasOpen = !IsClosed();
    // Every change is already in the target: leaving by a key or a click beside the dialog is
    // leaving by Go.
    if (wasOpen && LeaveAsked())
        Close();
    kaDialogBox::Update();
    // A click on Go closes the dialog in the same frame.
    if (wasOpen && IsClosed())
        PlayMenuSound(game::kGoSelect);
    else if (go_->Has(engine::Gadget::kRollOnPending))
        PlayMenuSound(game::kGoRoll);
    // Past this point the target is used unchecked by the three update methods.
    if (IsClosed() || target == nullptr)
        return;
    UpdateGameKind();
    UpdateSpinners();
    UpdateShots();
}

void MazeConfigDialog::UpdateGameKind()
{
    // The flags still describe the state before this frame's click, so they tell which box is new.
    const std::uint32_t old = target->goalFlags;
    const bool wasLand = (old & kLand) != 0;
    const bool wasTimed = (old & kTimed) != 0;
    const bool wasTag = (old & kTag) != 0;
    if (land_->IsChecked() != wasLand || timed_->IsChecked() != wasTimed || tag_->IsChecked() != wasTag)
        PlayMenuSound(game::kRadioSelect);
    // Land and tag exclude each other: the one that was already on gives way to the new one.
    if (land_->IsChecked() && tag_->IsChecked()) {
        if (!wasTag)
            land_->Uncheck();
        else
            tag_->Uncheck();
    }
    const bool land = land_->IsChecked();
    const bool timed = timed_->IsChecked();
    const bool tag = tag_->IsChecked();
    // Example: with land and time on, a click on tag first drops land, and the tag branch then
    // stores kTagGame. A click on land after that drops tag, and as the time box is still checked,
    // kTimedAndLand is stored.
    if (land && timed) {
        target->goalFlags = kTimedAndLand;
        tag_->Uncheck();
    } else if (land) {
        target->goalFlags = kLand;
    } else if (tag) {
        // A tag game is always timed.
        target->goalFlags = kTagGame;
        // Unchecking the time box during a tag game therefore has no lasting effect: it is checked
        // again here.
        timed_->Check();
    } else if (timed) {
        target->goalFlags = kTimed;
    }
    // With no box checked the kind stays, and the next drawing checks its boxes again.
}

void MazeConfigDialog::UpdateSpinners()
{
    // At most one spinner is handled in a call; if several were clicked, the first in this order
    // wins.
    engine::Button* const order[] = { landDown_, landUp_, timeUp_, timeDown_ };
    for (engine::Button* spinner : order) {
        if (!spinner->Has(engine::Gadget::kClickTimer))
            continue;
        spinner->ClearClick();
        std::uint32_t& share = target->share;
        std::uint32_t& time = target->timeLimit;
        if (spinner == landDown_) {
            PlayMenuSound(game::kDecrement);
            // The bound is tested before subtracting, because the unsigned share would wrap below
            // zero. A share of 10 becomes 5, and 5 stays 5.
            share = share < kShareLowest + kShareStep ? kShareLowest : share - kShareStep;
        } else if (spinner == landUp_) {
            PlayMenuSound(game::kIncrement);
            share = share > kShareHighest - 1 ? kShareHighest : share + kShareStep;
        } else if (spinner == timeUp_) {
            PlayMenuSound(game::kIncrement);
            // From 570 the time goes to 585 and stays there.
            time = time > kTimeHighest - kTimeStep ? kTimeHighest : time + kTimeStep;
        } else {
            PlayMenuSound(game::kDecrement);
            // Tested first for the same reason as the share: 30 becomes 15, and anything below 30
            // also ends at 15.
            time = time < kTimeLowest + kTimeStep ? kTimeLowest : time - kTimeStep;
        }
        return;
    }
}

void MazeConfigDialog::UpdateShots()
{
    for (std::size_t shot = 0; shot < kShotCount; ++shot) {
        std::uint8_t& flag = target->shotFlags[shot];
        // The flag and the sound change only where box and target differ, so a box left alone
        // stays silent.
        if (shots_[shot]->IsChecked() && flag == 0) {
            flag = 1;
            PlayMenuSound(game::kCamOn);
        } else if (!shots_[shot]->IsChecked() && flag == 1) {
            flag = 0;
            PlayMenuSound(game::kCamOff);
        }
    }
}

void MazeConfigDialog::Render()
{
    if (IsClosed())
        return;
    // The owning menu is drawn first because the dialog stands on top of it.
    if (Owner())
        Owner()->Render();
    GadgetMgr::Render();
    if (overlay)
        overlay();
    // Go is drawn again after the overlay, so that the overlay cannot cover it.
    go_->Render();
    // The texts go over the finished dialog. Boxes corrected here were already drawn above, so
    // their new state shows from the next drawing.
    SyncFromConfig();
    DrawPointerAbove();
}

void MazeConfigDialog::SyncFromConfig()
{
    // Without a font the boxes are left alone as well, not just the texts.
    if (target == nullptr || font_ == nullptr)
        return;
    const engine::InclusiveRect corner = GetRect();
    const auto draw = [&](std::int32_t x, std::int32_t y, std::string_view text) {
        font_->DrawString(corner.left + x, corner.top + y, text, 0, nullptr);
    };
    const std::uint32_t goal = target->goalFlags;
    draw(kNameX, kNameY, target->GetName());
    // Land shows for a land game and for the combined kind; the time test below works the same
    // way.
    if (goal & (kLand | kBothKinds)) {
        land_->Check();
        char share[16];
        std::snprintf(share, sizeof share, "%u%%", target->share);
        draw(kValueX, kShareY, share);
    } else {
        land_->Uncheck();
    }
    if (goal & (kTimed | kBothKinds)) {
        timed_->Check();
        draw(kValueX, kTimeY, FormatTime(target->timeLimit));
    } else {
        timed_->Uncheck();
    }
    // Tag comes last because it overrides the boxes set above: land off, time on.
    if (goal & kTag) {
        land_->Uncheck();
        timed_->Check();
        tag_->Check();
        draw(kValueX, kTimeY, FormatTime(target->timeLimit));
    } else {
        tag_->Uncheck();
    }
    for (std::size_t shot = 0; shot < kShotCount; ++shot)
        SetChecked(*shots_[shot], target->shotFlags[shot] != 0);
}

const std::string& MazeConfigDialog::FormatTime(std::uint32_t seconds)
{
    char text[20];
    // Minutes and two-digit seconds: 585 gives 9:45 and 15 gives 0:15.
    std::snprintf(text, sizeof text, "%1u:%02u", seconds / 60, seconds % 60);
    // The text is kept in a member so that the returned reference outlives the call; the next call
    // overwrites it, so use it at once.
    timeText_ = text;
    return timeText_;
}

} // namespace frontend
