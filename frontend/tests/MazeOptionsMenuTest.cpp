/*
 * Checks the screen on which mazes are picked for a game, from the text of a single row to the
 * launch. The fixture writes maze lists to disk, and the game kind, the player count and the
 * gamepads decide which list is offered and which mazes have enough starting places. Tests set
 * those globals first, then call Open, and move mazes from the available list to the chosen one by
 * clicks. The chosen list is both a row of gadgets and an array of configurations, so several
 * tests compare the two. Go saves that list and starts its first maze, while in a network game the
 * host's list travels as message entries.
 */
#include "frontend/lobby/MazeOptionsMenu.h"

#include "engine/core/ProgramGlobals.h"
#include "engine/input/JoystickTable.h"
#include "engine/net/DirectPlay.h"
#include "engine/render/Font.h"
#include "engine/render/kaListFontSL.h"
#include "engine/ui/gadget/Button.h"
#include "engine/ui/gadget/EditField.h"
#include "engine/ui/gadget/ListBox.h"
#include "engine/ui/gadget/Slider.h"
#include "engine/ui/gadget/kaMessageDialog.h"
#include "frontend/dialogs/MazeConfigDialog.h"
#include "frontend/lobby/MazeRow.h"
#include "frontend/tests/SinglePlayerFixture.h"
#include "game/files/FileNames.h"
#include "game/files/MazeFolders.h"
#include "game/files/MazeList.h"
#include "game/maze/GameSession.h"
#include "game/modes/ScoreMode.h"
#include "game/modes/ScreenNames.h"
#include "game/settings/AIConfig.h"

#include <fstream>

