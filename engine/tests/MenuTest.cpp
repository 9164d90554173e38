/*
 * Switches between named screens and checks the order in which they stop and start. Each
 * LoggingScreen writes to the fixture's one log before it calls its base, so the entries of
 * several screens form a single sequence. Screens are found through the global ScreenList, and
 * PendingScreen and CurrentScreen are globals too.
 */
#include "engine/core/Menu.h"

#include "engine/core/GlobalLists.h"
#include "engine/testing/TestPlatform.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

class LoggingScreen : public Menu {
public:
    LoggingScreen(const char* name, std::vector<std::string>& log)
        : Menu(name)
        , log_(log)
    {
    }
    void Activate() override
    {
        log_.push_back("activate " + std::string(GetName()));
        Device::Activate();
    }
    void Deactivate() override
    {
        log_.push_back("deactivate " + std::string(GetName()));
        Menu::Deactivate();
    }

private:
    std::vector<std::string>& log_;
};

class MenuTest : public ::testing::Test {
protected:
    LoggingScreen* Add(const char* name)
    {
        auto* screen = new LoggingScreen(name, log);
        ScreenList().Append(screen);
        return screen;
    }

    test::TestPlatform env;
    std::vector<std::string> log;
};

TEST_F(MenuTest, AnswersTheMenuIds)
{
    Menu menu("MENU_MAIN");
    EXPECT_EQ(menu.GetClassId(), 0x20E3);
    EXPECT_TRUE(menu.IsKindOf(0x20E1));
    EXPECT_TRUE(menu.IsKindOf(0x2009));
    EXPECT_FALSE(menu.IsKindOf(0x20E3));
}

TEST_F(MenuTest, TwoSwitchesInOneFrame)
{
    LoggingScreen* main = Add("MENU_MAIN");
    Add("MODE_RUN");
    LoggingScreen* over = Add("GAME_OVER");
    main->Activate();
    // Names match without regard to case. The second switch starts from MODE_RUN, which the first
    // has just activated, and the last switch decides PendingScreen.
    EXPECT_TRUE(SwitchToScreen(main, "mode_run"));
    EXPECT_TRUE(SwitchToScreen(static_cast<Menu*>(ScreenList().Find("MODE_RUN")), "Game_Over"));
    EXPECT_EQ(PendingScreen, over);
    EXPECT_EQ(log,
        (std::vector<std::string> { "activate MENU_MAIN", "deactivate MENU_MAIN", "activate MODE_RUN",
            "deactivate MODE_RUN", "activate GAME_OVER" }));
}

TEST_F(MenuTest, AnUnknownNameOrNoneKeepsTheRunningAndThePendingScreen)
{
    LoggingScreen* main = Add("MENU_MAIN");
    LoggingScreen* run = Add("MODE_RUN");
    // Set beforehand so that a failed switch which cleared it would show; the empty log shows that
    // main wasn't stopped either.
    PendingScreen = run;
    EXPECT_FALSE(SwitchToScreen(main, "MENU_NOWHERE"));
    EXPECT_FALSE(SwitchToScreen(main, nullptr));
    EXPECT_EQ(PendingScreen, run);
    EXPECT_TRUE(log.empty());
}

TEST_F(MenuTest, DeletingAnActiveScreenLeavesDeviceList)
{
    LoggingScreen* run = Add("MODE_RUN");
    run->Activate();
    EXPECT_EQ(DeviceList().Count(), 1u);
    CurrentScreen = run;
    // Taken out before the delete so that ScreenList holds no pointer to a dead screen. The
    // destructor does the rest: it leaves DeviceList and clears CurrentScreen.
    ScreenList().Remove(run);
    delete run;
    EXPECT_EQ(DeviceList().Count(), 0u);
    EXPECT_EQ(CurrentScreen, nullptr);
    // Walks the list once more, where a pointer left behind would be used.
    DeviceList().UpdateAll();
}

} // namespace
} // namespace engine
