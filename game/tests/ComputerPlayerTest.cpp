/*
 * Checks how computer players choose a direction, plan routes, deal with walls and floors, use
 * items and avoid others. Draw() fills the shared grid from a picture and fits the session's rules
 * to it, AddComputer() then places a player that has already thought once, and MoveTo() sets it on
 * another cell before the next Think(). Directions run from 0 to 7 in eighths of a turn, with 0 as
 * +x, 2 as +y and odd numbers as diagonals; a heading is the direction times 32. The grid, the
 * session, the clock and TheCheese are global, so cases that run in a loop have to clear what the
 * one before left behind.
 */
#include "game/actors/ComputerPlayer.h"

#include "engine/input/InputAI.h"
#include "game/actors/Cheese.h"
#include "game/actors/NeighbourMask.h"
#include "game/maze/GameSession.h"
#include "game/maze/Maze.h"
#include "game/testing/CharacterTestSupport.h"
#include "game/tests/DrawnMaze.h"

#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace game {
namespace {

using State = Character::State;

// Mazes are drawn as DrawnMaze pictures; the computer players play colour 0, so '0' tiles are
// claimed already and '.' tiles are goals.
class ComputerPlayerTest : public test::CharacterTest {
protected:
    // Starting well above zero puts a planTime of 0 a hundred seconds back, beyond even the
    // longest replan interval of 15000 ms.
    ComputerPlayerTest() { env.clock->Set(100000); }

    // The side is read from the grid after the picture has filled it, so the rules match the
    // drawing: a side of 3 gives 9 cells. One side serves for both width and height, so pictures
    // must be square.
    void Draw(const std::vector<std::string>& picture)
    {
        drawing_ = std::make_unique<test::DrawnMaze>(TheCellGrid, picture);
        const std::uint32_t side = TheCellGrid.Width();
        Maze& maze = GameSession();
        maze.rules.width = maze.rules.height = side;
        maze.rules.cellCount = side * side;
    }
    // x counts picture rows and y columns, and tiles are stored row by row: (1, 2) in a maze of
    // side 3 is tile 5. In the picture itself, cell (x, y) is the character at [2x + 1][2y + 1].
    Tile& TileOf(std::uint32_t x, std::uint32_t y) { return *drawing_->tiles[x * TheCellGrid.Width() + y]; }

    // A computer player of the level standing on cell (x, y), restarted as at a level's start and
    // past its first think, which only turns it to its chosen direction.
    ComputerPlayer& AddComputer(std::uint32_t x, std::uint32_t y, std::uint8_t level = 3, std::uint8_t heading = 0)
    {
        ComputerPlayer& computer = Add<ComputerPlayer>(x, y, level);
        // Add has already counted this player, so the first gets order 0 and the third order 2.
        // Order and colour are set before the first think because the search goal depends on them:
        // a level 3 player of order 2 comes back from here already hunting.
        computer.order = static_cast<std::uint8_t>(GameSession().players.playerCount - 1);
        computer.colour = 0;
        computer.Restart();
        // A fixed seed makes the random choices repeat from run to run; tests that need a spread
        // of rolls seed again themselves.
        computer.SeedRandom(7);
        computer.SetHeading(heading);
        computer.motion.direction = heading / 32u;
        std::uint8_t ignored = 0;
        computer.Think(ignored);
        // Whatever the first think chose is replaced by the direction faced, so a test starts with
        // a player that is going straight on.
        computer.chosenDirection = computer.motion.direction;
        return computer;
    }
    static void MoveTo(ComputerPlayer& computer, std::uint32_t x, std::uint32_t y, std::uint32_t direction)
    {
        // Cells are ten units wide and the player is set near the middle: cell 2 gives 24.5.
        computer.SetPosition(10.0f * static_cast<float>(x) + 4.5f, 10.0f * static_cast<float>(y) + 4.5f, 0.0f);
        // Setting the position is not enough; the cell index is worked out from it here, and
        // Think() would otherwise still see the old cell.
        computer.UpdateCell();
        // The largest direction, 7, gives 224, so the heading fits in its byte.
        computer.SetHeading(static_cast<std::uint8_t>(direction * 32));
        computer.motion.direction = direction;
    }
    static bool ThinkOnce(ComputerPlayer& computer, std::uint8_t& heading) { return computer.Think(heading); }
    // The player enters cell (x, y) going the direction, long after it last planned, and thinks.
    static bool EnterLongAfterPlanning(
        ComputerPlayer& computer, std::uint32_t x, std::uint32_t y, std::uint32_t direction, std::uint8_t& heading)
    {
        // This makes the plan overdue at any level; entering a new cell then gives the player its
        // chance to plan.
        computer.planTime = 0;
        MoveTo(computer, x, y, direction);
        return computer.Think(heading);
    }
    // Whether the button is down once the input takes what the computer player pressed.
    static bool Pressed(ComputerPlayer& computer, std::uint32_t button)
    {
        // A press made while thinking only shows after the input's own update. The call therefore
        // also moves the input on by one step, which matters where it is used in a loop.
        computer.AIInput()->Update();
        return computer.AIInput()->IsDown(button);
    }
    // A whole frame: the input device's tick, then the character's.
    void Frame(ComputerPlayer& computer)
    {
        env.clock->Advance(59);
        // The global time is a separate value and has to follow the clock before Update() runs. At
        // 59 ms a frame, 100 frames are 5.9 seconds.
        engine::CurrentTime = env.clock->Milliseconds();
        computer.Update();
    }
    std::uint32_t Now() const { return env.clock->Milliseconds(); }

