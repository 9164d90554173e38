/*
 * Puts one of several kinds of gadget on a menu and reports through a log callback what happens to
 * them. The first activation reads the data file, adds the code-built gadgets and registers
 * watches, which are small functions that turn a piece of state into text. Each update then runs
 * either the menu or the open message dialog, feeds digit keys to the code checker, logs the
 * watches whose text changed and flips the screen. Activation has to come before the first update,
 * because updating uses gadget pointers that only the build step sets.
 */
#include "engine/tests/app/GadgetScreen.h"

#include "engine/app/Application.h"
#include "engine/core/ProgramGlobals.h"
#include "engine/input/CodeEntry.h"
#include "engine/input/InputGlobals.h"
#include "engine/input/Keyboard.h"
#include "engine/input/Mouse.h"
#include "engine/render/Screen.h"
#include "engine/tests/TrackSliders.h"
#include "engine/ui/Anim2D.h"
#include "engine/ui/Font.h"
#include "engine/ui/MenuBuilder.h"
#include "engine/ui/Object2D.h"
#include "engine/ui/Sprite2D.h"
#include "engine/ui/gadget/Button.h"
#include "engine/ui/gadget/CheckBox.h"
#include "engine/ui/gadget/Cursor.h"
#include "engine/ui/gadget/EditField.h"
#include "engine/ui/gadget/ListBox.h"
#include "engine/ui/gadget/RadioBox.h"
#include "engine/ui/gadget/ScrollbarV.h"
#include "engine/ui/gadget/TextBox.h"
#include "engine/ui/gadget/kaMessageDialog.h"
#include "engine/ui/kaListFontSL.h"
#include "engine/ui/kaMenu.h"
#include "platform/input/ScanCode.h"

#include <cstdio>
#include <memory>
#include <utility>
#include <vector>

namespace engine {
namespace {

constexpr const char* kDataFile = "Menutest.txt";
constexpr const char* kTitleFont = "HUDFONT";
constexpr const char* kFieldFont = "BWFONT";
constexpr const char* kListFont = "LISTFONT";

constexpr std::int32_t kRadioX = 40;
constexpr std::int32_t kRadioY = 150;
constexpr std::int32_t kRadioStep = 30;
constexpr InclusiveRect kEditRect { 42, 253, 218, 263 };
constexpr std::uint32_t kEditMaxLength = 20;
constexpr std::int32_t kSliderHX = 40;
constexpr std::int32_t kSliderHY = 300;
constexpr std::int32_t kSliderVX = 300;
constexpr std::int32_t kSliderVY = 60;
constexpr InclusiveRect kListRect { 360, 60, 520, 190 };
constexpr std::uint32_t kListItems = 25;
constexpr std::uint32_t kListRowHeight = 12;
constexpr std::int32_t kDialogX = 140;
constexpr std::int32_t kDialogY = 130;
constexpr const char* kDialogTitle = "MESSAGE";
// Covers three wrapping cases at once: a double space in the middle of a sentence, an explicit
// line feed, and a run of 52 letters with no space to break at.
constexpr const char* kDialogText = "This is a long message that the dialog wraps into  lines of its own width,\n"
                                    "with a line feed before this line and a word much longer than any line can "
                                    "hold: ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOPQRSTUVWXYZ.";

constexpr const char* kCheckBoxPictures[7]
    = { "chkbox0.bmp", "chkbox1.bmp", "chkbox2.bmp", "chkbox3.bmp", "chkbox4.bmp", "chkbox5.bmp", "chkbox6.bmp" };

// The list's scrollbar and both sliders get their thumb from here, so all three carry the name
// Slider::kThumbName.
Button* MakeThumb(const char* picture)
{
    return MakeButton(Slider::kThumbName, ButtonPictures::Same(picture));
}

// Logs a line whenever what it watches changes.
struct Watch {
    std::string label;
    std::function<std::string()> read;
    // Text from the previous reading. It starts empty and is filled on activation, before the
    // first comparison.
    std::string last;
};

class GadgetScreen : public kaMenu {
public:
    explicit GadgetScreen(std::function<void(const std::string&)> log)
        : kaMenu(kGadgetScreenName)
        , log_(std::move(log))
    {
    }
    // The mouse holds a plain pointer to a cursor this screen owns, so it is cleared before
    // cursor_ is destroyed. A cursor that someone else has installed since is left alone.
    ~GadgetScreen() override
    {
        if (TheMouse && TheMouse->CurrentCursor == cursor_.get())
            TheMouse->CurrentCursor = nullptr;
    }

