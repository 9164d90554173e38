/*
 * Builds the credits screens from one table and runs them all with the same code. MakeCreditsPage
 * looks a screen name up in the table and creates a page, whose constructor makes the listed
 * buttons and whose Update flips the screen and then tests them. A page keeps a reference to its
 * table entry and reads targets and kinds from it in each frame, so the table must outlive the
 * pages.
 */
#include "frontend/menus/CreditsPages.h"

#include "engine/core/Menu.h"
#include "engine/render/Screen.h"
#include "engine/sound/SoundMgr.h"
#include "engine/ui/MenuBuilder.h"
#include "engine/ui/Object2D.h"
#include "engine/ui/gadget/Button.h"
#include "frontend/menus/MenuSound.h"
#include "game/files/SoundKeys.h"
#include "game/modes/ScreenNames.h"

#include <string_view>

namespace frontend {
namespace {

namespace screen = game::screen;
using Kind = CreditsButtonKind;

// The back button of every page, at the same place on each.
constexpr std::int32_t kCreditsBackX = 277;
constexpr std::int32_t kCreditsBackY = 398;

// Every back button shares the visual's name and pictures; only the gadget name and the target
// differ.
CreditsButtonSpec Back(const char* name, const char* target)
{
    return { name, "BackObj2D", "cpag1b4r.bmp", "cpag1b4d.bmp", kCreditsBackX, kCreditsBackY, Kind::Back, target };
}

// A page with its back button only.
CreditsPageSpec BackOnly(
    const char* page, const char* backdrop, const char* bitmap, const char* backName, const char* target)
{
    return { page, backdrop, bitmap, { Back(backName, target) }, { 0 } };
}

struct Sounds {
    const char* select;
    const char* roll;
};

// Next leaves the switch and takes the final return, which also gives the function a result for a
// value outside the enumeration.
Sounds SoundsOf(Kind kind)
{
    switch (kind) {
    case Kind::Oval:
        return { game::kOvalSelect2, game::kOvalRoll };
    case Kind::Back:
        return { game::kBackSelect, game::kBackRoll };
    case Kind::Next:
        break;
    }
    return { game::kGoSelect, game::kGoRoll };
}

// In its normal state the button draws nothing, so the one painted on the backdrop shows through.
// Index 0 is the rollover picture and index 1 the pressed one.
engine::Button* MakeCreditsButton(const CreditsButtonSpec& spec)
{
    auto* button = engine::WithName(new engine::Button(), spec.name);
    button->SetVisual(engine::MakeVisual(spec.visual, { spec.rollover, spec.pressed }, true,
        { { engine::Button::kNormalAnim, -1, { { "NONE" } } }, { engine::Button::kHighlightAnim, -1, { { "0" } } },
            { engine::Button::kPressedAnim, -1, { { "1" } } } }));
    button->SetPosition(spec.x, spec.y);
    return button;
}

} // namespace

const std::vector<CreditsPageSpec>& CreditsPageSpecs()
{
    // Built at the first call and kept until the program ends, which makes references to its
    // entries lasting. The last list of a page holds indexes into its buttons and must name each
    // one exactly once, since an omitted button would stay null and Update uses them all. On the
    // first page the order 0, 1, 2, 4, 3 builds Back last, which puts it at the front of the
    // chain, while it is still tested fourth.
    static const std::vector<CreditsPageSpec> pages = {
        { screen::kCredits, "CreditsBackdrop", "cpage1.BMP",
            {
                { "TessaronCredits", "TessaronObj2D", "cpag1b1r.bmp", "cpag1b1d.bmp", 189, 95, Kind::Oval,
                    screen::kStudioCredits },
                { "CordavineCredits", "CordavineObj2D", "cpag1b2r.bmp", "cpag1b2d.bmp", 189, 186, Kind::Oval,
                    screen::kPublisherCredits },
                { "DravelsCredits", "DravelsObj2D", "cpag1b3r.bmp", "cpag1b3d.bmp", 189, 280, Kind::Oval,
                    screen::kLicensorCredits },
                Back("BackCredits", screen::kMainMenu),
                // Deeper into the credits, yet it sounds like a back button.
                { "AboutCredits", "AboutObj2D", "cpag1b5r.bmp", "cpag1b5d.bmp", 471, 391, Kind::Back,
                    screen::kAboutCredits },
            },
            { 0, 1, 2, 4, 3 } },
        BackOnly(
            screen::kStudioCredits, "TessaronCreditsBackdrop", "cpage2.BMP", "TessaronCreditsBack", screen::kCredits),
        { screen::kPublisherCredits, "CordavineMainCreditsBackdrop", "cpage3.BMP",
            {
                { "CordavineMainCredits", "CordavineMainDevObj2D", "cpag3b1r.bmp", "cpag3b1d.bmp", 189, 39, Kind::Oval,
                    screen::kExternalDevelopmentCredits },
                { "CordavineCredits", "CordavineObj2D", "cpag3b2r.bmp", "cpag3b2d.bmp", 189, 129, Kind::Oval,
                    screen::kDevelopmentCredits },
                { "CordavineBizCredits", "CordavineBizObj2D", "cpag3b3r.bmp", "cpag3b3d.bmp", 189, 222, Kind::Oval,
                    screen::kBusinessCredits },
                { "CordavineCVICredits", "CordavineCVIObj2D", "cpag3b4r.bmp", "cpag3b4d.bmp", 189, 312, Kind::Oval,
                    screen::kCviCredits },
                Back("CordavineMainCreditsBack", screen::kCredits),
            },
            { 0, 1, 2, 3, 4 } },
        BackOnly(screen::kExternalDevelopmentCredits, "CordavineExtCreditsBackdrop", "cpage4.BMP",
            "CordavineExtCreditsBack", screen::kPublisherCredits),
        BackOnly(screen::kDevelopmentCredits, "CordavineDevCreditsBackdrop", "cpage5.BMP", "BackCredits",
            screen::kPublisherCredits),
        BackOnly(screen::kBusinessCredits, "CordavineBizCreditsBackdrop", "cpage6.BMP", "CordavineBizCreditsBack",
            screen::kPublisherCredits),
        { screen::kCviCredits, "CordavineCVICreditsBackdrop", "cpage7a.BMP",
            {
                Back("CordavineCVICreditsBack", screen::kPublisherCredits),
                { "NextCredits", "NextObj2D", "cpag7b1r.bmp", "cpag7b1d.bmp", 487, 400, Kind::Next,
                    screen::kCviSecondCredits },
            },
            { 0, 1 } },
        BackOnly(screen::kCviSecondCredits, "CordavineCVI2CreditsBackdrop", "cpage7b.BMP", "BackCredits",
            screen::kCviCredits),
        BackOnly(screen::kLicensorCredits, "DravelsCreditsBackdrop", "cpage8.BMP", "BackCredits", screen::kCredits),
        BackOnly(screen::kAboutCredits, "AboutCreditsBackdrop", "cpage9.BMP", "BackCredits", screen::kCredits),
    };
    return pages;
}

// The names are compared by their text, not by address, so any string with the same characters
// finds the page. The name must not be null. Each successful call creates a new page.
CreditsPage* MakeCreditsPage(const char* name)
{
    for (const CreditsPageSpec& spec : CreditsPageSpecs()) {
        if (std::string_view(spec.screen) == name)
            return new CreditsPage(spec);
    }
    return nullptr;
}

CreditsPage::CreditsPage(const CreditsPageSpec& spec)
    : engine::kaMenu(spec.screen)
    , spec_(spec)
    , buttons_(spec.buttons.size(), nullptr)
{
    Backdrops().Append(engine::MakeBackdrop(spec.backdrop, spec.bitmap, false));
    // Each button goes in front of the chain, which therefore runs from the last one built.
    for (const std::size_t field : spec.buildOrder) {
        // Stored under the button's index in the table, not under its place in the build order, so
        // that Update can pair each button with its entry.
        buttons_[field] = MakeCreditsButton(spec.buttons[field]);
        AddGadget(buttons_[field]);
    }
}

// The frame is shown before the buttons are tested, so a click acts after the page has been
// presented once more.
void CreditsPage::Update()
{
    kaMenu::Update();
    engine::TheScreen().Flip();
    for (std::size_t field = 0; field < buttons_.size(); ++field) {
        engine::Button& button = *buttons_[field];
        const CreditsButtonSpec& spec = spec_.buttons[field];
        const Sounds sounds = SoundsOf(spec.kind);
        // An oval button waits for the click timer flag, whereas back and next buttons react to
        // the click itself.
        if (spec.kind == Kind::Oval ? button.Has(engine::Gadget::kClickTimer) : button.IsClicked()) {
            // The sound starts before the button is reset for back and next, and after it for an
            // oval one; either way it plays once.
            if (spec.kind != Kind::Oval)
                PlayMenuSound(sounds.select);
            button.ClearClick();
            button.RollOff();
            if (spec.kind == Kind::Oval)
                PlayMenuSound(sounds.select);
            // The page deactivates itself and therefore passes no screen to the switch. The loop
            // has to end here, so later buttons are neither tested nor heard in this frame.
            Deactivate();
            engine::SwitchToScreen(nullptr, spec.target);
            return;
        }
        // Reached only when this button was not activated, so its select and roll sounds never
        // start in the same frame.
        if (button.Has(engine::Gadget::kRollOnPending))
            PlayMenuSound(sounds.roll);
    }
}

} // namespace frontend