    // Kept for the whole test, because TileOf() reaches the tiles through it.
    std::unique_ptr<test::DrawnMaze> drawing_;
};

// Without a second argument the tiles are the player's own, so no direction leads to a goal and
// only walls, edges and the way faced make a difference.
const std::vector<std::string> kOwnedThreeByThree = test::OpenPicture(3);

TEST_F(ComputerPlayerTest, EachLevelLooksAndPlansAsItsRowSays)
{
    Draw(kOwnedThreeByThree);
    struct Case {
        std::uint8_t level;
        std::uint8_t plays;
        std::uint32_t lookAhead;
        std::uint32_t replanMs;
    } cases[] = {
        { 0, 1, 1, 15000 }, { 1, 1, 1, 15000 }, { 2, 2, 2, 10000 }, { 3, 3, 3, 5000 }, { 4, 4, 4, 5000 },
        { 5, 5, 1, 5000 }, // the decoy
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.level));
        ComputerPlayer& computer = AddComputer(1, 1, c.level);
        // Level 0 plays as level 1. The decoy looks only one cell ahead, as the lowest levels do,
        // but plans as often as the highest.
        EXPECT_EQ(computer.controller, c.plays);
        EXPECT_EQ(computer.lookAhead, c.lookAhead);
        EXPECT_EQ(computer.replanInterval, c.replanMs);
        EXPECT_EQ(computer.planState, ComputerPlayer::kWandering);
        EXPECT_EQ(computer.input, computer.AIInput()) << "steered by its own program-driven input";
    }
}

TEST_F(ComputerPlayerTest, AWanderingPlayerPlansARouteOnlyOnceItsIntervalHasPassed)
{
    std::vector<std::string> picture = test::OpenPicture(5);
    // Row 9, column 9 is cell (4, 4), the only goal in the maze.
    picture[9][9] = '.';
    Draw(picture);
    struct Case {
        std::uint8_t level;
        std::uint32_t after;
        bool plans;
    } cases[] = {
        { 1, 14000, false },
        { 1, 15100, true },
        { 2, 9000, false },
        { 2, 10100, true },
        { 3, 4000, false },
        { 3, 5100, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << int(c.level) << " after " << c.after);
        ComputerPlayer& computer = AddComputer(0, 0, c.level);
        // The interval counts from here, so each pair of cases lies on either side of its level's
        // limit, such as 14000 and 15100 for 15000 ms.
        computer.planTime = Now();
        env.clock->Advance(c.after);
        MoveTo(computer, 0, 1, 2);
        std::uint8_t heading = 0;
        // The player gets a heading either way; whether it planned shows only in planState.
        EXPECT_TRUE(ThinkOnce(computer, heading));
        EXPECT_EQ(computer.planState, c.plans ? ComputerPlayer::kFollowing : ComputerPlayer::kWandering);
        if (c.plans) {
            EXPECT_EQ(computer.goalX, 4u);
            EXPECT_EQ(computer.goalY, 4u);
        }
        // A player left behind would stand in the way of the next one and raise its order, so both
        // the list and the count are reset.
        characters.clear();
        GameSession().players.playerCount = 0;
    }
}

TEST_F(ComputerPlayerTest, BlockedDirectionsComeFromWallsEdgesAndOtherCharacters)
{
    struct Case {
        const char* what;
        std::vector<std::string> picture;
        std::uint32_t x, y;
        // Bit d is set when direction d is closed. A wall on one side closes three bits, the side
        // and the diagonals next to it: +y gives bits 1, 2 and 3, which is 0x0E, and +x gives bits
        // 0, 1 and 7, which is 0x83.
        std::uint8_t blocked;
    } cases[] = {
        { "open middle", kOwnedThreeByThree, 1, 1, 0x00 },
        { "corner (0, 0)", kOwnedThreeByThree, 0, 0, 0xF8 }, // x = 0: 3, 4, 5; y = 0: 5, 6, 7
        { "corner (2, 2)", kOwnedThreeByThree, 2, 2, 0x8F }, // x = H - 1: 0, 1, 7; y = W - 1: 1, 2, 3
        { "own +y wall closes +y and both diagonals across it",
            { "+-+-+-+", "|0 0 0|", "+ + + +", "|0 0|0|", "+ + + +", "|0 0 0|", "+-+-+-+" }, 1, 1, 0x0E },
        { "own +x wall", { "+-+-+-+", "|0 0 0|", "+ + + +", "|0 0 0|", "+ +-+ +", "|0 0 0|", "+-+-+-+" }, 1, 1, 0x83 },
        { "the diagonal cell's wall facing back closes only the diagonal",
            { "+-+-+-+", "|0 0 0|", "+ + + +", "|0 0 0|", "+ + +-+", "|0 0 0|", "+-+-+-+" }, 1, 1, 0x02 },
        { "false walls are open", { "+-+-+-+", "|0 0 0|", "+ + + +", "|0 0f0|", "+ +f+ +", "|0 0 0|", "+-+-+-+" }, 1, 1,
            0x00 },
        { "a portal entered going +y is open that way, not across",
            { "+-+-+-+", "|0 0 0|", "+ + + +", "|0 0p0|", "+ + + +", "|0 0 0|", "+-+-+-+" }, 1, 1, 0x0A },
        { "a portal entered going -y is closed going +y",
            { "+-+-+-+", "|0 0 0|", "+ + + +", "|0 0q0|", "+ + + +", "|0 0 0|", "+-+-+-+" }, 1, 1, 0x0E },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Draw(c.picture);
        ComputerPlayer& computer = AddComputer(c.x, c.y);
        EXPECT_EQ(int(computer.BlockedDirections()), int(c.blocked));
        characters.clear();
        GameSession().players.playerCount = 0;
        // The grid outlives the case, so it is emptied before the next picture goes in.
        TheCellGrid.Clear();
    }
}

