/*
 * Drives the board through whole turns without a window and checks cells, free list, score, turn
 * state and scene against one another. A case starts a new game or loads a fixed position, sends
 * clicks through the driver and then lets simulated time pass, since a turn goes on only while the
 * clock advances and the frame moves run. Moves, drops and clears are timed, so the state right
 * after a click is one in progress, and final boards are compared once the driver has settled.
 * Drops can be predicted because the clock seeds a new game, while the first drop after a load
 * starts from the generator's initial state.
 */
#include "puzzle/game/CGameBoard.h"

#include "PuzzleTestSupport.h"
#include "puzzle/headless/MovePlanner.h"

#include <gtest/gtest.h>
#include <vector>

namespace puzzle {
namespace {

using test::BoardRows;
using test::DriverFixture;
using test::ExpectSceneMatchesBoard;
using test::LineFreeFullBoard;
using test::Position;

// Counts from the cells themselves, so it can disagree with FreeCells(): after some drops a
// vacated cell is empty but not on that list.
int GemCount(const CGameBoard& board)
{
    // The comparison adds 1 for a gem and 0 for an empty cell.
    int count = 0;
    for (const std::int8_t cell : board.Board())
        count += cell != kEmpty;
    return count;
}

// Runs frames until the board waits for the player, recording every turn state it passes
// through, including those that last only one of the two moves of a frame.
std::vector<TurnState> PlayOut(GameDriver& driver)
{
    // The state before the first frame goes in first, so a list made right after a click starts
    // with Moving.
    std::vector<TurnState> states { driver.Board().State() };
    // The limit turns a board that never comes to rest into a failed comparison instead of a hang.
    for (int frame = 0; frame < 1000; ++frame) {
        driver.Clock().Advance(GameDriver::kFrameMilliseconds);
        for (int move = 0; move < 2; ++move) {
            driver.Board().OnFrameMove();
            if (driver.Board().State() != states.back())
                states.push_back(driver.Board().State());
        }
        // Idle alone is not the end, because gems can still be falling in that state, as they do
        // after NewGame. The animation time has to reach its duration too.
        if (driver.Board().State() == TurnState::Idle && driver.Board().AnimTime() >= driver.Board().AnimDuration())
            break;
    }
    return states;
}

// Strings are rows from the top and characters are columns, so the lone 1 is at (6, 6) and the row
// of four covers (0, 4) to (3, 4). Moving the lone gem to (4, 4) makes a line of five; moving it
// elsewhere leads to a drop.
constexpr BoardRows kFourOnRowFour = { ".........", ".........", ".........", ".........", "1111.....", ".........",
    "......1..", ".........", "........." };

TEST(CGameBoard, NewGameDropsThreeGemsSeededByTheClock)
{
    DriverFixture a(5000);
    a.Board().NewGame();
    EXPECT_EQ(GemCount(a.Board()), 3);
    // 81 cells less the three gems.
    EXPECT_EQ(a.Board().FreeCells().size(), 78u);
    // The state is already Idle although the three gems have yet to fall; clicks are accepted
    // meanwhile.
    EXPECT_EQ(a.Board().State(), TurnState::Idle);
    EXPECT_EQ(a.Board().Score(), 0);
    EXPECT_FALSE(a.Board().GameOver());
    ExpectSceneMatchesBoard(a.Board(), a.driver->Scene());

    DriverFixture same(5000);
    same.Board().NewGame();
    EXPECT_EQ(same.Board().Board(), a.Board().Board());
    // A start time one higher is enough for another board, while the equal time above repeats the
    // same one.
    DriverFixture other(5001);
    other.Board().NewGame();
    EXPECT_NE(other.Board().Board(), a.Board().Board());
}

// Pins the order in which random numbers are used: colour first, then place, for each gem in turn.
// Any extra draw, or a swap of the two, changes the games that follow from a given state.
TEST(CGameBoard, FirstDropAfterALoadFollowsTheGeneratorsInitialState)
{
    DriverFixture fx;
    ASSERT_TRUE(fx.Board().RestorePosition(Position(kFourOnRowFour)));
    GameDriver& driver = *fx.driver;
    driver.LeftClick({ 6, 6 });
    driver.LeftClick({ 8, 8 });
    ASSERT_EQ(fx.Board().State(), TurnState::Moving);
    // This is a copy, taken while the gem still moves and before the drop changes the board's own
    // list. The loop below then shortens it the way the drop is expected to.
    std::vector<BoardPoint> free = fx.Board().FreeCells();
    // The vacated cell (6, 6) takes none of the next three gems.
    EXPECT_EQ(std::count(free.begin(), free.end(), BoardPoint { 6, 6 }), 0);

    // From state 1 the runtime generator draws 41, 18467, 6334, 26500, 19169, 15724: colours
    // 1 + r * 7 / 32768 and free-list places count * r / 32768, taken in turn.
    const struct {
        // Integer division keeps colours in 1 to 7. The three draws give 1 + 0 = 1 for 41, 1 + 1 =
        // 2 for 6334 and 1 + 4 = 5 for 19169.
        int colourDraw;
        int placeDraw;
    } draws[] = { { 41, 18467 }, { 6334, 26500 }, { 19169, 15724 } };
    std::vector<std::pair<BoardPoint, int>> expected;
    for (const auto& d : draws) {
        // The draw is scaled to the length of the list as it is now. With 75 cells listed, 75 *
        // 18467 / 32768 gives index 42; the next gem chooses among 74.
        const auto place = static_cast<std::size_t>(static_cast<long long>(free.size()) * d.placeDraw / 32768);
        expected.emplace_back(free[place], 1 + d.colourDraw * 7 / 32768);
        // Erasing keeps the order of the remaining cells, which matters because the next draw is
        // an index into them. Swapping with the last entry would lead to other places.
        free.erase(free.begin() + static_cast<std::ptrdiff_t>(place));
    }
    ASSERT_TRUE(driver.Settle());
    for (const auto& [cell, colour] : expected) {
        SCOPED_TRACE(testing::Message() << cell.x << "," << cell.y);
        EXPECT_EQ(fx.Board().CellAt(cell.x, cell.y), colour);
    }
    EXPECT_EQ(GemCount(fx.Board()), 8);
    // The list still lacks (6, 6) after the drop, although that cell is empty.
    EXPECT_EQ(fx.Board().FreeCells(), free);
}

// The vacated cell is held back while three other cells are free, and joins the list when there
// are fewer. With four empty cells the three gems fill the others and (8, 8) stays empty; with
// three empty cells it is needed and takes a gem. The game ends in both cases, because the end
// follows from the free list being used up and not from the board being full.
TEST(CGameBoard, DropOnANearlyFullBoardPlacesOnlyWhatFitsAndEndsTheGame)
{
    // A full board without lines, the moving gem at (8, 8) beside the empty target (7, 8), and
    // some further empty cells.
    const struct {
        const char* name;
        std::vector<BoardPoint> otherEmpty;
        int dropped;
        int emptyAtEnd;
    } cases[] = {
        { "four free: the vacated cell is kept out and stays empty", { { 0, 0 }, { 3, 2 }, { 5, 5 } }, 3, 1 },
        { "three free: the vacated cell takes a gem", { { 0, 0 }, { 3, 2 } }, 3, 0 },
        { "two free: two gems fall", { { 3, 2 } }, 2, 0 },
        { "one free: one gem falls", {}, 1, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DriverFixture fx(1000, "Pat");
        // The argument is the score of the position, which comes back as the 7 in the high score
        // entry below.
        SavedGame position = LineFreeFullBoard(7);
        position.board[CellIndex(7, 8)] = kEmpty;
        for (const BoardPoint p : c.otherEmpty)
            position.board[CellIndex(p)] = kEmpty;
        ASSERT_TRUE(fx.Board().RestorePosition(position));
        // The move itself keeps the number of gems, so a difference from this count comes from the
        // drop.
        const int before = GemCount(fx.Board());

        ASSERT_TRUE(fx.driver->Move({ 8, 8 }, { 7, 8 }));
        EXPECT_EQ(GemCount(fx.Board()), before + c.dropped);
        EXPECT_EQ(kCellCount - GemCount(fx.Board()), c.emptyAtEnd);
        // Holds in the first case too, where one cell of the board is still empty.
        EXPECT_TRUE(fx.Board().FreeCells().empty());
        EXPECT_TRUE(fx.Board().GameOver());
        EXPECT_EQ(fx.Board().State(), TurnState::Idle);
        EXPECT_EQ(fx.driver->Dialogs().NamePrompts(), 1);
        ASSERT_EQ(fx.Board().HighScores().Entries().size(), 1u);
        EXPECT_EQ(fx.Board().HighScores().Entries()[0], (HighScoreEntry { "Pat", 7 }));
        ExpectSceneMatchesBoard(fx.Board(), fx.driver->Scene());

        // Nothing moves any more until a new game.
        const BoardCells finalBoard = fx.Board().Board();
        // Ten seconds and a click on a gem must neither change the board nor ask for the name a
        // second time.
        fx.driver->Step(10000);
        fx.driver->LeftClick({ 0, 1 });
        EXPECT_EQ(fx.Board().Board(), finalBoard);
        EXPECT_EQ(fx.driver->Dialogs().NamePrompts(), 1);
    }
}

// The end of the game may be decided only after lines made by the drop are cleared, since the
// clear frees cells again.
TEST(CGameBoard, DropCompletingALineOnTheLastFreeCellsDoesNotEndTheGame)
{
    // After the move the free cells are (0,0), (4,0) and the vacated (8,8). From the generator's
    // initial state the first gem is colour 1 on the second free cell, (4,0), which completes the
    // row of 1s; the other two gems fill the rest.
    SavedGame position = LineFreeFullBoard(3);
    // Four 1s at columns 5 to 8 leave (4, 0) as the cell that completes five. Of the three free
    // cells the first place draw picks 3 * 18467 / 32768 = 1, the second on the list, and its
    // colour draw 41 gives colour 1.
    for (int col = 5; col < 9; ++col)
        position.board[CellIndex(col, 0)] = 1;
    for (const BoardPoint p : { BoardPoint { 0, 0 }, BoardPoint { 4, 0 }, BoardPoint { 7, 8 } })
        position.board[CellIndex(p)] = kEmpty;
    DriverFixture fx;
    ASSERT_TRUE(fx.Board().RestorePosition(position));

    fx.driver->LeftClick({ 8, 8 });
    fx.driver->LeftClick({ 7, 8 });
    const std::vector<TurnState> states = PlayOut(*fx.driver);
    // Dropping comes back after the clear, but no new gems fall: the five cleared cells are still
    // empty at the end. PlayOut looks after each frame move, so a state that lasts for one move is
    // listed as well.
    const std::vector<TurnState> expected { TurnState::Moving, TurnState::Dropping, TurnState::ClearingAfterDrop,
        TurnState::Dropping, TurnState::Idle };
    EXPECT_EQ(states, expected);
    EXPECT_FALSE(fx.Board().GameOver());
    // The position starts with 3 points and the line of five gems adds 5.
    EXPECT_EQ(fx.Board().Score(), 3 + 5);
    EXPECT_EQ(fx.Board().LastGain(), 5);
    for (int col = 4; col < 9; ++col)
        EXPECT_EQ(fx.Board().CellAt(col, 0), kEmpty);
    EXPECT_EQ(fx.Board().FreeCells().size(), 5u);
    EXPECT_EQ(fx.driver->Dialogs().NamePrompts(), 0);
    ExpectSceneMatchesBoard(fx.Board(), fx.driver->Scene());
}

// A line made by the player's own move goes from the clear straight to Idle, without Dropping in
// between. The five gems are all there were, so the board ends empty, with the vacated cell back
// on the free list.
TEST(CGameBoard, MoveCompletingALineScoresWithoutADrop)
{
    DriverFixture fx;
    ASSERT_TRUE(fx.Board().RestorePosition(Position(kFourOnRowFour, 1)));
    fx.driver->LeftClick({ 6, 6 });
    fx.driver->LeftClick({ 4, 4 });
    const std::vector<TurnState> states = PlayOut(*fx.driver);
    const std::vector<TurnState> expected { TurnState::Moving, TurnState::ClearingAfterMove, TurnState::Idle };
    EXPECT_EQ(states, expected);
    EXPECT_EQ(GemCount(fx.Board()), 0);
    EXPECT_EQ(fx.Board().Score(), 6);
    EXPECT_EQ(fx.Board().LastGain(), 5);
    EXPECT_EQ(fx.Board().FreeCells().size(), 81u);
    const std::vector<Motif> motifs { Motif::Select, Motif::Move, Motif::RemoveLines };
    EXPECT_EQ(fx.driver->Motifs().Played(), motifs);
    ExpectSceneMatchesBoard(fx.Board(), fx.driver->Scene());
}

// The cells keep their gems during the fade and are emptied when it ends. Code that reads the
// board during ClearingAfterMove therefore still sees the finished line.
TEST(CGameBoard, LinesFadeBeforeTheyVanish)
{
    DriverFixture fx;
    ASSERT_TRUE(fx.Board().RestorePosition(Position(kFourOnRowFour, 1)));
    fx.driver->LeftClick({ 6, 6 });
    fx.driver->LeftClick({ 4, 4 });
    while (fx.Board().State() == TurnState::Moving)
        fx.driver->Step();
    ASSERT_EQ(fx.Board().State(), TurnState::ClearingAfterMove);
    fx.driver->Step(500);
    const auto& gem = fx.driver->Scene().GemAt(CellIndex(0, 4));
    ASSERT_TRUE(gem.has_value());
    // The expected value comes from the board's own time, so the check does not depend on how much
    // of the 500 ms fell into this state. At time 0.5 the gem would be at 0.5 and the shadow,
    // which starts half transparent, at 0.25.
    EXPECT_NEAR(gem->gemAlpha, 1 - fx.Board().AnimTime(), 1e-6);
    EXPECT_NEAR(gem->shadowAlpha, 0.5f - 0.5f * fx.Board().AnimTime(), 1e-6);
    EXPECT_EQ(fx.Board().CellAt(0, 4), 1);
    // With the 500 ms above this makes 1.1 seconds, enough to finish the fade.
    fx.driver->Step(600);
    EXPECT_EQ(fx.Board().State(), TurnState::Idle);
    EXPECT_FALSE(fx.driver->Scene().GemAt(CellIndex(0, 4)).has_value());
}

// A trick tries colours in rising order and stops at the first that completes a line. In the
// second case colour 1 completes the row and colour 2 would complete the column; 1 wins, so only
// the row's 5 points are added. If no colour works, the gem keeps its colour and the trick is not
// spent.
TEST(CGameBoard, TrickRecoloursTheGemOnlyWhenALineCompletes)
{
    const struct {
        const char* name;
        BoardRows rows;
        std::int32_t score;
        std::int32_t tricks;
        BoardPoint gem;
        bool recoloured;
        // In the third case the trick is spent, but going from 45 to 50 points earns another, so
        // the count stays at 1.
        std::int32_t tricksAfter;
        std::int32_t scoreAfter;
    } cases[] = {
        { "completes the row with colour 1",
            { ".........", ".........", ".........", ".........", "11113....", ".........", ".........", ".........",
                "........." },
            1, 1, { 4, 4 }, true, 0, 6 },
        { "the first colour that completes a line wins",
            { "....2....", "....2....", "....2....", "....2....", "11116....", ".........", ".........", ".........",
                "........." },
            1, 2, { 4, 4 }, true, 1, 6 },
        { "a trick that earns a trick keeps the count",
            { ".........", ".........", ".........", ".........", "11113....", ".........", ".........", ".........",
                "........." },
            45, 1, { 4, 4 }, true, 1, 50 },
        { "no colour completes a line",
            { ".........", ".........", ".........", ".........", "1113.....", ".........", ".........", ".........",
                "........." },
            1, 1, { 3, 4 }, false, 1, 1 },
        { "no trick in hand",
            { ".........", ".........", ".........", ".........", "11113....", ".........", ".........", ".........",
                "........." },
            1, 0, { 4, 4 }, false, 0, 1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DriverFixture fx;
        ASSERT_TRUE(fx.Board().RestorePosition(Position(c.rows, c.score, c.tricks)));
        const BoardCells before = fx.Board().Board();
        fx.driver->RightClick(c.gem);
        // Score and trick count are already settled at the click, before the fade has run.
        EXPECT_EQ(fx.Board().Tricks(), c.tricksAfter);
        EXPECT_EQ(fx.Board().Score(), c.scoreAfter);
        if (!c.recoloured) {
            EXPECT_EQ(fx.Board().Board(), before);
            EXPECT_EQ(fx.Board().State(), TurnState::Idle);
            continue;
        }
        EXPECT_EQ(fx.Board().State(), TurnState::ClearingAfterMove);
        EXPECT_EQ(fx.driver->Scene().GemAt(CellIndex(c.gem))->colour, 1);
        // Taken during the clear, so the five gems of the line are still counted.
        const int gemsBefore = GemCount(fx.Board());
        ASSERT_TRUE(fx.driver->Settle());
        EXPECT_EQ(fx.Board().State(), TurnState::Idle);
        EXPECT_EQ(GemCount(fx.Board()), gemsBefore - 5); // no drop follows a trick
        ExpectSceneMatchesBoard(fx.Board(), fx.driver->Scene());
    }
}

// The right click goes to another gem than the selected one. If the old selection outlived the
// trick, the later click on the empty cell (0, 0) would send the gem at (8, 8) there.
TEST(CGameBoard, TrickEndsASelection)
{
    DriverFixture fx;
    ASSERT_TRUE(fx.Board().RestorePosition(Position({ ".........", ".........", ".........", ".........", "11113....",
                                                        ".........", ".........", ".........", "........2" },
        1, 1)));
    fx.driver->LeftClick({ 8, 8 });
    ASSERT_EQ(fx.Board().State(), TurnState::Selected);
    fx.driver->RightClick({ 4, 4 });
    EXPECT_EQ(fx.Board().State(), TurnState::ClearingAfterMove);
    ASSERT_TRUE(fx.driver->Settle());
    EXPECT_EQ(fx.Board().State(), TurnState::Idle);
    fx.driver->LeftClick({ 0, 0 }); // a tile click needs a selection
    EXPECT_EQ(fx.Board().State(), TurnState::Idle);
}

TEST(CGameBoard, ClicksSelectAndMoveOnlyWhenTheyMay)
{
    // The four 2s touch (4, 4) on its sides while its diagonal neighbours are empty. That it
    // cannot be reached shows that paths do not run diagonally.
    constexpr BoardRows kWalledIn = { "1........", ".........", ".........", "....2....", "...2.2...", "....2....",
        ".........", ".........", "........3" };
    DriverFixture fx;
    ASSERT_TRUE(fx.Board().RestorePosition(Position(kWalledIn)));
    GameDriver& driver = *fx.driver;

    driver.LeftClick({ 1, 1 }); // a tile while idle
    EXPECT_EQ(fx.Board().State(), TurnState::Idle);

    driver.LeftClick({ 0, 0 });
    EXPECT_EQ(fx.Board().State(), TurnState::Selected);
    EXPECT_EQ(fx.Board().Selected(), (BoardPoint { 0, 0 }));
    driver.LeftClick({ 8, 8 }); // another gem takes over the selection
    EXPECT_EQ(fx.Board().Selected(), (BoardPoint { 8, 8 }));

    const BoardCells before = fx.Board().Board();
    driver.LeftClick({ 4, 4 }); // walled in: nothing moves, the gem stays selected
    EXPECT_EQ(fx.Board().State(), TurnState::Selected);
    EXPECT_EQ(fx.Board().Board(), before);
    EXPECT_EQ(fx.Board().Selected(), (BoardPoint { 8, 8 }));
    driver.Step(60000); // the bounce never ends the selection by time
    EXPECT_EQ(fx.Board().State(), TurnState::Selected);

    driver.LeftClick({ 7, 8 });
    EXPECT_EQ(fx.Board().State(), TurnState::Moving);
    driver.LeftClick({ 0, 0 }); // ignored while the gem moves
    driver.RightClick({ 0, 0 });
    EXPECT_EQ(fx.Board().State(), TurnState::Moving);
    // During the move Selected() is still the starting cell, not the target.
    EXPECT_EQ(fx.Board().Selected(), (BoardPoint { 8, 8 }));
}

// The state is Idle while the first gems fall, so the player need not wait for them to land.
TEST(CGameBoard, ClickDuringTheFirstFallSelects)
{
    DriverFixture fx;
    fx.Board().NewGame();
    int gemCell = -1;
    // Stops at the first gem in index order; the three gems of a new game make sure there is one.
    for (int cell = 0; cell < kCellCount && gemCell < 0; ++cell)
        if (fx.Board().Board()[cell] != kEmpty)
            gemCell = cell;
    fx.driver->Step(); // the gems are still falling
    ASSERT_LT(fx.Board().AnimTime(), fx.Board().AnimDuration());
    fx.driver->LeftClick(CellPoint(gemCell));
    EXPECT_EQ(fx.Board().State(), TurnState::Selected);
}

// From (0, 0) to (3, 0) the path has four points, with keys at 0, 0.2, 0.4 and 0.6 seconds. The
// gem then rests for 0.2 seconds, so the state changes at 0.8 and not when the last key is
// reached.
TEST(CGameBoard, MoveRunsFiveStepsASecondAlongItsPath)
{
    DriverFixture fx;
    ASSERT_TRUE(fx.Board().RestorePosition(Position({ "1........", ".........", ".........", ".........", ".........",
        ".........", ".........", ".........", "........." })));
    fx.driver->LeftClick({ 0, 0 });
    fx.driver->LeftClick({ 3, 0 });
    ASSERT_EQ(fx.Board().State(), TurnState::Moving);
    EXPECT_FLOAT_EQ(fx.Board().AnimDuration(), 0.8f); // four points of 0.2 s, the last resting

    const HeadlessScene& scene = fx.driver->Scene();
    // Animation 0 belongs to the gem and 1 to its shadow; both get a key for each point of the
    // path.
    const auto& gem = scene.AnimationAt(0).animation;
    const auto& shadow = scene.AnimationAt(1).animation;
    ASSERT_EQ(gem.positionKeys.size(), 4u);
    ASSERT_EQ(shadow.positionKeys.size(), 4u);
    EXPECT_EQ(gem.positionKeys.back(), (AnimationKey { 0.6f, { 3.2f, 0.05f, 0.2f } }));
    EXPECT_EQ(shadow.positionKeys.front(), (AnimationKey { 0.0f, { -0.4f, 0.05f, 0.2f } }));
    EXPECT_EQ(gem.scaleKeys, (std::vector<AnimationKey> { { 0, { 1, 1, 1 } } }));
    EXPECT_EQ(gem.options,
        unsigned { kAnimationOpen | kAnimationLinearPosition | kAnimationScaleAndRotation | kAnimationPosition });
    EXPECT_EQ(scene.AnimatedCell(0), CellIndex(3, 0)); // the animation follows the gem to its cell

    // The last key has passed at 600 ms, yet the move is not over until 780 + 20 = 800 ms.
    fx.driver->Step(780);
    EXPECT_EQ(fx.Board().State(), TurnState::Moving);
    fx.driver->Step(20);
    EXPECT_EQ(fx.Board().State(), TurnState::Dropping);
    EXPECT_FLOAT_EQ(fx.Board().AnimDuration(), 0.5f);
    // Animations 0 to 2 are the falls and 3 to 5 the slides that go with them. Each slide covers 4
    // units in x while its gem falls 4 units in y. The fall takes 0.4 of the 0.5 seconds, and the
    // rest is a pause.
    for (int pick = 0; pick < 3; ++pick) {
        SCOPED_TRACE(pick);
        const auto& fall = scene.AnimationAt(pick).animation;
        ASSERT_EQ(fall.positionKeys.size(), 2u);
        EXPECT_FLOAT_EQ(fall.positionKeys[0].value.y, 4.0f);
        EXPECT_FLOAT_EQ(fall.positionKeys[1].time, 0.4f);
        EXPECT_FLOAT_EQ(fall.positionKeys[1].value.y, 0.0f);
        const auto& slide = scene.AnimationAt(3 + pick).animation;
        EXPECT_FLOAT_EQ(slide.positionKeys[1].value.x - slide.positionKeys[0].value.x, 4.0f);
    }
}

// The path to (8, 8) has at least 17 points, or 3.4 seconds, and one step of two minutes ends it.
// The time left over is not carried into the drop, which needs a step of its own.
TEST(CGameBoard, ALongPauseEndsTheAnimationInOneStep)
{
    DriverFixture fx;
    ASSERT_TRUE(fx.Board().RestorePosition(Position({ "1........", ".........", ".........", ".........", ".........",
        ".........", ".........", ".........", "........." })));
    fx.driver->LeftClick({ 0, 0 });
    fx.driver->LeftClick({ 8, 8 });
    fx.driver->Step(120000); // a modal dialog kept the frames from rendering
    EXPECT_EQ(fx.Board().State(), TurnState::Dropping);
    fx.driver->Step(120000);
    EXPECT_EQ(fx.Board().State(), TurnState::Idle);
    EXPECT_EQ(GemCount(fx.Board()), 4);
}

// The scene allows one gem to be created and refuses the next. The board must then hold just that
// one gem, with 81 - 1 = 80 free cells, and still come to rest.
TEST(CGameBoard, SceneFailureDuringADropKeepsBoardAndSceneInStep)
{
    DriverFixture fx;
    fx.driver->Scene().FailCreateAfter(1);
    fx.Board().NewGame();
    EXPECT_EQ(GemCount(fx.Board()), 1);
    EXPECT_EQ(fx.Board().FreeCells().size(), 80u);
    ExpectSceneMatchesBoard(fx.Board(), fx.driver->Scene());
    ASSERT_TRUE(fx.driver->Settle());
}

TEST(CGameBoard, HeadlessGamesPlayToTheirEnd)
{
    // The last start time is 256 ms short of the 32-bit wrap, so that game also runs its
    // animations across it.
    for (const std::uint32_t start : { 1u, 777u, 123456u, 0xFFFFFF00u }) {
        SCOPED_TRACE(start);
        DriverFixture fx(start, "Bot");
        CGameBoard& board = fx.Board();
        board.NewGame();
        ASSERT_TRUE(fx.driver->Settle());
        std::int32_t lastScore = 0;
        int moves = 0;
        // The limit keeps a game that does not end from looping on; the check after the loop then
        // fails.
        while (!board.GameOver() && moves < 500) {
            // A trick that was played counts as no move and goes back to the loop condition,
            // skipping the checks below until the next move.
            if (board.Tricks() > 0 && fx.driver->AnyTrick())
                continue;
            const auto move = ChooseMove(board.Board());
            ASSERT_TRUE(move.has_value());
            ASSERT_TRUE(fx.driver->Move(move->from, move->to));
            ++moves;

            EXPECT_GE(board.Score(), lastScore);
            lastScore = board.Score();
            ExpectSceneMatchesBoard(board, fx.driver->Scene());
            const auto& free = board.FreeCells();
            for (std::size_t i = 0; i < free.size(); ++i) {
                EXPECT_EQ(board.CellAt(free[i].x, free[i].y), kEmpty);
                // Rising cell indices also rule out duplicates. Drops pick by index into this
                // list, so another order would give other games from the same numbers.
                if (i > 0) {
                    EXPECT_LT(CellIndex(free[i - 1]), CellIndex(free[i]));
                }
            }
        }
        EXPECT_TRUE(board.GameOver());
        EXPECT_GT(board.Score(), 0);
        // The table in the registry is the one the game shows.
        HighScoreTable stored;
        stored.Read(fx.driver->Profile());
        EXPECT_EQ(stored.Entries(), board.HighScores().Entries());
        // The table is shown once for the whole game, with the new entry already in it.
        ASSERT_EQ(fx.driver->Dialogs().ShownTables().size(), 1u);
        EXPECT_EQ(fx.driver->Dialogs().ShownTables()[0], stored.Entries());
    }
}

} // namespace
} // namespace puzzle
