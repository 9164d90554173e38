/*
 * Drives buttons and a gadget manager one frame at a time and checks the state flags, focus and
 * rectangles that result. A test sets up a frame through the globals FrameTime and MousePoint or
 * through GadgetRig::Frame, calls the update methods by hand and then reads the gadget. The order
 * of calls matters, because many changes take two steps: a click is first noted and then
 * processed, and a roll-on stays pending until the next Update turns it into hover.
 */
#include "engine/core/File.h"
#include "engine/testing/GadgetTestSupport.h"
#include "engine/ui/gadget/Button.h"
#include "engine/ui/gadget/GadgetMgr.h"
#include "platform/input/ScanCode.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace engine {
namespace {

namespace dik = platform::dik;
using test::GadgetRig;

// Click only notes a click, and ProcessClick decides what it means, so the two are called in that
// order. The limit is exclusive: a timer of 999 still makes a double click, 1000 does not.
TEST(Gadget, ClickTimingGivesDoubleClicksWithinOneSecond)
{
    struct Case {
        std::uint32_t gapMs;
        bool doubleClick;
    };
    // The timer counts the frames' milliseconds from the frame after the first click.
    const Case cases[] = { { 999, true }, { 1000, false }, { 10, true }, { 2500, false } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gapMs);
        Button button;
        FrameTime = 1;
        button.Click();
        button.ProcessClick(); // the frame after the first click: the timer starts
        // All three flags are masked but only kClickTimer may remain, so this also proves that the
        // first click has been used up.
        EXPECT_EQ(
            button.State() & (Gadget::kClicked | Gadget::kDoubleClick | Gadget::kClickTimer), Gadget::kClickTimer);
        FrameTime = c.gapMs;
        // The qualified call runs Gadget's own Update without virtual dispatch. It adds FrameTime
        // to the timer, and the test calls ProcessClick itself afterwards.
        button.Gadget::Update();
        button.Click();
        button.ProcessClick();
        EXPECT_EQ(button.Has(Gadget::kDoubleClick), c.doubleClick);
        // A click that comes too late counts as a new first click, so kClicked is gone again after
        // ProcessClick. A double click keeps both flags until the next ProcessClick.
        EXPECT_EQ(button.Has(Gadget::kClicked), c.doubleClick);
        if (c.doubleClick) {
            // The frame after a double click starts over with a first click.
            button.ProcessClick();
            EXPECT_FALSE(button.Has(Gadget::kClicked | Gadget::kDoubleClick));
            EXPECT_TRUE(button.Has(Gadget::kClickTimer));
        }
    }
}

// The timer is started before Disable, so a single Update with a FrameTime of 30 must bring it
// from 0 to exactly 30. The pointer lies inside the rectangle (100, 100)-(120, 110) and Return is
// down, so both hover and click would have a cause if the gadget were enabled.
TEST(Gadget, DisabledGadgetIgnoresInputButItsTimerCounts)
{
    GadgetRig g;
    Button button;
    button.SetVisual(g.Visual(20, 10, 100, 100));
    button.Click();
    button.ProcessClick();
    button.Disable();
    MousePoint = { 105, 105 };
    FrameTime = 30;
    g.Frame({ dik::kReturn }, true);
    button.Update();
    EXPECT_EQ(button.ClickTimer(), 30u);
    EXPECT_FALSE(button.Has(Gadget::kClicked | Gadget::kRollOnPending | Gadget::kHovered));
    EXPECT_STREQ(test::AnimOf(button.Visual()), Button::kDisabledAnim);
}

TEST(Gadget, HoverEdgesAreInclusiveAndKeyboardFocusPlacesThePointer)
{
    GadgetRig g;
    Button button;
    button.SetVisual(g.Visual(40, 20, 100, 50)); // (100, 50)-(140, 70), every edge inside
    struct Case {
        std::int32_t x, y;
        bool over;
    };
    const Case cases[]
        = { { 100, 50, true }, { 140, 70, true }, { 141, 70, false }, { 140, 71, false }, { 99, 60, false } };
    for (const Case& c : cases) {
        MousePoint = { c.x, c.y };
        EXPECT_EQ(button.IsMouseOver(), c.over) << c.x << "," << c.y;
    }
    g.cursor.SetVisible(false);
    // This point is well inside the rectangle, so only the hidden cursor can make the answer
    // false.
    MousePoint = { 120, 60 };
    EXPECT_FALSE(button.IsMouseOver()) << "a hidden cursor lets nothing hover";
    g.cursor.SetVisible(true);

    // The pointer starts outside the button, which shows that RollOn itself moves it: to the
    // middle across, 100 + 40 / 2 = 120, and to 70 - 5 = 65 down.
    MousePoint = { 0, 0 };
    button.RollOn();
    EXPECT_EQ(MousePoint.x, 120);
    EXPECT_EQ(MousePoint.y, 65); // 5 above the bottom edge
    EXPECT_STREQ(test::AnimOf(button.Visual()), Button::kHighlightAnim);
}

