#include "frontend/menus/MainMenu.h"

#include "engine/app/ApplicationState.h"
#include "engine/core/GlobalLists.h"
#include "engine/testing/GadgetTestSupport.h"
#include "engine/ui/gadget/Button.h"
#include "frontend/app/GameApp.h"
#include "frontend/menus/MenuCursor.h"
#include "frontend/tests/StandInScreen.h"
#include "game/maze/GameSession.h"
#include "game/modes/ScreenNames.h"
#include "platform/input/ScanCode.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace frontend::test {
namespace {

using engine::test::AnimOf;

// The main menu over plain pictures, with the game application in place and stand-ins for the
// screens that it leads to.
class MainMenuTest : public testing::Test {
protected:
    // The members are initialized before this body runs, so the menu object is already constructed
    // when the pictures are written and the application pointer is set.
    MainMenuTest()
    {
        for (const char* name : { "PS01B000.BMP", "PS03B010.bmp", "PS03B020.bmp", "PS03B030.bmp", "PS02B010.bmp",
                 "PS02B020.bmp", "PS02B030.bmp", "PS04B010.bmp", "PS04B020.bmp", "PS04B030.bmp", "PS04B040.bmp",
                 "PS04B050.bmp", "PS04B060.bmp", "PS04B070.bmp", "PS04B080.bmp", "cursor01.bmp", "cursor02.bmp",
                 "cursor03.bmp", "cursor04.bmp", "cursor05.bmp", "cursor06.bmp", "cursor07.bmp" })
            gadgets.rig.test.folder.Write(name,
                testsupport::Bmp24(std::string(name) == "PS01B000.BMP" ? 640 : 100,
                    std::string(name) == "PS01B000.BMP" ? 480 : 26, [](int, int) { return 0x405080u; }));
        engine::TheApplication = &app;
        engine::ScreenList().Append(menu);
    }
    // The pointer refers to a member of this fixture and is cleared before that member is
    // destroyed.
    ~MainMenuTest() override { engine::TheApplication = nullptr; }

    StandInScreen* AddScreen(const char* name)
    {
        auto* screen = new StandInScreen(name);
        engine::ScreenList().Append(screen);
        return screen;
    }
    // Walks the menu's gadget chain and returns null when no name matches. The cast is unchecked,
    // so ask for buttons alone.
    engine::Button* Find(const char* name) const
    {
        for (engine::Gadget* g = menu->Gadgets(); g; g = g->Next()) {
            if (g->GetName() == name)
                return static_cast<engine::Button*>(g);
        }
        return nullptr;
    }
    void Frame(bool button = false)
    {
        // The gadget rig takes its input first, so the menu's update sees this frame's pointer and
        // button.
        gadgets.Frame({}, button);
        menu->Update();
    }
    // Points at the button and clicks it as a player does.
    void Click(engine::Button& button)
    {
        engine::test::PointAt(button);
        // Three frames with the button up come before the press, then one frame down and two up
        // complete the click.
        for (int i = 0; i < 3; ++i)
            Frame();
        Frame(true);
        Frame();
        Frame();
    }

    engine::test::GadgetRig gadgets;
    GameApp app;
    MainMenu* menu = new MainMenu();
};

TEST_F(MainMenuTest, TabRunsThroughTheButtonsInTheirOrder)
{
    std::vector<std::string> chain;
    for (engine::Gadget* g = menu->Gadgets(); g; g = g->Next())
        chain.emplace_back(g->GetName());
    EXPECT_EQ(chain, (std::vector<std::string> { "SinglePlayer", "MultiPlayer", "Options", "Credits", "Quit" }));
}

TEST_F(MainMenuTest, EnteringSelectsTheMenuCursorAndCentresThePointer)
{
    // The point, and the network flag after it, start from values that entering must change. The
    // expected point is the middle of the 640 by 480 screen.
    engine::MousePoint = { 5, 5 };
    game::NetworkGame = true;
    menu->Activate();
    EXPECT_EQ(gadgets.rig.mouse->CurrentCursor, MenuCursor);
    EXPECT_TRUE(MenuCursor->IsVisible());
    EXPECT_EQ(engine::MousePoint.x, 320);
    EXPECT_EQ(engine::MousePoint.y, 240);
    EXPECT_FALSE(game::NetworkGame);
}

TEST_F(MainMenuTest, AButtonWhoseScreenIsNotThereIsDisabled)
{
    // Just the options screen is present. Quit stays enabled too, although no screen was added for
    // it.
    AddScreen(game::screen::kGameOptions);
    menu->Activate();
    EXPECT_FALSE(Find("SinglePlayer")->IsEnabled());
    EXPECT_STREQ(AnimOf(Find("SinglePlayer")->Visual()), engine::Button::kDisabledAnim);
    EXPECT_FALSE(Find("MultiPlayer")->IsEnabled());
    EXPECT_FALSE(Find("Credits")->IsEnabled());
    EXPECT_TRUE(Find("Options")->IsEnabled());
    EXPECT_TRUE(Find("Quit")->IsEnabled());
}

// Each button's target and the game kind it leaves.
struct SelectionCase {
    const char* button;
    const char* target;
    // The goal flags expected after the click. 0x123 is the value the test sets beforehand, so it
    // stands for a button that leaves them alone.
    std::uint32_t gameKind;
};

class MainMenuSelectionTest : public MainMenuTest, public testing::WithParamInterface<SelectionCase> { };

TEST_P(MainMenuSelectionTest, SwitchesToItsScreen)
{
    const SelectionCase& c = GetParam();
    StandInScreen* target = AddScreen(c.target);
    // An arbitrary mix of bits: SinglePlayer must replace it with 0x002, not merge into it, and
    // MultiPlayer with 0x010.
    game::GameSession().rules.goalFlags = 0x123;
    game::NetworkGame = true;
    menu->Activate();
    engine::Button* button = Find(c.button);
    Click(*button);
    EXPECT_EQ(target->activations, 1);
    EXPECT_EQ(engine::PendingScreen, target);
    // The click must be used up, with neither its timer nor its flag left set on the button.
    EXPECT_FALSE(button->Has(engine::Gadget::kClickTimer | engine::Gadget::kClicked));
    EXPECT_EQ(game::GameSession().rules.goalFlags, c.gameKind);
    if (std::string(c.button) == "SinglePlayer") {
        EXPECT_FALSE(game::NetworkGame);
    }
}

// The lambda names each case after its button, which works because those names consist of letters,
// as test names require.
INSTANTIATE_TEST_SUITE_P(Buttons, MainMenuSelectionTest,
    testing::Values(SelectionCase { "SinglePlayer", game::screen::kEnterName, 0x002 },
        SelectionCase { "MultiPlayer", game::screen::kNetConnection, 0x010 },
        SelectionCase { "Options", game::screen::kGameOptions, 0x123 },
        SelectionCase { "Credits", game::screen::kCredits, 0x123 }),
    [](const testing::TestParamInfo<SelectionCase>& info) { return info.param.button; });

} // namespace
} // namespace frontend::test