TEST_F(ComputerPlayerTest, DiagonalsAreBlockedByEitherWallTheyCrossOrTheWallsOfTheDiagonalCellFacingBack)
{
    // Each wall piece alone, beside a player at (1, 1) of an open 3 x 3 maze.
    struct Case {
        std::int32_t diagonal;
        // A wall is named from the cell on its lower side. The -x side of (2, 2) is thus the +x
        // side of (1, 2), and its -y side the +y side of (2, 1).
        std::uint32_t row, column; // the cell whose +x (grid B) or +y (grid A) side the wall is on
        bool xSide;
    } cases[] = {
        { 1, 1, 1, true }, { 1, 1, 1, false }, { 1, 1, 2, true }, { 1, 2, 1, false }, // own +x, +y; (2, 2) -x, -y
        { 3, 0, 1, true }, { 3, 1, 1, false }, { 3, 0, 2, true }, { 3, 0, 1, false }, // own -x, +y; (0, 2) +x, -y
        { 5, 0, 1, true }, { 5, 1, 0, false }, { 5, 0, 0, true }, { 5, 0, 0, false }, // own -x, -y; (0, 0) +x, +y
        { 7, 1, 1, true }, { 7, 1, 0, false }, { 7, 1, 0, true }, { 7, 2, 0, false }, // own +x, -y; (2, 0) -x, +y
    };
    Draw(kOwnedThreeByThree);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "diagonal " << c.diagonal << " wall at " << c.row << "," << c.column
                                        << (c.xSide ? " +x" : " +y"));
        // The wall has to stand before AddComputer(), which already lets the player think.
        PutWall(c.xSide, c.row, c.column, kFixedWall);
        ComputerPlayer& computer = AddComputer(1, 1);
        // Only the bit of the tested diagonal is looked at, since the same wall may close other
        // directions too.
        EXPECT_NE(computer.BlockedDirections() & (1u << c.diagonal), 0u);
        characters.clear();
        GameSession().players.playerCount = 0;
        // Clearing and drawing again removes the single wall, so the next one is tested alone.
        TheCellGrid.Clear();
        Draw(kOwnedThreeByThree);
    }
}

TEST_F(ComputerPlayerTest, ADiagonalPastAWallCornerScoresThreeLess)
{
    // Nobody's tiles all around: every direction is hinted. False walls leave the diagonals open
    // but make the corner, so only the penalty shows.
    std::vector<std::string> open = test::OpenPicture(3, '.');
    // The player's own cell is its colour; the eight around it are goals.
    open[3][3] = '0';
    Draw(open);
    ComputerPlayer& baseline = AddComputer(1, 1);
    baseline.ChooseDirection(Now());
    // This has to be a copy, because clearing the characters destroys the baseline player. Later
    // players start from the same seed and heading, so the scores can be compared one by one.
    const std::array<std::int32_t, 8> before = baseline.scores;
    characters.clear();
    GameSession().players.playerCount = 0;

    struct Case {
        std::int32_t diagonal;
        std::uint32_t row, column;
        bool xSide;
    } cases[] = {
        { 1, 1, 1, false }, { 1, 1, 2, true }, { 1, 1, 1, true }, // (0, +1) -y; (+1, +1) -x or -y; (+1, 0) -x
        { 3, 0, 1, true }, { 3, 0, 1, false }, { 3, 1, 1, false }, // (-1, 0) +x; (-1, +1) +x or -y; (0, +1) -y
        { 5, 0, 0, true }, { 5, 0, 1, true }, { 5, 1, 0, false }, // (-1, -1) +x or +y; (-1, 0) +x; (0, -1) +y
        { 7, 1, 1, true }, { 7, 2, 0, false }, { 7, 1, 0, false }, // (+1, 0) -x; (+1, -1) -x or +y; (0, -1) +y
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "diagonal " << c.diagonal << " false wall at " << c.row << "," << c.column
                                        << (c.xSide ? " +x" : " +y"));
        TheCellGrid.Clear();
        Draw(open);
        // A false wall blocks nothing, so a lower score can only come from the corner it makes.
        PutWall(c.xSide, c.row, c.column, kFalseWall);
        ComputerPlayer& computer = AddComputer(1, 1);
        computer.ChooseDirection(Now());
        // The score stops at zero: 5 becomes 2, but 2 becomes 0 and not -1.
        EXPECT_EQ(computer.scores[c.diagonal], std::max(0, before[c.diagonal] - 3));
        // Even directions run along the axes and cross no corner, so they keep their scores.
        for (std::int32_t d = 0; d < 8; d += 2)
            EXPECT_EQ(computer.scores[d], before[d]) << "axis " << d;
        characters.clear();
        GameSession().players.playerCount = 0;
    }
}

