/*
 * Steps gadgets through their states and compares the animation their picture shows, which is how
 * a state becomes visible. The rig supplies pictures and advances frames, and the pointer is the
 * shared MousePoint, set before the updates that read it. Buttons and check boxes are driven by
 * direct calls or by Update; a radio group notices changes to its boxes in its own Update. The
 * text box is tested for the rectangle it derives from font cells.
 */
#include "engine/render/Font.h"
#include "engine/testing/GadgetTestSupport.h"
#include "engine/ui/gadget/Button.h"
#include "engine/ui/gadget/CheckBox.h"
#include "engine/ui/gadget/RadioBox.h"
#include "engine/ui/gadget/TextBox.h"

#include <gtest/gtest.h>
#include <string>

namespace engine {
namespace {

using test::AnimOf;
using test::GadgetRig;

TEST(Button, EachTransitionShowsItsPicture)
{
    GadgetRig g;
    Button button;
    button.SetVisual(g.Visual(20, 10, 0, 0));
    // Puts the pointer inside the 20 by 10 picture at the origin.
    MousePoint = { 5, 5 };
    struct Step {
        void (Button::*operation)();
        const char* anim;
    };
    // The steps build on one another: each starts in the state the one before it left, so their
    // order matters.
    const Step steps[] = {
        { &Button::RollOn, "1" },
        { &Button::Click, "2" },
        { &Button::ClearClick, "0" },
        { &Button::Disable, "4" },
        { &Button::RollOn, "4" }, // a disabled button ignores the pointer
        { &Button::Click, "4" },
        { &Button::Enable, "0" }, // "0" even with the pointer over it, until the next roll-on
        { &Button::RollOn, "1" },
        { &Button::RollOff, "0" },
    };
    for (const Step& step : steps) {
        (button.*step.operation)();
        EXPECT_STREQ(AnimOf(button.Visual()), step.anim);
    }
    EXPECT_FALSE(button.IsClicked());
}

TEST(CheckBox, PictureFollowsValueAndState)
{
    GadgetRig g;
    CheckBox box;
    box.SetVisual(g.Visual(20, 10, 0, 0));
    struct Step {
        void (CheckBox::*operation)();
        const char* anim;
        bool checked;
    };
    // Unchecked boxes show 0, hovered 2, disabled 5; checked ones show 1, 3 and 6. Unchecking
    // keeps the hover, hence 2 after 3, and a disabled box still changes its value by call, hence
    // 6 after 5.
    const Step steps[] = {
        { &CheckBox::Check, "1", true }, { &CheckBox::Hover, "3", true }, { &CheckBox::Uncheck, "2", false },
        { &CheckBox::RollOff, "0", false }, { &CheckBox::Disable, "5", false }, { &CheckBox::Check, "6", true },
        { &CheckBox::Hover, "6", true }, // disabled: no hover
        { &CheckBox::Enable, "1", true }, { &CheckBox::Click, "1", true }, // not hovered: no click
    };
    for (const Step& step : steps) {
        (box.*step.operation)();
        EXPECT_STREQ(AnimOf(box.Visual()), step.anim);
        EXPECT_EQ(box.IsChecked(), step.checked);
    }
}

TEST(CheckBox, ClickPlaysItsAnimationThenToggles)
{
    GadgetRig g;
    CheckBox box;
    box.SetVisual(g.Visual(20, 10, 0, 0));
    box.Check();
    MousePoint = { 5, 5 };
    // It takes two updates before the hover picture shows: the first notices the pointer, the
    // second finds the box hovered.
    box.Update(); // roll-on
    box.Update(); // hovered
    EXPECT_STREQ(AnimOf(box.Visual()), "3");
    g.Frame({}, true);
    box.Update();
    EXPECT_STREQ(AnimOf(box.Visual()), "4");
    int frames = 0;
    // The limit of 20 frames turns an animation that doesn't end into a failed check instead of a
    // hang.
    while (box.IsClicked() && frames < 20) {
        g.Frame();
        box.Update();
        ++frames;
        // The update that ends the click also toggles the value, so the old value is expected only
        // while the click still runs.
        if (box.IsClicked()) {
            EXPECT_TRUE(box.IsChecked()) << "no toggle before the animation has run";
        }
    }
    EXPECT_GT(frames, 1);
    EXPECT_FALSE(box.IsChecked());
    EXPECT_STREQ(AnimOf(box.Visual()), "2"); // unchecked and still hovered
    EXPECT_FALSE(box.Has(Gadget::kDoubleClick | Gadget::kClickTimer));
}

TEST(RadioBox, SelectionFollowsClicksAndStaysRequired)
{
    GadgetRig g;
    RadioBox radio;
    CheckBox* boxes[3];
    for (int i = 0; i < 3; ++i) {
        boxes[i] = new CheckBox();
        boxes[i]->SetVisual(g.Visual(20, 10, 0, 20 * i));
        // AddGadget returns the number of members after the call: 1, 2, 3. A refused gadget leaves
        // it at 3.
        EXPECT_EQ(radio.AddGadget(boxes[i]), static_cast<std::uint32_t>(i + 1));
    }
    auto* stranger = new Button();
    EXPECT_EQ(radio.AddGadget(stranger), 3u) << "only check boxes join";
    delete stranger;

    radio.Update(); // no selection yet: the first box is checked
    EXPECT_EQ(radio.GetSelected(), boxes[0]);
    EXPECT_TRUE(boxes[0]->IsChecked());

    // The user checks the third box: it becomes the selection and the first is unchecked.
    boxes[2]->Check();
    // The group finds a checked box other than its selection and moves the selection there, which
    // keeps a single box checked.
    radio.Update();
    EXPECT_EQ(radio.GetSelectedIndex(), 2u);
    EXPECT_FALSE(boxes[0]->IsChecked());

    // The user unchecks the selection: the group checks it again in the same update.
    boxes[2]->Uncheck();
    radio.Update();
    EXPECT_TRUE(boxes[2]->IsChecked());
    EXPECT_EQ(radio.GetSelectedIndex(), 2u);

    radio.SetSelection(1);
    EXPECT_EQ(radio.GetSelected(), boxes[1]);
    EXPECT_FALSE(boxes[2]->IsChecked());
    radio.SetSelection(7); // past the end: nothing changes
    EXPECT_EQ(radio.GetSelectedIndex(), 1u);
    // Checked without another Update, because a group without a selection checks its first box
    // when updated.
    radio.ClearSelection();
    EXPECT_FALSE(radio.AnyChecked());
    EXPECT_EQ(radio.GetSelected(), nullptr);
}

TEST(RadioBox, EmptyGroupHasNoSelection)
{
    RadioBox radio;
    radio.SetSelection(0);
    radio.Update();
    EXPECT_EQ(radio.GetSelected(), nullptr);
    // Index 0 is also the first box's index, so GetSelected has to be asked whether there is a
    // selection at all.
    EXPECT_EQ(radio.GetSelectedIndex(), 0u);
}

TEST(TextBox, TextSizesTheHoverRectangleInFontCells)
{
    Font font(7, 9);
    TextBox box;
    box.SetPosition(10, 20);
    EXPECT_EQ(box.SetText("ignored").right, 10) << "without a font nothing changes";
    EXPECT_EQ(box.GetText(), "");
    box.SetFont(&font);
    struct Case {
        const char* text;
        std::int32_t right;
    };
    // The right edge is the left one plus 7 for each character: 10 + 3 * 7 = 31 and 10 + 11 * 7 =
    // 87. An empty text has no width but keeps the height of one line, 20 + 9 = 29.
    for (const Case& c : { Case { "ABC", 31 }, Case { "LONGER TEXT", 87 }, Case { "", 10 } }) {
        const InclusiveRect r = box.SetText(c.text);
        EXPECT_EQ(r.left, 10);
        EXPECT_EQ(r.right, c.right) << c.text;
        EXPECT_EQ(r.bottom, 29);
        EXPECT_EQ(box.GetRect().right, c.right);
    }
    // Moving the box recomputes its rectangle without a new SetText: the bottom goes to 0 + 9.
    box.SetPosition(0, 0);
    EXPECT_EQ(box.GetRect().bottom, 9);
}

} // namespace
} // namespace engine