    // Gadgets are built only the first time, so a screen that is activated again keeps its gadgets
    // and their state.
    void Activate() override
    {
        if (!built_)
            Build();
        if (TheMouse)
            TheMouse->CurrentCursor = cursor_.get();
        kaMenu::Activate();
        // Taking the readings after the base class has activated makes the current state the
        // baseline, so only later changes are logged.
        for (Watch& watch : watches_)
            watch.last = watch.read();
    }
    void Deactivate() override
    {
        kaMenu::Deactivate();
        // The cursor does not exist until the first activation, hence the check.
        if (cursor_)
            cursor_->Deactivate();
    }

    // An open dialog is modal: the menu's gadgets are neither updated nor acted on until it is
    // done. Codes and watches still run in both cases, and LogChanges comes after them so that it
    // sees this frame's state.
    void Update() override
    {
        if (dialog_) {
            dialog_->Update();
            dialog_->Render();
            if (dialog_->IsDone())
                CloseDialog();
        } else {
            kaMenu::Update();
            ActOnGadgets();
        }
        FeedCodes();
        LogChanges();
        if (TheKeyboard && TheKeyboard->WasPressed(Application::kScreenShotKey))
            log_("shot mouse=" + std::to_string(MousePoint.x) + "," + std::to_string(MousePoint.y));
        TheScreen().Flip();
    }

private:
    void Build()
    {
        built_ = true;
        // The data file's gadgets must exist before the FindGadget calls below look them up by
        // name.
        ReadData();
        Font* titleFont = FontList().Find(kTitleFont);
        Font* fieldFont = FontList().Find(kFieldFont);
        Font* listFont = FontList().Find(kListFont);

        cursor_ = std::make_unique<Cursor>(0, 0);
        // Only the first picture is named "0" and the other six are named "1". The "CURSOR over"
        // watch depends on these names to tell the two states apart.
        cursor_->SetVisual(MakeVisual(
            { { "0", "cursor01.bmp" }, { "1", "cursor02.bmp" }, { "1", "cursor03.bmp" }, { "1", "cursor04.bmp" },
                { "1", "cursor05.bmp" }, { "1", "cursor06.bmp" }, { "1", "cursor07.bmp" } },
            0, 0, 2));

        // Stays null when the data file has no such button or could not be read; ActOnGadgets
        // checks for that.
        push_ = FindGadget<Button>(*this, "PUSH");
        if (auto* dimmed = FindGadget<Button>(*this, "DIMMED"))
            dimmed->Disable();
        if (auto* title = FindGadget<TextBox>(*this, "TITLE")) {
            title->SetFont(titleFont);
            title->SetText("GADGETS");
        }

        // Code-built gadgets go in front of the chain: the list last, so that the edit field
        // heads it.
        auto* list = WithName(new ListBox(), "LIST");
        list->rowHeight = kListRowHeight;
        list->SetRect(kListRect);
        for (std::uint32_t i = 1; i <= kListItems; ++i) {
            auto* item = WithName(new TextBox(), "ITEM");
            item->SetFont(listFont);
            char text[16];
            // Two digits give labels from "ITEM 01" to "ITEM 25", seven characters plus the
            // terminator, which fits the buffer.
            std::snprintf(text, sizeof text, "ITEM %02u", i);
            item->SetText(text);
            list->AddGadget(item);
        }
        auto* marker = new Sprite2D();
        marker->raster.SetFileName("listmark.bmp");
        marker->raster.flags = Raster::kTransparent;
        list->SetMarker(marker);
        auto* bar = WithName(new ScrollbarV(), "SCROLL");
        bar->SetVisual(MakeVisual({ { "0", "scrlbar3.bmp" } }, 0, 0));
        bar->AddGadget(MakeThumb("sldrbar1.bmp"));
        bar->AddGadget(MakeButton(ScrollbarV::kUpArrowName, ButtonPictures::Same("uparrow1.bmp")));
        bar->AddGadget(MakeButton(ScrollbarV::kDownArrowName, ButtonPictures::Same("dnarrow1.bmp")));
        list->AttachScrollbar(bar);
        // Done once the row height, rectangle, items, marker and scrollbar are all set. The
        // rectangle is 131 pixels high, so at 12 per row about ten of the 25 items fit and the
        // rest need scrolling.
        list->Layout();
        AddGadget(list);
        list_ = list;

        auto* radio = WithName(new RadioBox(), "RADIO");
        for (int i = 0; i < 3; ++i) {
            const std::string name = "OPT" + std::to_string(i + 1);
            // The three options stand at y 150, 180 and 210 and are named OPT1 to OPT3.
            radio->AddGadget(MakeCheckBox(name.c_str(), kCheckBoxPictures, kRadioX, kRadioY + i * kRadioStep));
        }
        radio->SetSelection(0);
        AddGadget(radio);
        radio_ = radio;

        auto* vertical = WithName(new test::TrackSliderV(), "VSLIDER");
        vertical->SetVisual(MakeVisual({ { "0", "scrlbar5.bmp" } }, kSliderVX, kSliderVY));
        vertical->AddGadget(MakeThumb("sldrbar1.bmp"));
        vertical->maximum = 10;
        AddGadget(vertical);
        vertical_ = vertical;

        auto* horizontal = WithName(new test::TrackSliderH(), "HSLIDER");
        horizontal->SetVisual(MakeVisual({ { "0", "volsl001.BMP" } }, kSliderHX, kSliderHY));
        horizontal->AddGadget(MakeThumb("pq54b001.bmp"));
        horizontal->maximum = 100;
        AddGadget(horizontal);
        horizontal_ = horizontal;

        auto* edit = WithName(new EditField(), "EDIT");
        // The picture starts slightly outside the text rectangle, at 40,250 against 42,253, which
        // leaves a margin around the text.
        edit->SetVisual(MakeVisual({ { "0", "textbox1.bmp" } }, kEditRect.left - 2, kEditRect.top - 3));
        edit->SetRect(kEditRect);
        edit->SetFont(fieldFont);
        edit->SetMaxLength(kEditMaxLength);
        AddGadget(edit);
        edit_ = edit;

        dialogFonts_ = { fieldFont, titleFont };
        // Must come last, since it walks the finished gadget chain and uses the pointers stored
        // above. A gadget added later would get no focus watch.
        Watches();
    }