TEST_F(ComputerPlayerTest, EveryWayBlockedAnswersNoHeadingAndTheCharacterStands)
{
    // Cell (1, 1) has a wall on all four sides. Each closes its side and two diagonals, and
    // together they close all eight directions.
    Draw({
        "+-+-+-+",
        "|0 0 0|",
        "+ +-+ +",
        "|0|0|0|",
        "+ +-+ +",
        "|0 0 0|",
        "+-+-+-+",
    });
    ComputerPlayer& computer = AddComputer(1, 1);
    std::uint8_t heading = 0;
    // False means there is no heading to follow, so the value of heading is not looked at.
    EXPECT_FALSE(ThinkOnce(computer, heading));
    const float x = computer.position[0];
    const float y = computer.position[1];
    for (int i = 0; i < 40; ++i) {
        Frame(computer);
        EXPECT_EQ(computer.action.state, State::Idle);
    }
    EXPECT_EQ(computer.position[0], x);
    EXPECT_EQ(computer.position[1], y);
}

TEST_F(ComputerPlayerTest, RunningInOneCellForMoreThanFiveSecondsTakesTheSecondBestWay)
{
    Draw(kOwnedThreeByThree);
    ComputerPlayer& computer = AddComputer(1, 1);
    computer.action.state = State::Move;
    // With lastCell set to its own cell and the count begun at start, the player looks like a
    // runner that has not left the cell since.
    computer.lastCell = computer.cellIndex;
    const std::uint32_t start = Now();
    computer.stuckTime = start;
    // Straight on scores 3, the four ways that do not turn back 2, the ways back 1.
    EXPECT_EQ(computer.ChooseDirection(start + 5000), ComputerPlayer::kKeep);
    std::set<std::int32_t> seen;
    // The second-best score is shared by four directions and the pick among them is random, so
    // many seeds are needed to see them all.
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
        computer.SeedRandom(seed);
        seen.insert(computer.ChooseDirection(start + 5001));
    }
    EXPECT_EQ(seen, (std::set<std::int32_t> { 1, 2, 6, 7 }));
    EXPECT_EQ(computer.stuckTime, start) << "still stuck";

    // The new cell differs from lastCell, which ends the stuck spell. It lies on the +y edge, but
    // straight on along +x is still open and best.
    MoveTo(computer, 1, 2, 0);
    EXPECT_EQ(computer.ChooseDirection(start + 6000), ComputerPlayer::kKeep);
    EXPECT_EQ(computer.stuckTime, start + 6000) << "moving on starts the count again";
}

TEST_F(ComputerPlayerTest, ACrawlAcrossOneCellSlowerThanTheStuckTimeIsNotBeingStuck)
{
    // A sticky tile holds a runner in its cell for longer than the stuck time; turned back each
    // time, it would never leave the tile.
    Draw(kOwnedThreeByThree);
    ComputerPlayer& computer = AddComputer(1, 1);
    computer.action.state = State::Move;
    computer.lastCell = computer.cellIndex;
    const std::uint32_t start = Now();
    const float x = computer.position[0] - 2.0f;
    const float y = computer.position[1];
    computer.SetPosition(x, y, 0.0f);
    computer.stuckTime = start;
    // Headway is measured from this point and not from the middle of the cell; dx in the steps
    // below is the distance from it.
    computer.stuckPosition = { x, y };
    struct Step {
        float dx;
        std::uint32_t at;
        bool stuck;
        // The last row comes 5001 ms after the restart at 5002 and only 1.5 units further on, so
        // the player counts as stuck again. The row before is just 3998 ms after it.
        std::uint32_t countFrom;
    } steps[] = {
        { 1.0f, 5001, true, 0 }, // less than a sub-slot in five seconds
        { 2.0f, 5002, false, 5002 }, // a sub-slot of headway starts the count again
        { 3.0f, 9000, false, 5002 },
        { 3.5f, 10003, true, 5002 },
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.at);
        computer.SetPosition(x + step.dx, y, 0.0f);
        computer.UpdateCell();
        // If the player left the cell, the count would restart for that reason and the headway
        // rule would go untested.
        ASSERT_EQ(computer.cellIndex, computer.lastCell) << "still in its cell";
        const std::int32_t chosen = computer.ChooseDirection(start + step.at);
        EXPECT_EQ(chosen != ComputerPlayer::kKeep, step.stuck) << chosen;
        EXPECT_EQ(computer.stuckTime, start + step.countFrom);
    }
}

TEST_F(ComputerPlayerTest, ACameraCursedPlayerOnlyTurnsOnTheSpotByNoneOrAnEighth)
{
    Draw(kOwnedThreeByThree);
    ComputerPlayer& computer = AddComputer(1, 1, 3, 64);
    computer.kindFlags |= Character::kCameraCursed;
    const float x = computer.position[0];
    const float y = computer.position[1];
    std::set<std::uint32_t> turns;
    for (int i = 0; i < 60; ++i) {
        const std::uint8_t before = computer.Heading();
        Frame(computer);
        // The mask rounds the old heading down to a whole eighth, and the cast wraps round the
        // circle: from 224 to 0 is a turn of 32, not -224.
        const std::uint32_t turn = static_cast<std::uint8_t>(computer.Heading() - (before & 0xE0));
        turns.insert(turn);
        EXPECT_EQ(computer.action.state, State::Idle);
        EXPECT_EQ(computer.motion.speed, 0.0f);
    }
    // Both turns have to occur within the 60 frames, so a player that never turns fails as well.
    EXPECT_EQ(turns, (std::set<std::uint32_t> { 0, 32 }));
    EXPECT_EQ(computer.position[0], x);
    EXPECT_EQ(computer.position[1], y);
}