// A chain of buttons built front-first: A B C D E, with the given ones disabled.
struct Chain {
    explicit Chain(std::initializer_list<int> disabled)
    {
        Gadget* head = nullptr;
        // Counts down because each button is linked before the current head. E is linked first,
        // before null, and A ends up as the head, so an index in the array is also the place in
        // the chain.
        for (int i = 4; i >= 0; --i) {
            buttons[i] = std::make_unique<Button>();
            buttons[i]->SetName(std::string(1, static_cast<char>('A' + i)).c_str());
            head = buttons[i]->LinkBefore(head);
        }
        for (int i : disabled)
            buttons[i]->Disable();
    }
    // The one gadget with a roll-on pending.
    std::string Focused() const
    {
        // Names are appended rather than returned at the first match. Two pending gadgets would
        // give a string such as "BC" and none an empty one, so comparing with one letter also
        // proves that exactly one gadget has the focus.
        std::string found;
        for (const auto& b : buttons) {
            if (b->Has(Gadget::kRollOnPending))
                found += b->GetName();
        }
        return found;
    }
    std::unique_ptr<Button> buttons[5];
};

TEST(Gadget, FocusWalksTheChainSkippingDisabledGadgetsAndWraps)
{
    GadgetRig g;
    struct Case {
        // The numbers behind this list live as long as the cases array, because each Case is
        // brace-initialised in place. A Case copied out of the array would not keep them alive.
        std::initializer_list<int> disabled;
        int from;
        bool backwards;
        const char* focused;
    };
    const Case cases[] = {
        { {}, 0, false, "B" },
        { { 1, 2 }, 0, false, "D" },
        { {}, 4, false, "A" }, // the last wraps to the first
        { { 0 }, 4, false, "B" }, // ... the first enabled one
        { { 0, 1, 2, 3 }, 4, false, "E" }, // the only enabled gadget rolls off and on again
        { {}, 4, true, "D" },
        { { 3 }, 4, true, "C" },
        { {}, 0, true, "E" }, // the first wraps to the last
        { { 4, 3 }, 0, true, "C" },
    };
    for (const Case& c : cases) {
        Chain chain(c.disabled);
        Button& from = *chain.buttons[c.from];
        // Stands for the gadget that has the focus before the move. With B and C disabled,
        // FocusNext from A must pass both and reach D.
        from.Hover();
        if (c.backwards)
            from.FocusPrevious();
        else
            from.FocusNext();
        // Holds even when the focus comes back to the same gadget: it is then pending, and hovers
        // only after an Update.
        EXPECT_FALSE(from.IsHovered());
        EXPECT_EQ(chain.Focused(), c.focused) << "from " << from.GetName() << (c.backwards ? " back" : "");
    }
}

TEST(Gadget, TabInUpdateMovesTheFocusAndReturnClicks)
{
    GadgetRig g;
    // With B disabled, Tab on A leads to C, and Ctrl+Tab on C leads back to A.
    Chain chain({ 1 });
    for (int i = 0; i < 5; ++i)
        chain.buttons[i]->SetVisual(g.Visual(20, 10, 10, 30 * i));
    Button& a = *chain.buttons[0];
    a.RollOn();
    g.Frame();
    a.Update(); // roll-on becomes hover
    EXPECT_TRUE(a.IsHovered());
    g.Frame({ dik::kTab });
    a.Update();
    EXPECT_EQ(chain.Focused(), "C");
    // A frame without Tab lies between the two Tab frames, so the second Tab is a new press with
    // Ctrl already held.
    g.Frame({ dik::kLControl });
    g.Frame({ dik::kLControl, dik::kTab });
    chain.buttons[2]->Update(); // roll-on pending
    chain.buttons[2]->Update(); // hovered, Ctrl+Tab
    EXPECT_EQ(chain.Focused(), "A");

    // Return on a gadget focused by the keyboard clicks it wherever the pointer is.
    Button& c = *chain.buttons[2];
    c.RollOn();
    c.Update();
    g.Frame({ dik::kReturn });
    c.Update();
    EXPECT_TRUE(c.IsClicked());
    EXPECT_STREQ(test::AnimOf(c.Visual()), Button::kPressedAnim);
    // No new frame is made, so the keys are those of the update before. The click still ends after
    // one Update, and the click timer takes over.
    c.Update();
    EXPECT_FALSE(c.IsClicked());
    EXPECT_TRUE(c.Has(Gadget::kClickTimer));
}