    void ReadData()
    {
        // A failed read is only logged. The code-built gadgets are still created, and the lookups
        // in Build accept missing names.
        if (!ReadMenuFile(*this, DataFolder.c_str(), kDataFile))
            log_(std::string("cannot read ") + kDataFile);
    }

    // The watches capture raw gadget pointers, so those gadgets must live as long as watches_ is
    // read.
    void Watches()
    {
        for (Gadget* g = Gadgets(); g; g = g->Next()) {
            // The list and the radio box are containers. The radio box's options are watched one
            // by one in the next loop, and the list through its selection and scroll position.
            if (g == list_ || g == radio_)
                continue;
            WatchFocus(g);
        }
        for (Gadget* g = radio_->Head(); g; g = g->Next()) {
            WatchFocus(g);
            // The cast holds because Build puts nothing but check boxes into the radio box.
            auto* box = static_cast<CheckBox*>(g);
            Add(std::string(g->GetName()) + " checked", [box] { return box->IsChecked() ? "on" : "off"; });
        }
        Add("RADIO selected", [this] { return std::to_string(radio_->GetSelectedIndex()); });
        Add("EDIT editing", [this] { return edit_->IsEditing() ? "on" : "off"; });
        // The typed text, without the blinking cursor character while editing.
        Add("EDIT text", [this] {
            std::string text = edit_->Text();
            // The last character is dropped while editing, so blinking does not count as a change.
            // The empty check is needed because pop_back on an empty string is undefined.
            if (edit_->IsEditing() && !text.empty())
                text.pop_back();
            return "\"" + text + "\"";
        });
        Add("HSLIDER value", [this] { return std::to_string(horizontal_->value); });
        Add("VSLIDER value", [this] { return std::to_string(vertical_->value); });
        Add("LIST selected", [this] { return std::to_string(list_->GetSelectedIndex()); });
        Add("LIST first", [this] { return std::to_string(list_->FirstVisible()); });
        Add("SCROLL value", [this] { return std::to_string(list_->Scrollbar()->value); });
        Add("CURSOR over", [this] { return cursor_->Visual()->CurrentAnim()->GetName() == "1" ? "on" : "off"; });
    }

    void Add(std::string label, std::function<std::string()> read)
    {
        watches_.push_back({ std::move(label), std::move(read), {} });
    }