TEST_F(ComputerPlayerTest, ADecoyNeverJumpsForPowerUpsNorUsesItems)
{
    Draw(kOwnedThreeByThree);
    // Level 3 runs through the same steps as the decoy, to show that the setting does invite a
    // jump and the use of an item.
    for (const std::uint8_t level : { 3, 5 }) {
        SCOPED_TRACE(int(level));
        const bool decoy = level == ComputerPlayer::kDecoyLevel;
        ComputerPlayer& computer = AddComputer(1, 1, level);
        auto lying = std::make_unique<test::FakePowerUp>(0x2831, 0x31, false);
        TileOf(1, 1).SetItem(std::move(lying));
        std::uint8_t heading = 0;
        ThinkOnce(computer, heading);
        EXPECT_EQ(Pressed(computer, Character::kJumpButton), !decoy) << "jumps for the power-up of its cell";
        // With the tile bare again, only the carried pack can make the player act below.
        TileOf(1, 1).TakeItem();

        // A carried slippery pack is used when the roll of seven comes up 1.
        computer.AddPowerUp(std::make_unique<test::FakePowerUp>(0x2843, 0x3C, true));
        // held owns the item and carried only points at it, so it is set after the item has been
        // added.
        computer.powerUps.carried = computer.powerUps.held.back().get();
        bool used = false;
        for (std::uint32_t seed = 1; seed <= 40; ++seed) {
            computer.SeedRandom(seed);
            ThinkOnce(computer, heading);
            // Pressed() stands first so that it runs for every seed; after the first use the other
            // order would skip it, and the input would no longer be updated.
            used = Pressed(computer, Character::kUseButton) || used;
        }
        EXPECT_EQ(used, !decoy);
        // The pointer is reset before held destroys the item it points to.
        computer.powerUps.carried = nullptr;
        computer.powerUps.held.clear();
    }
}

TEST_F(ComputerPlayerTest, TheHunterGoesAfterTheLocalPlayerOnceItHoldsAFifthOfTheWinningTiles)
{
    // Only level 3 asks; its factor is 0.2 (0.8 and 1.0 for the levels below and above).
    EXPECT_EQ(ComputerPlayer::HuntFactorOf(3), 0.2);
    EXPECT_EQ(ComputerPlayer::HuntFactorOf(2), 0.8);
    EXPECT_EQ(ComputerPlayer::HuntFactorOf(1), 1.0);
    EXPECT_EQ(ComputerPlayer::HuntFactorOf(4), 1.0);

    Draw(kOwnedThreeByThree);
    Maze& maze = GameSession();
    // A fifth of 50 is 10, and the local player's score has to be above it: 10 does not start the
    // hunt, 11 does.
    maze.rules.tilesNeeded = 50;
    maze.players.localSlot = 0;
    // Colour 5 differs from the computer players' 0, so a search for 5 can only mean the local
    // player's tiles.
    maze.players.slots[0].colour = 5;
    struct Case {
        std::uint32_t goal;
        std::uint32_t localScore;
        bool hunts;
    } cases[] = {
        { Maze::kGoalTime, 40, false }, // only share goals
        { Maze::kGoalShare, 10, false },
        { Maze::kGoalShare, 11, true },
        { Maze::kGoalBoth, 11, true },
        { Maze::kGoalTime | Maze::kGoalShare, 11, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.goal << std::dec << " score " << c.localScore);
        maze.rules.goalFlags = c.goal;
        maze.players.slots[0].score = c.localScore;
        ComputerPlayer& hunter = AddComputer(1, 1, 3);
        EXPECT_EQ(hunter.ShouldHuntLocal(), c.hunts);
        characters.clear();
        maze.players.playerCount = 0;
    }

    // The player of slot 2 at level 3 switches its goal colour as it enters cells; others never.
    maze.rules.goalFlags = Maze::kGoalShare;
    maze.players.slots[0].score = 0;
    // Two players go in first so that the next one gets order 2, the only order that hunts.
    AddComputer(0, 0, 1);
    ComputerPlayer& other = AddComputer(2, 2, 3);
    ComputerPlayer& hunter = AddComputer(1, 1, 3);
    ASSERT_EQ(hunter.order, 2);
    EXPECT_EQ(hunter.Search().targetKind, 5u) << "it starts as the hunter";
    std::uint8_t heading = 0;
    // The goal is chosen again on entering a cell. The local score is 0 now, so the player goes
    // back to looking for tiles that are not its own.
    MoveTo(hunter, 1, 2, 2);
    ThinkOnce(hunter, heading);
    EXPECT_EQ(hunter.Search().targetKind, PathSearch::kNotOwnColour);
    maze.players.slots[0].score = 11;
    MoveTo(hunter, 1, 1, 6);
    ThinkOnce(hunter, heading);
    EXPECT_EQ(hunter.Search().targetKind, 5u);
    // This player has the same level and sees the same score of 11, but its order is 1, so its
    // goal stays as it was.
    MoveTo(other, 2, 1, 6);
    ThinkOnce(other, heading);
    EXPECT_EQ(other.Search().targetKind, PathSearch::kNotOwnColour);
}