TEST(GadgetMgr, ManagerHoversOnlyWhileNoChildHovers)
{
    GadgetRig g;
    GadgetMgr manager;
    manager.SetVisual(g.Visual(100, 100, 0, 0));
    auto* child = new Button();
    child->SetVisual(g.Visual(20, 20, 10, 10));
    manager.AddGadget(child);
    // The point lies in both the child, (10, 10)-(30, 30), and the manager, (0, 0)-(100, 100), and
    // the child must win. The later point (80, 80) lies in the manager alone.
    MousePoint = { 15, 15 };
    for (int frame = 0; frame < 3; ++frame)
        manager.Update();
    EXPECT_TRUE(child->IsHovered());
    EXPECT_FALSE(manager.IsHovered());
    MousePoint = { 80, 80 };
    manager.Update(); // the child rolls off
    manager.Update();
    manager.Update();
    EXPECT_FALSE(child->IsHovered());
    EXPECT_TRUE(manager.IsHovered());
}

TEST(GadgetMgr, ChildListKeepsOrderAndFindsNamesExactly)
{
    GadgetMgr manager;
    auto* a = new Button();
    auto* b = new Button();
    auto* c = new Button();
    a->SetName("ThumbButton");
    b->SetName("B");
    c->SetName("C");
    EXPECT_EQ(manager.AddGadget(b), 1u);
    EXPECT_EQ(manager.AddGadget(c), 2u);
    EXPECT_EQ(manager.AddGadgetFirst(a), 3u);
    EXPECT_EQ(manager.Head(), a);
    EXPECT_EQ(a->Next(), b);
    EXPECT_EQ(c->Previous(), b);
    EXPECT_EQ(manager.FindGadget("ThumbButton"), a);
    EXPECT_EQ(manager.FindGadget("THUMBBUTTON"), nullptr);

    manager.RemoveGadget(b);
    EXPECT_EQ(manager.Count(), 2u);
    EXPECT_EQ(a->Next(), c);
    EXPECT_EQ(c->Previous(), a);
    manager.RemoveGadget(b); // no longer a child: nothing changes
    EXPECT_EQ(manager.Count(), 2u);
    // A gadget taken out of the list belongs to the caller again, so b and c are deleted here
    // while a stays with the manager. The delete comes after the second RemoveGadget, which still
    // needs the pointer.
    delete b;
    manager.RemoveGadget(c);
    EXPECT_EQ(manager.Tail(), a);
    delete c;
}

TEST(Gadget2D, CentringAGadgetLargerThanTheScreenPutsItAtTheEdge)
{
    GadgetRig g;
    struct Case {
        std::int32_t w, h;
        std::int32_t x, y;
    };
    // On the 640 by 480 screen a width of 100 gives (640 - 100) / 2 = 270 and a height of 80 gives
    // 200. A width of 700 would give -30, which is held at 0, each axis on its own.
    const Case cases[] = { { 100, 80, 270, 200 }, { 700, 80, 0, 200 }, { 100, 500, 270, 0 }, { 640, 480, 0, 0 } };
    for (const Case& c : cases) {
        Button button;
        button.SetVisual(g.Visual(c.w, c.h, 5, 5));
        button.CenterOnScreen();
        EXPECT_EQ(button.GetRect().left, c.x) << c.w;
        EXPECT_EQ(button.GetRect().top, c.y) << c.h;
    }
}

TEST(Gadget2D, AnimationBlockForAGadgetWithoutAVisualMakesOne)
{
    GadgetRig g;
    // BOGUS stands after the ANIMATION block but before the closing brace of the gadget, so the
    // reader has to get past it and still stop before NEXT.
    g.rig.test.folder.Write("gadget.txt",
        "{\nANIMATION\n{\nCEL N PIC.bmp TRANSPARENT\nANIM 0 0\n{\nFRAME 0 N 7 9 1\n}\n}\n"
        "BOGUS\n}\nNEXT\n");
    g.rig.test.folder.Write("PIC.bmp", testsupport::Bmp24(8, 4, [](int, int) { return 0xFFFFFFu; }));
    File file;
    ASSERT_TRUE(file.Open(g.rig.test.folder.Prefix().c_str(), "gadget.txt", File::kRead, false));
    std::unique_ptr<Button> button(Button::ConstructFromFile(file));
    ASSERT_NE(button->Visual(), nullptr);
    EXPECT_TRUE(file.HasSyntaxError()) << "an unknown word is reported";
    std::string next;
    file.ReadToken(next, true);
    EXPECT_EQ(next, "NEXT") << "the block ends at its own brace";
    button->Activate();
    const InclusiveRect r = button->GetRect();
    EXPECT_EQ(r.left, 7);
    // The picture is 8 pixels wide and the frame puts it at 7, so the right edge is 7 + 8 = 15.
    EXPECT_EQ(r.right, 15);
}

} // namespace
} // namespace engine
