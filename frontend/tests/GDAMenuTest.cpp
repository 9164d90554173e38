#include "frontend/menus/GDAMenu.h"

#include "engine/ui/gadget/Button.h"
#include "engine/ui/gadget/ListBox.h"
#include "engine/ui/gadget/TextBox.h"
#include "frontend/app/GameApp.h"
#include "frontend/menus/ContinueDialog.h"
#include "frontend/tests/SinglePlayerFixture.h"
#include "game/files/MazeFolders.h"
#include "game/files/MazeList.h"
#include "game/modes/ScreenNames.h"

#include <string>

namespace frontend::test {
namespace {

// The level list over a series of levels "LEVEL 1" ... in Level01.maz ...
class GDAMenuTest : public SinglePlayerTest {
protected:
    GDAMenuTest()
    {
        // The skip offer's picture at its size, so that its buttons lie on the screen.
        gadgets.rig.test.folder.Write("continue.BMP", testsupport::Bmp24(320, 320, [](int, int) { return 0x204060u; }));
        character = StandIn(game::screen::kChooseCharacter);
        singleGames = StandIn(game::screen::kSingleGames);
    }
    // Only the first level can get the long name; the rest stay numbered from 1.
    void Series(std::uint32_t count, const std::string& longName = {})
    {
        game::MazeList list;
        list.Reserve(count);
        for (std::uint32_t i = 0; i < count; ++i) {
            game::MazeConfig level;
            const std::string number = std::to_string(i + 1);
            level.SetName(i == 0 && !longName.empty() ? longName : "LEVEL " + number);
            // The file number is padded to two digits: index 8 gives Level09.maz and index 9 gives
            // Level10.maz.
            level.SetFileName("Level" + std::string(i < 9 ? "0" : "") + number + ".maz");
            list.Add(level);
        }
        list.SaveFile((engine::SavesFolder + game::kMazeSetFolders[0]).c_str());
    }
    void Completed(std::uint32_t last)
    {
        // The number counts levels from 1, so it is also the index of the newest unlocked row: 2
        // completed means rows 0 to 2 with row 2 selected.
        game::PlayerPreferences().lastMazeCompleted = last;
        ASSERT_TRUE(game::PlayerPreferences().SaveFile());
    }
    std::uint32_t StoredLastCompleted() const
    {
        // Read from the file into an object of its own, because the global preferences would show
        // the value even if it had not been saved.
        game::PlayerPrefs prefs;
        prefs.LoadFile();
        return prefs.lastMazeCompleted;
    }
    std::vector<std::string> Rows() const
    {
        std::vector<std::string> rows;
        // The cast is unchecked, so it holds only as long as the list's gadgets are all text
        // boxes.
        for (engine::Gadget* g = menu->List()->Head(); g; g = g->Next())
            rows.push_back(static_cast<engine::TextBox*>(g)->GetText());
        return rows;
    }
    // Go from the list and come back to it, as the character choice's Back does.
    void GoAndComeBack()
    {
        Click(*menu->GoButton());
        engine::CurrentScreen = menu;
        menu->Activate();
    }