TEST_F(ComputerPlayerTest, AFollowedRouteLeadsCellByCellToItsGoal)
{
    // The gaps between the rows lie at alternate ends, so the way to the goal at (3, 1) winds
    // through the whole maze. From (0, 1) it takes 14 cells with both ends counted, since the
    // walls close the diagonals at the turns.
    Draw({
        "+-+-+-+-+",
        "|0 0 0 0|",
        "+-+-+-+ +",
        "|0 0 0 0|",
        "+ +-+-+-+",
        "|0 0 0 0|",
        "+-+-+-+ +",
        "|0 . 0 0|",
        "+-+-+-+-+",
    });
    // A goal in the dead end at (3, 0) would never be found: the search does not enter dead ends.
    ComputerPlayer& computer = AddComputer(0, 0, 3, 64);
    std::uint8_t heading = 0;
    ASSERT_TRUE(EnterLongAfterPlanning(computer, 0, 1, 2, heading));
    ASSERT_EQ(computer.planState, ComputerPlayer::kFollowing);
    ASSERT_EQ(computer.goalX, 3u);
    ASSERT_EQ(computer.goalY, 1u);
    const std::vector<PathSearch::Cell> route = test::DrawnMaze::Route(computer.Search(), 0, 1);
    ASSERT_GE(route.size(), 8u);
    EXPECT_EQ(route.back(), (PathSearch::Cell { 3, 1 }));

    // The last cell is left out: it is the goal and has no next step.
    for (std::size_t i = 0; i + 1 < route.size(); ++i) {
        const PathSearch::Cell at = route[i];
        SCOPED_TRACE(testing::Message() << "at " << at.x << "," << at.y);
        // next holds the direction plus one, so that 0 can stand for no step. A next of 3 means
        // direction 2 and heading 64.
        const std::uint32_t next = computer.Search().RecordAt(at.x, at.y).next;
        ASSERT_NE(next, 0u);
        // The player arrives facing the way its last think chose, as it would after walking there.
        MoveTo(computer, static_cast<std::uint32_t>(at.x), static_cast<std::uint32_t>(at.y), computer.chosenDirection);
        ASSERT_TRUE(ThinkOnce(computer, heading));
        EXPECT_EQ(computer.chosenDirection, next - 1);
        EXPECT_EQ(heading, (next - 1) * 32);
        if (i > 0)
            EXPECT_EQ(computer.Search().RecordAt(route[i - 1].x, route[i - 1].y).next, 0u)
                << "the cell left is forgotten";
    }
    MoveTo(computer, 3, 1, computer.chosenDirection);
    ThinkOnce(computer, heading);
    EXPECT_EQ(computer.planState, ComputerPlayer::kWandering) << "goal reached";
}

TEST_F(ComputerPlayerTest, WithNoGoalWithinReachTheSearchVisitsEveryCellAndThePlayerWandersOn)
{
    // The only goal, (0, 3), sits in a column walled off from the other three, so a search can
    // reach twelve cells but never the goal.
    Draw({
        "+-+-+-+-+",
        "|0 0 0|.|",
        "+ + + + +",
        "|0 0 0|0|",
        "+ + + + +",
        "|0 0 0|0|",
        "+ + + + +",
        "|0 0 0|0|",
        "+-+-+-+-+",
    });
    ComputerPlayer& computer = AddComputer(1, 0, 3, 64);
    std::uint8_t heading = 0;
    // A failed search still leaves the player a heading from its ordinary choice of direction.
    EXPECT_TRUE(EnterLongAfterPlanning(computer, 1, 1, 2, heading));
    EXPECT_EQ(computer.planState, ComputerPlayer::kWandering);
    for (std::int32_t x = 0; x < 4; ++x) {
        for (std::int32_t y = 0; y < 3; ++y) {
            EXPECT_EQ(computer.Search().RecordAt(x, y).visited, 1) << x << "," << y;
            // The cells were visited, but without a goal no step was recorded that could be
            // followed.
            EXPECT_EQ(computer.Search().RecordAt(x, y).next, 0u) << x << "," << y;
        }
        EXPECT_EQ(computer.Search().RecordAt(x, 3).visited, 0) << "walled off";
    }
    // It goes on wandering over the reachable cells.
    std::set<std::uint32_t> cells;
    // 400 frames are 23.6 seconds, more than four replan intervals at this level, so failed
    // searches have time to come round again.
    for (int i = 0; i < 400; ++i) {
        Frame(computer);
        cells.insert(computer.cellIndex);
        ASSERT_LT(computer.cellY, 3u);
    }
    EXPECT_GE(cells.size(), 4u);
}

