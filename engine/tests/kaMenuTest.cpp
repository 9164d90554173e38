/*
 * Tests a menu from its text definition to its pixels. Read writes an image and a definition into
 * a temporary folder and parses them into the menu; the tests then activate it, move the focus or
 * the mouse, and look at the gadget chain and the back buffer.
 */
#include "engine/ui/kaMenu.h"

#include "engine/core/File.h"
#include "engine/render/Screen.h"
#include "engine/testing/GadgetTestSupport.h"
#include "engine/ui/gadget/Button.h"
#include "engine/ui/gadget/TextBox.h"

#include <gtest/gtest.h>
#include <string>

namespace engine {
namespace {

using test::GadgetRig;

// One button whose single frame puts the cel at x = 10 and the given y.
std::string ButtonBlock(const char* name, int y)
{
    return std::string("GADGET BUTTON ") + name + "\n{\nANIMATION\n{\nCEL N RED.bmp OPAQUE\nANIM 0 0\n{\nFRAME 0 N 10 "
        + std::to_string(y) + " 1\n}\n}\n}\n";
}

class kaMenuTest : public ::testing::Test {
protected:
    // The text must end with the word AFTER behind the closing brace of the menu, to show that
    // parsing took no token too many.
    void Read(const std::string& text)
    {
        g.rig.test.folder.Write("RED.bmp", testsupport::Bmp24(20, 10, [](int, int) { return 0xFF0000u; }));
        g.rig.test.folder.Write("screen.txt", text);
        File file;
        ASSERT_TRUE(file.Open(g.rig.test.folder.Prefix().c_str(), "screen.txt", File::kRead, false));
        menu.ParseText(file);
        std::string after;
        file.ReadToken(after, true);
        EXPECT_EQ(after, "AFTER") << "the definition ends at its own brace";
    }
    std::string ChainNames() const
    {
        std::string names;
        for (Gadget* gadget = menu.Gadgets(); gadget; gadget = gadget->Next())
            names += std::string(gadget->GetName()) + " ";
        return names;
    }
    GadgetRig g;
    kaMenu menu { "MENU_TEST" };
};

// New gadgets go to the front of the chain, so A, B, C reads back as C B A. The FONT line and the
// unknown SPINNER block must be passed over without disturbing the gadgets around them.
TEST_F(kaMenuTest, TextDefinitionChainsGadgetsLastFirstAndTabWalksThem)
{
    Read("{\n" + ButtonBlock("A", 10) + "FONT HUDFONT\n" + ButtonBlock("B", 30)
        + "GADGET SPINNER WHEEL\n{\nANIMATION\n{\nCEL N RED.bmp OPAQUE\n}\n}\n"
          "GADGET TEXTBOX C\n{\nTEXTCHARS 12\nTEXTOFFSET 40 50\n}\n}\nAFTER\n");
    EXPECT_EQ(ChainNames(), "C B A ");
    EXPECT_EQ(menu.Backdrops().Count(), 0u);
    auto* c = static_cast<TextBox*>(menu.Gadgets());
    EXPECT_EQ(c->GetRect().left, 40);
    EXPECT_EQ(c->GetRect().top, 50);
    menu.Activate();
    std::string focus;
    Gadget* at = c;
    for (int step = 0; step < 3; ++step) {
        at->Hover();
        at->FocusNext();
        for (Gadget* gadget = menu.Gadgets(); gadget; gadget = gadget->Next()) {
            // FocusNext returns nothing used here; the gadget it chose is recognised by its
            // pending flag. Starting at C, the steps reach B, then A, then wrap round to C, which
            // gives BAC.
            if (gadget->Has(Gadget::kRollOnPending))
                at = gadget;
        }
        focus += at->GetName();
    }
    EXPECT_EQ(focus, "BAC");
}

TEST_F(kaMenuTest, LayersDrawInOrderWithTheCursorOnTopUnlessADialogHasIt)
{
    Read("{\nBACKDROP SKY\n{\nCEL N RED.bmp OPAQUE\nANIM 0 0\n{\nFRAME 0 N 0 0 1\n}\n}\n" + ButtonBlock("A", 0)
        + "}\nAFTER\n");
    Object2D* arrow = g.Visual(4, 4, 0, 0);
    arrow->Deactivate();
    g.cursor.SetVisual(arrow);
    menu.Activate();
    EXPECT_TRUE(g.cursor.IsVisible());
    // The 4 by 4 cursor now covers (16, 6) but not (12, 2), while the button covers both, so
    // comparing the two pixels shows whether the cursor was drawn.
    MousePoint = { 15, 5 };
    TheScreen().Fill(0);
    menu.Update();
    EXPECT_NE(test::BackPixel(12, 2), 0) << "the button over the backdrop";
    EXPECT_NE(test::BackPixel(16, 6), test::BackPixel(12, 2)) << "the cursor over the button";

    menu.drawCursor = false;
    // Cleared before each drawing, so that the pixels checked cannot be left over from the
    // previous one.
    TheScreen().Fill(0);
    menu.Render();
    EXPECT_EQ(test::BackPixel(16, 6), test::BackPixel(12, 2)) << "no cursor while a dialog draws it";

    menu.SetError(0xE0001234);
    TheScreen().Fill(0);
    menu.Update();
    EXPECT_EQ(test::BackPixel(12, 2), 0) << "a screen with its error set draws nothing";
    EXPECT_TRUE(menu.Gadgets()->IsHovered()) << "but its gadgets still run";
}

} // namespace
} // namespace engine