    void WatchFocus(Gadget* g)
    {
        Add(std::string(g->GetName()) + " focus", [g] { return g->IsHovered() ? "on" : "off"; });
    }

    void ActOnGadgets()
    {
        if (push_ == nullptr)
            return;
        if (push_->IsClicked())
            log_("PUSH clicked");
        // A single click is only logged; it takes the double-click flag to open the dialog.
        if (push_->Has(Gadget::kDoubleClick)) {
            log_("PUSH double");
            OpenDialog();
        }
    }

    void OpenDialog()
    {
        auto dialog = std::make_unique<kaMessageDialog>(this);
        dialog->messageFont = dialogFonts_.first;
        dialog->titleFont = dialogFonts_.second;
        dialog->SetBackdrop(MakeVisual({ { "0", "msgbox.bmp" } }, 0, 0));
        dialog->SetOkButton(MakeButton("OK", { "gobutn0.bmp", "gobutn1.bmp", "gobutn2.bmp", "gobutn0.bmp" }));
        dialog->SetTitle(kDialogTitle);
        dialog->SetText(kDialogText);
        // Activation comes before the line count and the loop below, which read the dialog's
        // wrapped lines from its gadget chain.
        dialog->Activate();
        dialog->MoveTo(kDialogX, kDialogY);
        drawCursor = false;
        // From the next update on, a non-null dialog_ sends control to the dialog instead of the
        // menu.
        dialog_ = std::move(dialog);
        log_("DIALOG open lines=" + std::to_string(dialog_->Count()));
        for (Gadget* line = dialog_->Head(); line; line = line->Next())
            log_("DIALOG line \"" + static_cast<TextBox*>(line)->GetText() + "\"");
    }

    void CloseDialog()
    {
        dialog_->Deactivate();
        dialog_.reset();
        drawCursor = true;
        // The menu was not updated while the dialog was open, so the button may still hold the
        // click and hover state that opened it. Both are dropped before the menu runs again. push_
        // cannot be null here, as only ActOnGadgets opens the dialog, after its own check.
        push_->ClearClick();
        push_->RollOff();
        log_("DIALOG closed");
    }

    void FeedCodes()
    {
        // Digits typed into the edit field are text and must not count towards a code.
        if (!TheKeyboard || edit_->IsEditing())
            return;
        for (std::uint32_t key = platform::dik::kDigit1; key <= platform::dik::kDigit0; ++key) {
            // Relies on the scan codes for 1 to 9 and then 0 being consecutive. Key 1 gives (0 +
            // 1) % 10 = 1, and key 0, nine places further on, gives 10 % 10 = 0.
            if (TheKeyboard->WasPressed(key))
                codes_.AddDigit((key - platform::dik::kDigit1 + 1) % 10);
        }
        // The trigger code is only checked once armed, and never in the frame that arms. Clearing
        // the digits on arming keeps those of the arm code from counting towards the trigger code.
        if (codes_.IsArmed()) {
            if (codes_.CheckTriggerCode()) {
                log_("CODE triggered");
                codes_.Reset();
            }
        } else if (codes_.CheckArmCode()) {
            log_("CODE armed");
            codes_.ClearDigits();
        }
    }

    void LogChanges()
    {
        for (Watch& watch : watches_) {
            // Compares one reading per frame, so a value that changes and returns between two
            // readings is not logged. A slider going from 0 to 5 gives "HSLIDER value 5".
            const std::string now = watch.read();
            if (now != watch.last)
                log_(watch.label + " " + now);
            watch.last = now;
        }
    }

    std::function<void(const std::string&)> log_;
    bool built_ = false;
    std::unique_ptr<Cursor> cursor_;
    std::unique_ptr<kaMessageDialog> dialog_;
    // The first font is for the dialog's message, the second for its title.
    std::pair<Font*, Font*> dialogFonts_ {};
    Button* push_ = nullptr;
    EditField* edit_ = nullptr;
    RadioBox* radio_ = nullptr;
    Slider* horizontal_ = nullptr;
    Slider* vertical_ = nullptr;
    ListBox* list_ = nullptr;
    CodeEntry codes_;
    std::vector<Watch> watches_;
};

} // namespace

// Returns a newly allocated screen that nothing here deletes. The callback is copied into the
// screen, but anything it refers to must outlive the screen.
Menu* MakeGadgetScreen(const std::function<void(const std::string&)>& log)
{
    return new GadgetScreen(log);
}

} // namespace engine