TEST_F(ComputerPlayerTest, WallsAheadArePushedOrBrokenByChanceAndOtherWallsCloseTheWay)
{
    // The wall of each case stands between (1, 1) and (2, 1).
    const std::vector<std::string> picture = test::OpenPicture(5);
    struct Case {
        char wall;
        bool breaker;
        std::uint32_t button; // 0 none
        // For a wall that can be acted on, this tells what happens when the chance fails: the way
        // scores 0 for that think.
        bool open; // the way stays open to the score
    } cases[] = {
        { 'm', false, Character::kPushButton, false },
        { '-', false, 0, false },
        { '-', true, 0, false }, // a wall that does not move does not break either
        { 'p', false, 0, true },
        { 'q', false, 0, false },
        { 'f', false, 0, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "wall " << c.wall << (c.breaker ? " with the breaker" : ""));
        std::vector<std::string> drawn = picture;
        // Row 4 is the line between cell rows 1 and 2, and column 3 belongs to cell column 1.
        drawn[4][3] = c.wall;
        TheCellGrid.Clear();
        Draw(drawn);
        ComputerPlayer& computer = AddComputer(1, 1, 3, 0);
        if (c.breaker) {
            computer.AddPowerUp(std::make_unique<test::FakePowerUp>(0x2841, 0x3B, true));
            computer.powerUps.carried = computer.powerUps.held.back().get();
        }
        int taken = 0;
        for (std::uint32_t seed = 1; seed <= 20; ++seed) {
            computer.SeedRandom(seed);
            computer.SetHeading(0);
            // TryWallAction() changes the scores, so they are set afresh for every seed. These are
            // the values of a player facing +x in the open: 3 ahead, 2 to the sides, 1 back.
            computer.scores = { 3, 2, 2, 1, 1, 1, 2, 2 };
            std::int32_t direction = -1;
            const bool acted = computer.TryWallAction(direction);
            const bool down = c.button != 0 && Pressed(computer, c.button);
            // The answer and the button must agree: no action without a press, and no press
            // without an action.
            EXPECT_EQ(acted, down);
            if (acted) {
                ++taken;
                EXPECT_EQ(direction, 0);
                // Acting raises the way ahead from 3 to 5, which puts it above the other
                // directions.
                EXPECT_EQ(computer.scores[0], 5);
            } else {
                EXPECT_EQ(computer.scores[0] != 0, c.open);
            }
        }
        if (c.button != 0) {
            EXPECT_GT(taken, 3) << "about one in two";
            EXPECT_LT(taken, 17);
        }
        computer.powerUps.carried = nullptr;
        computer.powerUps.held.clear();
        characters.clear();
        GameSession().players.playerCount = 0;
    }

    // The breaker breaks a wall that moves but cannot be pushed (against the edge).
    std::vector<std::string> drawn = picture;
    // Row 8 is the line between cell rows 3 and 4, and row 4 is the last one of the maze.
    drawn[8][3] = 'm';
    TheCellGrid.Clear();
    Draw(drawn);
    ComputerPlayer& computer = AddComputer(3, 1, 3, 0);
    computer.AddPowerUp(std::make_unique<test::FakePowerUp>(0x2841, 0x3B, true));
    computer.powerUps.carried = computer.powerUps.held.back().get();
    int broken = 0;
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
        computer.SeedRandom(seed);
        computer.scores = { 3, 2, 2, 1, 1, 1, 2, 2 };
        std::int32_t direction = -1;
        if (computer.TryWallAction(direction)) {
            // Breaking goes through the use button, as it is done with the carried item; pushing
            // has a button of its own.
            EXPECT_TRUE(Pressed(computer, Character::kUseButton));
            ++broken;
        }
    }
    EXPECT_GT(broken, 3);
    EXPECT_LT(broken, 17);
    computer.powerUps.carried = nullptr;
}

TEST_F(ComputerPlayerTest, RunningOntoSlipperyOrStickyFloorJumpsAsOftenAsTheLevelSays)
{
    Draw({
        "+-+-+-+-+",
        "|0 0 0 0|",
        "+ + + + +",
        "|0 0 0 0|",
        "+ + + + +",
        "|0 s t 0|",
        "+ + + + +",
        "|0 0 0 0|",
        "+-+-+-+-+",
    });
    struct Case {
        std::uint8_t level;
        std::uint32_t column;
        // The chance belongs to the level: 40 to 80 of 200 is 20 to 40 percent, level 3 jumps
        // every time and level 4 not at all.
        int least, most; // jumps of 200
    } cases[] = {
        { 1, 1, 40, 80 },
        { 2, 2, 80, 120 },
        { 3, 1, 200, 200 },
        { 4, 2, 0, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.level));
        ComputerPlayer& computer = AddComputer(1, c.column, c.level, 0);
        computer.action.state = State::Move;
        // The last sub-slot before row 2.
        computer.SetPosition(18.5f, 10.0f * static_cast<float>(c.column) + 4.5f, 0.0f);
        computer.UpdateCell();
        computer.motion.speed = 3.0f;
        int jumps = 0;
        for (std::uint32_t seed = 1; seed <= 200; ++seed) {
            computer.SeedRandom(seed);
            // edgeCell remembers the cell last tested for a jump. Unless it is cleared, only the
            // first seed would get a roll.
            computer.edgeCell = -1;
            computer.lastCell = computer.cellIndex;
            std::uint8_t heading = 0;
            ThinkOnce(computer, heading);
            // The cell ahead is stored as its index in a maze of side 4: row 2, column 1 is 9.
            ASSERT_EQ(computer.edgeCell, static_cast<std::int32_t>(2 * 4 + c.column));
            jumps += Pressed(computer, Character::kJumpButton) ? 1 : 0;
            EXPECT_EQ(computer.EnteringCell(), -1) << "once per cell";
        }
        EXPECT_GE(jumps, c.least);
        EXPECT_LE(jumps, c.most);
        characters.clear();
        GameSession().players.playerCount = 0;
    }
}