namespace frontend::test {
namespace {

using Dialog = MazeConfigDialog;

// Builds a land maze with a share of 60. The file name is derived from the name, so tests can tell
// mazes apart by either.
game::MazeConfig Maze(const std::string& name, std::uint32_t players, std::uint32_t width = 8)
{
    game::MazeConfig maze;
    maze.SetName(name);
    maze.SetFileName(name + ".MAZ");
    maze.startCellCount = players;
    maze.width = width;
    maze.goalFlags = Dialog::kLand;
    maze.share = 60;
    return maze;
}

TEST(MazeRowColumns, ShowSizeGoalTimeAndShareAsTheFlagsSay)
{
    // Widths 8, 12 and 16 show as S, M and L, and another width such as 10 shows nothing. Tag
    // takes precedence over timed, and the combined bit reads as T&L with or without land. The
    // time appears for timed, tag and combined games, the share for land and combined ones;
    // otherwise dashes stand in.
    const struct {
        std::uint32_t width;
        std::uint32_t goal;
        std::array<std::string, 5> columns;
    } cases[] = {
        { 8, Dialog::kLand, { "M1", "S", "L", "----", "45" } },
        { 12, Dialog::kLand | Dialog::kBothKinds, { "M1", "M", "T&L", "1:05", "45" } },
        { 16, Dialog::kBothKinds, { "M1", "L", "T&L", "1:05", "45" } },
        { 16, Dialog::kTimed, { "M1", "L", "T", "1:05", "--" } },
        { 10, Dialog::kTimed | Dialog::kTag, { "M1", "", "Tag", "1:05", "--" } },
        { 8, Dialog::kTag, { "M1", "S", "Tag", "1:05", "--" } },
        { 8, 0, { "M1", "S", "", "----", "--" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.goal);
        game::MazeConfig maze = Maze("M1", 2, c.width);
        maze.goalFlags = c.goal;
        maze.timeLimit = 65;
        maze.share = 45;
        EXPECT_EQ(MazeColumns(maze), c.columns);
    }
}

TEST(MazeRowColumns, AChosenMazeTravelsAsTheListEntryAndBack)
{
    // The starting places and the fourth shot flag are not part of a list entry. Four places come
    // back as 0 and the last shot as 0, so a received maze cannot be filtered by players again.
    game::MazeConfig maze = Maze("Crossing", 4, 12);
    maze.goalFlags = Dialog::kTimedAndLand;
    maze.timeLimit = 300;
    maze.shotFlags = { 1, 0, 1, 1 };
    const game::MazeConfig back = FromListEntry(ToListEntry(maze));
    EXPECT_EQ(back.GetName(), "Crossing");
    EXPECT_EQ(back.GetFileName(), "Crossing.MAZ");
    EXPECT_EQ(back.goalFlags, Dialog::kTimedAndLand);
    EXPECT_EQ(back.timeLimit, 300u);
    EXPECT_EQ(back.share, 60u);
    EXPECT_EQ(back.width, 12u);
    EXPECT_EQ(back.shotFlags, (std::array<std::uint8_t, 4> { 1, 0, 1, 0 }));
    EXPECT_EQ(back.startCellCount, 0u);
}

// The screen over a single-play set, a multiplayer set and the user's mazes, with stand-ins for
// the screens it leads to.
class MazeOptionsMenuTest : public SinglePlayerTest {
protected:
    // The maze sets go to disk before any test opens the screen. The menu object itself is already
    // constructed by its member initializer.
    MazeOptionsMenuTest()
    {
        for (const char* name : { "PS07B000.BMP", "PS07b001.bmp", "PS10B010.bmp", "PS10B020.bmp", "PS39B010.bmp",
                 "PS39B020.bmp", "PS39B030.bmp", "PS39B035.bmp", "scrlbar4.bmp", "scrlbar5.bmp", "uparw.bmp",
                 "downarw.bmp", "FONTCHAT.BMP", "MazeConf.BMP", "goroll.bmp", "godown.bmp" })
            gadgets.rig.test.folder.Write(name, testsupport::Bmp24(40, 20, [](int, int) { return 0x405080u; }));
        // Rows as high as the game's list font, so that the pointer picks one row.
        engine::Object* dot = engine::FontList().Find("LISTFONT");
        // Taken out of the list before it is deleted, so the list never holds a dangling pointer
        // and the name is free for the replacement.
        engine::FontList().Remove(dot);
        delete dot;
        gadgets.rig.test.folder.Write("LISTFONT.BMP", testsupport::Bmp24(256, 112, [](int, int) { return 0xFFFFFFu; }));
        // Cells of 8 by 14 divide the 256 by 112 picture into 32 columns and 8 rows, room for 256
        // characters.
        auto* font = new engine::Font(8, 14);
        font->SetName("LISTFONT");
        font->SetFileName("LISTFONT.BMP");
        engine::FontList().Append(font);
        // The first set is offered for single play, the second for gamepads and tournaments. The
        // third is written empty, so it adds no rows. The player counts are chosen so that the
        // filters have something to drop.
        Set(game::kMazeSetFolders[1], { Maze("Duo", 2), Maze("Trio", 3), Maze("Quad", 4, 16) });
        Set(game::kMazeSetFolders[2], { Maze("Arena", 2), Maze("Bigarena", 4), Maze("Pair", 2, 12) });
        Set(game::kMazeSetFolders[3], {});
        run = StandIn(game::screen::kRun);
        character = StandIn(game::screen::kChooseCharacter);
        mainMenu = StandIn(game::screen::kMainMenu);
        game::NetworkGame = false;
        engine::HostingFlag = 0;
    }
    ~MazeOptionsMenuTest() override
    {
        // These globals outlive the fixture, so they are put back for whichever test runs next.
        game::NetworkGame = false;
        engine::HostingFlag = 0;
    }
    // Writes the list to disk, replacing what that folder's list held. The screen sees the change
    // when it next reads the file.
    void Set(const char* folder, std::vector<game::MazeConfig> mazes)
    {
        game::MazeList list;
        list.Reserve(static_cast<std::uint32_t>(mazes.size()));
        for (const game::MazeConfig& maze : mazes)
            list.Add(maze);
        list.SaveFile((engine::SavesFolder + folder).c_str());
    }
    void Kind(std::uint32_t kind, std::uint32_t players = 1)
    {
        game::Maze& session = game::GameSession();
        session.rules.goalFlags = kind;
        session.players.playerCount = players;
        // The mask covers 0x10 and 0x20, the two network kinds used in these tests.
        game::NetworkGame = (kind & 0xF0) != 0;
    }
    static std::vector<std::string> Names(const engine::ListBox& list)
    {
        std::vector<std::string> names;
        // Reads the gadgets in display order. The cast holds because the lists passed in are made
        // of maze rows, whose column 0 is the name.
        for (engine::Gadget* g = list.Head(); g; g = g->Next())
            names.push_back(static_cast<MazeRow*>(g)->GetLineText(0));
        return names;
    }
    std::vector<std::string> ChosenFiles() const
    {
        std::vector<std::string> files;
        // Stops at count, as entries beyond it are not part of the choice.
        for (std::uint32_t i = 0; i < menu->ChosenMazes().count; ++i)
            files.emplace_back(menu->ChosenMazes().entries[i].GetFileName());
        return files;
    }
    // Enters the screen, built into the screen list the first time.
    void Open()
    {
        // The flag keeps the menu from being added to the screen list twice. Later calls make it
        // the current screen and activate it again, which is how a test re-enters with other
        // settings.
        if (!built) {
            built = true;
            Enter(menu);
            return;
        }
        engine::CurrentScreen = menu;
        menu->Activate();
    }
    void DoubleClick(const engine::Gadget2D& row)
    {
        engine::test::PointAt(row);
        for (int i = 0; i < 2; ++i)
            Frame();
        // Two presses, each a frame down and a frame up, with no idle frame between them, so that
        // they are close enough to count as a double click.
        for (int i = 0; i < 2; ++i) {
            Frame(true);
            Frame();
        }
        Frame();
    }

    MazeOptionsMenu* menu = new MazeOptionsMenu();
    bool built = false;
    StandInScreen* run = nullptr;
    StandInScreen* character = nullptr;
    StandInScreen* mainMenu = nullptr;
};

TEST_F(MazeOptionsMenuTest, SinglePlayOffersTheSingleMazesThatSeatThePlayerAndTheComputers)
{
    game::AIConfig computers;
    // Two entries name a hero and the rest hold 2, which here means no computer player. With the
    // human player that makes three to seat.
    computers.hero = { 0, 1, 2, 2, 2, 2, 2 };
    computers.SaveFile();
    Kind(game::Maze::kSingleTournament);
    EXPECT_EQ(MazeOptionsMenu::PlayersToSeat(), 3u);
    Open();
    // Duo has two places and is left out. The first remaining row is selected without a click.
    EXPECT_EQ(Names(*menu->AvailableList()), (std::vector<std::string> { "Trio", "Quad" }));
    EXPECT_EQ(menu->AvailableList()->GetSelectedIndex(), 0u);
    EXPECT_EQ(menu->ChosenList()->Count(), 0u);
    EXPECT_FALSE(menu->ChatEntry()->IsEnabled());
}

TEST_F(MazeOptionsMenuTest, GamepadsAndTournamentsOfferTheMultiplayerMazesForTheirPlayers)
{
    // For gamepads the number of pads counts and the player count does not: with 4 pads just
    // Bigarena fits, with 2 all three do. The tournament goes by its 3 players, which also leaves
    // Bigarena alone, and it is the one case with chat.
    const struct {
        std::uint32_t kind;
        std::uint32_t players;
        std::uint32_t pads;
        std::vector<std::string> offered;
        bool chat;
    } cases[] = {
        { game::Maze::kLocalMultiplayer, 1, 4, { "Bigarena" }, false },
        { game::Maze::kLocalMultiplayer, 1, 2, { "Arena", "Bigarena", "Pair" }, false },
        { 0x10, 3, 0, { "Bigarena" }, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        Kind(c.kind, c.players);
        engine::HostingFlag = 1;
        engine::TheJoystickTable.count = c.pads;
        Open();
        EXPECT_EQ(Names(*menu->AvailableList()), c.offered);
        EXPECT_EQ(menu->ChatEntry()->IsEnabled(), c.chat);
        // The screen is left before the next case changes the globals and enters it again.
        menu->Deactivate();
    }
}

TEST_F(MazeOptionsMenuTest, AddAndRemoveBuildTheChosenListInItsOrder)
{
    Kind(game::Maze::kLocalMultiplayer);
    engine::TheJoystickTable.count = 2;
    Open();
    // Adds the row selected on entry, Arena.
    Click(*menu->AddButton());
    EXPECT_EQ(ChosenFiles(), (std::vector<std::string> { "Arena.MAZ" }));
    EXPECT_EQ(menu->ChosenList()->GetSelectedIndex(), 0u) << "the first chosen maze is selected";
    // Index 2 is still Pair, since adding a maze leaves it in the available list.
    menu->AvailableList()->SelectIndex(2, false);
    Click(*menu->AddButton());
    menu->AvailableList()->SelectIndex(1, false);
    Click(*menu->AddButton());
    EXPECT_EQ(ChosenFiles(), (std::vector<std::string> { "Arena.MAZ", "Pair.MAZ", "Bigarena.MAZ" }));
    EXPECT_EQ(Names(*menu->ChosenList()), (std::vector<std::string> { "Arena", "Pair", "Bigarena" }));

    // Selects Pair, the middle one, so a removal at either end or from just one of the two lists
    // would show up.
    menu->ChosenList()->SelectIndex(1, false);
    Click(*menu->RemoveButton());
    EXPECT_EQ(ChosenFiles(), (std::vector<std::string> { "Arena.MAZ", "Bigarena.MAZ" }));
    EXPECT_EQ(Names(*menu->ChosenList()), (std::vector<std::string> { "Arena", "Bigarena" }));
    // No row is picked before these two clicks: the selection passes to a remaining maze after
    // each removal, until none is left.
    Click(*menu->RemoveButton());
    Click(*menu->RemoveButton());
    EXPECT_TRUE(ChosenFiles().empty());
    EXPECT_EQ(menu->ChosenList()->GetSelected(), nullptr);
    Click(*menu->RemoveButton());
    EXPECT_TRUE(ChosenFiles().empty()) << "Remove without a selection does nothing";
}

TEST_F(MazeOptionsMenuTest, ATournamentPlaysAtMostElevenMazesAGameOnOneMachineMore)
{
    for (std::uint32_t kind : { 0x10u, game::Maze::kLocalMultiplayer }) {
        SCOPED_TRACE(kind);
        Kind(kind, 2);
        engine::HostingFlag = 1;
        engine::TheJoystickTable.count = 2;
        Open();
        // The same maze is added again and again, since duplicates are allowed. Eleven is also the
        // number of entries a maze list message can hold. The second round counts from zero, so
        // re-entering has emptied the earlier choice.
        for (int i = 0; i < 12; ++i)
            Click(*menu->AddButton());
        EXPECT_EQ(menu->ChosenMazes().count, kind == 0x10 ? 11u : 12u);
        menu->Deactivate();
    }
}

TEST_F(MazeOptionsMenuTest, ADoubleClickChoosesAMazeAndOpensItsRulesWhichTheRowThenShows)
{
    Kind(game::Maze::kLocalMultiplayer);
    engine::TheJoystickTable.count = 2;
    Open();
    DoubleClick(*menu->AvailableList()->GetSelected());
    ASSERT_EQ(ChosenFiles(), (std::vector<std::string> { "Arena.MAZ" }));
    ASSERT_FALSE(menu->ConfigDialog().IsClosed());
    // The dialog edits the chosen copy in place, so the rules differ per chosen maze and the
    // available one keeps its own.
    EXPECT_EQ(menu->ConfigDialog().target, &menu->ChosenMazes().entries[0]);
    // The rules change in the dialog; its Go closes it and the row shows them.
    menu->ConfigDialog().target->goalFlags = Dialog::kTimed;
    menu->ConfigDialog().target->timeLimit = 90;
    Click(*menu->ConfigDialog().GoButton());
    EXPECT_TRUE(menu->ConfigDialog().IsClosed());
    // Column 2 is the kind of game and column 3 the time, where 90 seconds read as 1:30.
    auto* row = static_cast<MazeRow*>(menu->ChosenList()->Head());
    EXPECT_EQ(row->GetLineText(2), "T");
    EXPECT_EQ(row->GetLineText(3), "1:30");
}

TEST_F(MazeOptionsMenuTest, OnlyATournamentsHostSendsItsListAndAJoinerTakesTheHostsList)
{
    Kind(0x10, 2);
    engine::HostingFlag = 1;
    Open();
    Click(*menu->AddButton());
    std::vector<lobby::MazeListEntry> sent;
    // Returns true when there is a list to send and fills the vector from the chosen mazes.
    ASSERT_TRUE(menu->WriteMazeList(sent));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].file, "Arena.MAZ");

    engine::HostingFlag = 0;
    EXPECT_FALSE(menu->WriteMazeList(sent)) << "a joiner sends no list";
    Kind(game::Maze::kLocalMultiplayer);
    EXPECT_FALSE(menu->WriteMazeList(sent)) << "nor does a game on one machine";

    Kind(0x10, 2);
    std::vector<lobby::MazeListEntry> host = { ToListEntry(Maze("Pair", 2, 12)), ToListEntry(Maze("Arena", 2)) };
    // The host's list replaces the joiner's whole choice, including the Arena added above, and
    // keeps the host's order.
    menu->ReadMazeList(host);
    EXPECT_EQ(ChosenFiles(), (std::vector<std::string> { "Pair.MAZ", "Arena.MAZ" }));
    EXPECT_EQ(Names(*menu->ChosenList()), (std::vector<std::string> { "Pair", "Arena" }));
    // An empty list is valid and clears both the array and the rows.
    menu->ReadMazeList({});
    EXPECT_TRUE(ChosenFiles().empty());
    EXPECT_EQ(menu->ChosenList()->Count(), 0u);
}

TEST_F(MazeOptionsMenuTest, GoLaunchesAGameOnOneMachineWithItsChosenList)
{
    Kind(game::Maze::kLocalMultiplayer);
    engine::TheJoystickTable.count = 2;
    Open();
    Click(*menu->GoButton());
    EXPECT_EQ(run->activations, 0) << "nothing chosen, nothing launched";
    // Picks Pair before Arena, so the launch must follow the order of choice and not that of the
    // available list.
    menu->AvailableList()->SelectIndex(2, false);
    Click(*menu->AddButton());
    menu->AvailableList()->SelectIndex(0, false);
    Click(*menu->AddButton());
    Click(*menu->GoButton());
    EXPECT_EQ(run->activations, 1);
    EXPECT_EQ(game::GameSession().GetFileName(), "Pair.MAZ");
    // Loads the list from disk, which proves that Go saved it and did not merely start the maze.
    game::MazeList saved;
    saved.LoadFile("");
    ASSERT_EQ(saved.count, 2u);
    EXPECT_EQ(saved.entries[1].GetFileName(), "Arena.MAZ");
}

TEST_F(MazeOptionsMenuTest, ALaunchStartsTheTournamentListAtItsFirstMazeWithAnEmptyScoreTable)
{
    // The score screen has to be in the screen list before the launch, which resets it.
    auto* score = new game::ScoreMode();
    engine::ScreenList().Append(score);
    // The table of a game played before: two mazes of three, the first player won one.
    Set("", { Maze("Duo", 2), Maze("Trio", 3), Maze("Quad", 4) });
    game::MazeList earlier;
    earlier.LoadFile("");
    // Two mazes of the three count as played.
    earlier.currentEntry = 2;
    earlier.SaveFile(engine::SavesFolder.c_str());
    game::Maze& session = game::GameSession();
    session.rules.goalFlags = game::Maze::kSingleTournament | game::Maze::kGoalShare;
    session.players.playerCount = 2;
    // The first player leads 5 to 1, so activating the score screen credits the win to slot 0.
    session.players.slots[0].score = 5;
    session.players.slots[1].score = 1;
    score->Activate();
    score->Deactivate();
    // Confirms that the old table is really filled; otherwise the zeros checked after the launch
    // would prove nothing.
    ASSERT_EQ(score->Wins(0), 1u);
    ASSERT_EQ(score->MazesPlayed(), 2u);

    Kind(game::Maze::kLocalMultiplayer);
    engine::TheJoystickTable.count = 2;
    Open();
    menu->AvailableList()->SelectIndex(0, false);
    Click(*menu->AddButton());
    Click(*menu->GoButton());
    ASSERT_EQ(run->activations, 1);
    EXPECT_EQ(score->Wins(0), 0u);
    EXPECT_EQ(score->MazesPlayed(), 0u);
    game::MazeList saved;
    saved.LoadFile("");
    EXPECT_EQ(saved.count, 1u);
    // The earlier list stood at entry 2, and the new one has a single maze, so the position must
    // return to 0.
    EXPECT_EQ(saved.currentEntry, 0u);
}

TEST_F(MazeOptionsMenuTest, BackLeadsToTheMainMenuFromGamepadsElseToTheCharacterChoice)
{
    const struct {
        std::uint32_t kind;
        StandInScreen* target;
    } cases[] = { { game::Maze::kLocalMultiplayer, mainMenu }, { game::Maze::kSingleTournament, character },
        { 0x20, character } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        Kind(c.kind, 2);
        engine::TheJoystickTable.count = 2;
        Open();
        // Two of the cases share the character screen, whose count keeps growing, so the check is
        // for one more activation.
        const int before = c.target->activations;
        Click(*menu->BackButton());
        EXPECT_EQ(c.target->activations, before + 1);
    }
}

TEST_F(MazeOptionsMenuTest, ATournamentOfOneAsksForASecondPlayerWhoseArrivalClosesTheMessage)
{
    Kind(0x10, 1);
    engine::HostingFlag = 1;
    Open();
    Click(*menu->AddButton());
    Click(*menu->GoButton());
    ASSERT_NE(menu->MessageBox(), nullptr);
    EXPECT_EQ(run->activations, 0);
    // Stands in for a second player joining. The next frame notices the count and closes the
    // message without a click.
    game::GameSession().players.playerCount = 2;
    Frame();
    EXPECT_EQ(menu->MessageBox(), nullptr);
}

TEST_F(MazeOptionsMenuTest, TheChatLogScrollsToItsNewestLines)
{
    Kind(0x10, 2);
    Open();
    // With nine visible rows, twelve lines can scroll by 12 - 9 = 3 at most. Four from the end
    // would be 8, so the limit decides.
    for (int i = 0; i < 12; ++i)
        menu->AddChatLine("LINE " + std::to_string(i));
    EXPECT_EQ(menu->ChatLog()->Count(), 12u);
    // Four lines from the end, as far as the nine rows of the log let it: the newest line shows.
    EXPECT_EQ(menu->ChatLog()->Scrollbar()->value, 3);
    menu->Activate();
    EXPECT_EQ(menu->ChatLog()->Count(), 0u) << "every entry starts with an empty chat";
}

TEST_F(MazeOptionsMenuTest, AMissingMazeFileIsFoundByItsPlaceInTheChosenList)
{
    Kind(0x10, 2);
    Open();
    menu->ReadMazeList(std::vector<lobby::MazeListEntry> {
        ToListEntry(Maze("Arena", 2)), ToListEntry(Maze("Pair", 2)), ToListEntry(Maze("Gone", 2)) });
    // A maze counts as present if either its source file or its built file exists. Arena gets the
    // first and Pair the second, so Gone, at index 2, is the one reported.
    const std::string multi = std::string("DATARAW/") + "MAZES/MULTI/";
    std::filesystem::create_directories(gadgets.rig.test.folder.Path() / multi);
    // The temporary stream closes at the end of the statement, so the file is complete on disk
    // before the search.
    std::ofstream(gadgets.rig.test.folder.Path() / (multi + "Arena.MAZ")) << "source";
    // This local path hides the fixture's flag of the same name, so calling Open is still fine but
    // the flag cannot be named directly here.
    const std::string built = std::string("DATA/") + "MAZES/MULTI/";
    std::filesystem::create_directories(gadgets.rig.test.folder.Path() / built);
    std::ofstream(gadgets.rig.test.folder.Path() / (built + "Pair.MAZ")) << "built";
    EXPECT_EQ(menu->FindMissingMaze(), 2);
    std::ofstream(gadgets.rig.test.folder.Path() / (multi + "Gone.MAZ")) << "source";
    // With the third file in place nothing is missing, and -1 says so, as 0 is a valid place in
    // the list.
    EXPECT_EQ(menu->FindMissingMaze(), -1);
}

} // namespace
} // namespace frontend::test