    GDAMenu* menu = new GDAMenu();
    StandInScreen* character = nullptr;
    StandInScreen* singleGames = nullptr;
};

TEST_F(GDAMenuTest, ANewPlayerSeesTheFirstLevelSelected)
{
    Series(20);
    Enter(menu);
    EXPECT_EQ(Rows(), (std::vector<std::string> { "LEVEL 1" }));
    EXPECT_EQ(menu->List()->GetSelectedIndex(), 0u);
    EXPECT_EQ(menu->List()->FirstVisible(), 0u);
    EXPECT_EQ(menu->SkipOffer(), nullptr);
}

TEST_F(GDAMenuTest, TwelveUnlockedLevelsScrollTheNewestIntoTheBottomRow)
{
    Series(20);
    Completed(11);
    Enter(menu);
    EXPECT_EQ(Rows().size(), 12u);
    EXPECT_EQ(menu->List()->GetSelectedIndex(), 11u);
    // Rows 2 to 11 are on view, ten of the twelve, with the selected one at the bottom.
    EXPECT_EQ(menu->List()->FirstVisible(), 2u);
}

TEST_F(GDAMenuTest, EveryLevelCompletedListsThemAllWithTheFirstSelected)
{
    Series(5);
    // A number beyond the series, 9 of 5, lists the five there are; with no newest level left to
    // play, the selection falls to the first.
    Completed(9);
    Enter(menu);
    EXPECT_EQ(Rows().size(), 5u);
    EXPECT_EQ(menu->List()->GetSelectedIndex(), 0u);
}

TEST_F(GDAMenuTest, ARowShowsTheFirstThirteenCharactersOfTheName)
{
    Series(3, "A VERY LONG LEVEL NAME");
    Enter(menu);
    // The thirteen characters include the blanks. There is one row because nothing has been
    // completed yet.
    EXPECT_EQ(Rows(), (std::vector<std::string> { "A VERY LONG L" }));
}

TEST_F(GDAMenuTest, GoHandsTheLevelsFileToTheSession)
{
    Series(20);
    Completed(2);
    Enter(menu);
    Click(*menu->GoButton());
    EXPECT_EQ(character->activations, 1);
    EXPECT_EQ(game::GameSession().GetFileName(), "Level03.maz");
    EXPECT_EQ(menu->StartCount(), 1u);
}

TEST_F(GDAMenuTest, GoAndBackActInTheFrameOfTheirPress)
{
    struct Case {
        const char* name;
        // A member pointer to the getter lets both cases run through the same steps.
        engine::Button* (GDAMenu::*button)() const;
        StandInScreen* target;
    };
    const Case cases[] = {
        { "Go", &GDAMenu::GoButton, character },
        { "Back", &GDAMenu::BackButton, singleGames },
    };
    Series(3);
    Enter(menu);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case before has left the menu, so it is made current and active again.
        engine::CurrentScreen = menu;
        menu->Activate();
        engine::test::PointAt(*(menu->*c.button)());
        Frame();
        Frame();
        const int before = c.target->activations;
        // No frame follows the press before the checks; a button that waited for the release would
        // fail here.
        Frame(true);
        EXPECT_EQ(c.target->activations, before + 1);
        EXPECT_EQ(engine::PendingScreen, c.target);
    }
}

TEST_F(GDAMenuTest, FourStartsOfTheNewestLevelBringTheSkipWhichIsSavedAtOnce)
{
    Series(20);
    Completed(1);
    Enter(menu);
    // The offer is looked for before each start, so it must be absent after three and present
    // after the fourth.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(menu->SkipOffer(), nullptr) << i;
        GoAndComeBack();
    }
    ASSERT_NE(menu->SkipOffer(), nullptr);
    Frame();
    Click(*menu->SkipOffer()->SkipMaze());
    EXPECT_EQ(menu->SkipOffer(), nullptr);
    // The skip raises the last completed level from 1 to 2, which unlocks a third row and selects
    // it.
    EXPECT_EQ(Rows().size(), 3u);
    EXPECT_EQ(menu->List()->GetSelectedIndex(), 2u);
    // The character choice reads the preferences file again: the skip is there.
    EXPECT_EQ(StoredLastCompleted(), 2u);
}

TEST_F(GDAMenuTest, BackOrAnOlderLevelStartsTheCountAgain)
{
    Series(20);
    Completed(1);
    Enter(menu);
    for (int i = 0; i < 3; ++i)
        GoAndComeBack();
    EXPECT_EQ(menu->StartCount(), 3u);
    Click(*menu->BackButton());
    EXPECT_EQ(singleGames->activations, 1);
    EXPECT_EQ(menu->StartCount(), 0u);
    engine::CurrentScreen = menu;
    menu->Activate();
    // One start of the newest level brings the count from 0 to 1, so that the older level started
    // next has something to reset.
    GoAndComeBack();
    menu->List()->SelectIndex(0, false);
    GoAndComeBack();
    EXPECT_EQ(menu->StartCount(), 0u);
    EXPECT_EQ(menu->SkipOffer(), nullptr);
}

TEST_F(GDAMenuTest, AWonLevelStartsTheCountAgainThroughTheGame)
{
    Series(20);
    Completed(1);
    Enter(menu);
    for (int i = 0; i < 3; ++i)
        GoAndComeBack();
    EXPECT_EQ(menu->StartCount(), 3u);
    GameApp app;
    // The reset goes through the global mode host, as the game's own call does, so the application
    // is built first.
    game::TheModeHost->ResetLevelListStarts();
    EXPECT_EQ(menu->StartCount(), 0u);
}

TEST_F(GDAMenuTest, ALevelWhoseFileIsNoShortPlainNameIsNotStarted)
{
    game::MazeList list;
    list.Reserve(1);
    game::MazeConfig level;
    level.SetName("FAR AWAY");
    // The name climbs out of its folder with two parent steps, so Go must neither switch screens
    // nor touch the session's file name.
    level.SetFileName("..\\..\\Elsewhere.maz");
    list.Add(level);
    list.SaveFile((engine::SavesFolder + game::kMazeSetFolders[0]).c_str());
    game::GameSession().SetFileName("Before.maz");
    Enter(menu);
    Click(*menu->GoButton());
    EXPECT_EQ(character->activations, 0);
    EXPECT_EQ(game::GameSession().GetFileName(), "Before.maz");
}

} // namespace
} // namespace frontend::test