TEST_F(ComputerPlayerTest, CarriedItemsAreUsedWhereTheyTell)
{
    std::vector<std::string> picture = test::OpenPicture(6);
    // Row 3, column 9 is cell (1, 4), in line with the player at (1, 1) along +y.
    picture[3][9] = '.';
    Draw(picture);
    // A grenade thrown toward the goal three cells along +y, when the roll of seven allows.
    ComputerPlayer& computer = AddComputer(1, 1, 3, 0);
    computer.AddPowerUp(std::make_unique<test::FakePowerUp>(0x2845, 0x39, true));
    computer.powerUps.carried = computer.powerUps.held.back().get();
    int thrown = 0;
    for (std::uint32_t seed = 1; seed <= 70; ++seed) {
        computer.SeedRandom(seed);
        // A throw turns the player to face the goal, so it is turned back to +x before each try.
        computer.SetHeading(0);
        const std::int32_t d = computer.ChooseItemUse();
        const bool pressed = Pressed(computer, Character::kUseButton);
        // The answer is the direction of the throw, 2 for +y, and it has to come together with the
        // press.
        EXPECT_EQ(pressed, d == 2);
        if (d == 2) {
            ++thrown;
            EXPECT_EQ(computer.Heading(), 64);
        } else {
            EXPECT_EQ(d, ComputerPlayer::kKeep);
        }
        // Held for three cells' throw: let go before the next try.
        engine::CurrentTime += 3 * 500 + 1;
        // The time has just moved on by 1501 ms, past the 1500 ms of the hold; this update lets
        // the button come up, so the next press is a new one.
        computer.AIInput()->Update();
    }
    // One in seven of 70 tries is about 10, and the bounds leave room around that.
    EXPECT_GT(thrown, 3);
    EXPECT_LT(thrown, 25);

    // A tile bomb goes off only among more than three goal directions.
    for (const bool crowded : { false, true }) {
        SCOPED_TRACE(crowded);
        // An even sum picks the middle and the four corners of the block, so a player at (4, 4)
        // has four goal directions, one more than the three that are not enough.
        for (std::uint32_t x = 3; x <= 5; ++x)
            for (std::uint32_t y = 3; y <= 5; ++y)
                TileOf(x, y).SetOwnerColor(crowded && (x + y) % 2 == 0 ? 8 : 0);
        // The carried item is turned into another kind in place, so held and carried need no
        // change.
        computer.powerUps.carried->kind = 0x36;
        MoveTo(computer, 4, 4, 0);
        int fired = 0;
        for (std::uint32_t seed = 1; seed <= 70; ++seed) {
            computer.SeedRandom(seed);
            computer.ChooseItemUse();
            fired += Pressed(computer, Character::kUseButton) ? 1 : 0;
        }
        EXPECT_EQ(fired > 0, crowded);
    }
    computer.powerUps.carried = nullptr;
}

TEST_F(ComputerPlayerTest, TheNeighbourMaskMarksOccupiedCellsAndPartsCharactersSharingOne)
{
    Draw(kOwnedThreeByThree);
    ComputerPlayer& asker = AddComputer(1, 1);
    Character& a = Add(2, 1); // +x: direction 0
    Character& b = Add(0, 0); // -x -y: direction 5
    std::uint8_t avoidance = 0;
    // a lies in direction 0 and b in direction 5, so bits 0 and 5 make 0x21.
    EXPECT_EQ(GetNeighbourMask(asker, avoidance, true), 0x21);

    // The cheese holder is left out when asked.
    Cheese cheese;
    TheCheese = &cheese;
    // Only the holder changes here: b drops out of the mask when the last argument is true and
    // counts again when it is false.
    cheese.holder = &b;
    EXPECT_EQ(GetNeighbourMask(asker, avoidance, true), 0x01);
    EXPECT_EQ(GetNeighbourMask(asker, avoidance, false), 0x21);
    // The global points at an object on this test's stack, so it is reset once the holder has been
    // tested.
    TheCheese = nullptr;

    // Sharing the cell with a: five directions on a's side close, by where the two stand; the
    // choice holds while they share it.
    a.SetPosition(15.5f, 13.0f, 0.0f);
    a.UpdateCell();
    asker.SetPosition(12.5f, 16.0f, 0.0f);
    asker.UpdateCell();
    ASSERT_EQ(a.cellIndex, asker.cellIndex);
    // a stands further along +x and lower in y, which closes directions 5, 6, 7, 0 and 1, or 0xE3.
    // b's bit 5 is already among them, so it adds nothing.
    EXPECT_EQ(GetNeighbourMask(asker, avoidance, true), 0xE3 | 0x20); // y ahead, x behind; b at -x -y
    EXPECT_EQ(avoidance, 0xE3);
    asker.SetPosition(16.5f, 10.5f, 0.0f);
    asker.UpdateCell();
    ASSERT_EQ(a.cellIndex, asker.cellIndex);
    EXPECT_EQ(GetNeighbourMask(asker, avoidance, true), 0xE3 | 0x20) << "kept";
    // avoidance carries the choice from call to call. Setting it to 0 forgets it, and the next
    // call decides by where the two stand now: directions 2 to 6, which is 0x7C.
    avoidance = 0;
    EXPECT_EQ(GetNeighbourMask(asker, avoidance, true), 0x7C | 0x20) << "y behind, x not";
}

TEST_F(ComputerPlayerTest, AChaserSteersForTheCheeseAlongAPlannedRoute)
{
    Draw(test::OpenPicture(5));
    GameSession().rules.goalFlags = Maze::kGoalCheese | Maze::kGoalTime;
    Cheese cheese;
    cheese.state = Cheese::kLying;
    // 34.5 on both axes is the middle of cell (3, 3).
    cheese.SetPosition(34.5f, 34.5f, 0.0f);
    TheCheese = &cheese;
    // The cheese and the goal flags are set before this call, because the think inside it already
    // plans the route checked next.
    ComputerPlayer& chaser = AddComputer(0, 0, 3, 0);
    EXPECT_EQ(chaser.planState, ComputerPlayer::kFollowing);
    EXPECT_EQ(chaser.Search().targetKind, PathSearch::kTargetCell);
    std::uint8_t heading = 0;
    ASSERT_TRUE(ThinkOnce(chaser, heading));
    // 32 is direction 1, the diagonal +x +y, which the open maze allows all the way to the cheese.
    EXPECT_EQ(heading, 32) << "straight for the cheese";
    EXPECT_EQ(test::DrawnMaze::Route(chaser.Search(), 0, 0),
        (std::vector<PathSearch::Cell> { { 0, 0 }, { 1, 1 }, { 2, 2 }, { 3, 3 } }));
    TheCheese = nullptr;
}

} // namespace
} // namespace game
