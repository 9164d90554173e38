#include "game/actors/PathSearch.h"

#include "engine/testing/TestPlatform.h"
#include "game/tests/DrawnMaze.h"
#include "game/world/CellGrid.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace game {

namespace {

constexpr std::uint32_t kOwn = 0;

// A drawn maze in a grid of its own.
struct PictureMaze {
    explicit PictureMaze(const std::vector<std::string>& picture)
        : drawing(grid, picture)
    {
    }
    static std::vector<PathSearch::Cell> Route(const PathSearch& search, std::int32_t x, std::int32_t y)
    {
        return test::DrawnMaze::Route(search, x, y);
    }

    engine::test::TestPlatform env;
    CellGrid grid;
    test::DrawnMaze drawing;
};

struct Searcher {
    explicit Searcher(const CellGrid& grid, std::uint32_t targetKind = PathSearch::kNotOwnColour)
        : search(grid)
    {
        search.ClearSearch();
        search.ownColour = kOwn;
        search.targetKind = targetKind;
    }
    PathSearch search;
};

// The open 5 x 5 maze in the player's colour but for one cell.
std::vector<std::string> OpenMazeWithGoalAt(int x, int y)
{
    std::vector<std::string> picture = test::OpenPicture(5);
    picture[2 * x + 1][2 * y + 1] = '.';
    return picture;
}

TEST(PathSearch, GoalsByTargetKind)
{
    PictureMaze maze({
        "+-+-+-+",
        "|0 . 3|",
        "+ + + +",
        "|5   0|",
        "+ + + +",
        "|0 0 0|",
        "+-+-+-+",
    });
    Searcher s(maze.grid);
    struct Case {
        std::uint32_t targetKind;
        int x, y;
        bool goal;
    } cases[] = {
        { PathSearch::kNotOwnColour, 0, 1, true }, // nobody's tile counts as another colour
        { PathSearch::kNotOwnColour, 0, 2, true },
        { PathSearch::kNotOwnColour, 0, 0, false },
        { PathSearch::kNotOwnColour, 1, 1, false }, // no tile
        { PathSearch::kNotOwnColour, 7, 7, false }, // outside
        { 3, 0, 2, true },
        { 3, 1, 0, false },
        { 5, 1, 0, true },
        { 0, 0, 0, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.targetKind << " cell " << c.x << "," << c.y);
        s.search.targetKind = c.targetKind;
        EXPECT_EQ(s.search.IsGoalCell(c.y, c.x), c.goal);
    }
}

TEST(PathSearch, TriesStraightOnThenEverWiderTurns)
{
    struct Case {
        const char* what;
        std::uint32_t currentDirection;
        int goalX, goalY;
        std::vector<PathSearch::Cell> route;
    } cases[] = {
        { "straight on along +y", 2, 2, 4, { { 2, 2 }, { 2, 3 }, { 2, 4 } } },
        { "straight on along +x", 0, 4, 2, { { 2, 2 }, { 3, 2 }, { 4, 2 } } },
        // Heading +y with the goal behind: straight on to the edge, then at each cell the first
        // open direction of the widening turns, deep first.
        { "behind", 2, 2, 0,
            { { 2, 2 }, { 2, 3 }, { 2, 4 }, { 1, 4 }, { 0, 4 }, { 0, 3 }, { 0, 2 }, { 0, 1 }, { 0, 0 }, { 1, 0 },
                { 2, 0 } } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PictureMaze maze(OpenMazeWithGoalAt(c.goalX, c.goalY));
        Searcher s(maze.grid);
        s.search.currentDirection = c.currentDirection;
        ASSERT_TRUE(s.search.SearchPath(2, 2, PathSearch::kNoArrival, -1, -1, -1));
        EXPECT_EQ(s.search.GoalX(), c.goalX);
        EXPECT_EQ(s.search.GoalY(), c.goalY);
        EXPECT_EQ(maze.Route(s.search, 2, 2), c.route);
        EXPECT_EQ(s.search.RecordAt(c.goalX, c.goalY).next, 0u) << "the goal's own entry is not written";
    }
}

TEST(PathSearch, WallsBlockAxesAndTheDiagonalsTheyTouch)
{
    // From (1, 1) trying +x +y first toward the goal at (2, 2): the first step taken tells which
    // directions the walls around left open.
    struct Case {
        const char* what;
        const char* row1; // the text line of row 1's cells
        const char* between; // the text line between rows 1 and 2
        const char* row2;
        std::uint32_t firstStep; // direction + 1
    } cases[] = {
        { "open", "|0 0 0 0|", "+ + + + +", "|0 0 . 0|", 2 },
        { "own +y wall", "|0 0|0 0|", "+ + + + +", "|0 0 . 0|", 1 },
        { "own +x wall", "|0 0 0 0|", "+ +-+ + +", "|0 0 . 0|", 3 },
        { "goal's -x wall", "|0 0 0 0|", "+ + +-+ +", "|0 0 . 0|", 3 },
        { "goal's -y wall", "|0 0 0 0|", "+ + + + +", "|0 0|. 0|", 3 },
        { "false walls are open", "|0 0f0 0|", "+ +f+ + +", "|0 0 . 0|", 2 },
        { "portal entrances are closed", "|0 0p0 0|", "+ + + + +", "|0 0 . 0|", 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PictureMaze maze({ "+-+-+-+-+", "|0 0 0 0|", "+ + + + +", c.row1, c.between, c.row2, "+ + + + +", "|0 0 0 0|",
            "+-+-+-+-+" });
        Searcher s(maze.grid);
        ASSERT_TRUE(s.search.SearchPath(1, 1, PathSearch::kNoArrival, 1, -1, -1));
        EXPECT_EQ(s.search.RecordAt(1, 1).next, c.firstStep);
        EXPECT_EQ(s.search.GoalX(), 2);
        EXPECT_EQ(s.search.GoalY(), 2);
    }
}

TEST(PathSearch, StraightRunsStopAtTheLimit)
{
    // Straight down column 0 to the goal is four steps; the run counts the steps after the first,
    // so a limit of 3 lets it through and a limit of 2 stops it before (4, 0).
    PictureMaze maze(OpenMazeWithGoalAt(4, 0));
    const std::vector<PathSearch::Cell> straight { { 0, 0 }, { 1, 0 }, { 2, 0 }, { 3, 0 }, { 4, 0 } };
    for (const std::uint32_t limit : { 15u, 3u }) {
        SCOPED_TRACE(limit);
        Searcher s(maze.grid);
        s.search.straightLimit = limit;
        ASSERT_TRUE(s.search.SearchPath(0, 0, PathSearch::kNoArrival, 0, -1, -1));
        EXPECT_EQ(maze.Route(s.search, 0, 0), straight);
    }
    Searcher s(maze.grid);
    s.search.straightLimit = 2;
    ASSERT_TRUE(s.search.SearchPath(0, 0, PathSearch::kNoArrival, 0, -1, -1));
    const std::vector<PathSearch::Cell> route = maze.Route(s.search, 0, 0);
    ASSERT_GE(route.size(), 5u);
    EXPECT_EQ(route[4], (PathSearch::Cell { 4, 1 })) << "the search turned at the limit";
    EXPECT_EQ(route.back(), (PathSearch::Cell { 4, 0 }));
    s.search.ClearSearch();
    EXPECT_EQ(s.search.straightLimit, PathSearch::kDefaultStraightLimit);
}

TEST(PathSearch, DeadEndsFailUnlessTheSearchStartsThere)
{
    PictureMaze maze({
        "+-+-+-+",
        "|0|0 .|",
        "+ + + +",
        "|0 0 0|",
        "+ + + +",
        "|0 0 0|",
        "+-+-+-+",
    });
    {
        Searcher s(maze.grid);
        EXPECT_FALSE(s.search.SearchPath(0, 0, 4, -1, -1, -1)) << "arrived at (0, 0) going -x";
        EXPECT_EQ(s.search.RecordAt(0, 0).visited, 1);
        EXPECT_EQ(s.search.RecordAt(1, 0).visited, 0) << "nothing beyond it was searched";
    }
    Searcher s(maze.grid);
    s.search.currentDirection = 6;
    ASSERT_TRUE(s.search.SearchPath(0, 0, PathSearch::kNoArrival, -1, -1, -1));
    EXPECT_EQ(s.search.GoalX(), 0);
    EXPECT_EQ(s.search.GoalY(), 2);
}

TEST(PathSearch, AGoalInADeadEndIsOnlyFoundFromThere)
{
    // The dead-end test comes before the goal test, so a route never ends in a dead end.
    PictureMaze maze({
        "+-+-+-+",
        "|.|0 0|",
        "+ + + +",
        "|0 0 0|",
        "+ + + +",
        "|0 0 0|",
        "+-+-+-+",
    });
    Searcher s(maze.grid);
    EXPECT_FALSE(s.search.SearchPath(2, 2, PathSearch::kNoArrival, -1, -1, -1));
    EXPECT_EQ(s.search.RecordAt(0, 0).visited, 1);
    s.search.ClearSearch();
    EXPECT_TRUE(s.search.SearchPath(0, 0, PathSearch::kNoArrival, -1, -1, -1));
}

TEST(PathSearch, SteeringLeadsTowardATargetAwayFromTheEdges)
{
    PictureMaze maze(OpenMazeWithGoalAt(0, 0));
    Searcher s(maze.grid, PathSearch::kTargetCell);
    s.search.currentDirection = 4;
    ASSERT_TRUE(s.search.SearchPath(0, 0, PathSearch::kNoArrival, -1, 3, 4));
    EXPECT_EQ(maze.Route(s.search, 0, 0),
        (std::vector<PathSearch::Cell> { { 0, 0 }, { 1, 1 }, { 2, 2 }, { 3, 3 }, { 3, 4 } }));

    // A target in row 0 is not steered for; the search still finds it by its goal test.
    Searcher edge(maze.grid, PathSearch::kTargetCell);
    edge.search.currentDirection = 2;
    ASSERT_TRUE(edge.search.SearchPath(4, 0, PathSearch::kNoArrival, -1, 0, 4));
    EXPECT_EQ(edge.search.GoalX(), 0);
    EXPECT_EQ(edge.search.GoalY(), 4);
    EXPECT_EQ(edge.search.RecordAt(4, 0).next, 3u) << "straight on along +y, not toward the target";
}

TEST(PathSearch, UnreachableGoalLeavesEveryReachableCellVisitedAndNoRoute)
{
    PictureMaze maze({
        "+-+-+-+",
        "|0 0|.|",
        "+ + + +",
        "|0 0|0|",
        "+ + + +",
        "|0 0|0|",
        "+-+-+-+",
    });
    Searcher s(maze.grid);
    EXPECT_FALSE(s.search.SearchPath(1, 1, PathSearch::kNoArrival, -1, -1, -1));
    for (int x = 0; x < 3; ++x) {
        for (int y = 0; y < 2; ++y) {
            EXPECT_EQ(s.search.RecordAt(x, y).visited, 1) << x << "," << y;
            EXPECT_EQ(s.search.RecordAt(x, y).next, 0u) << x << "," << y;
        }
        EXPECT_EQ(s.search.RecordAt(x, 2).visited, 0);
    }
    s.search.ClearSearch();
    EXPECT_EQ(s.search.RecordAt(1, 1).visited, 0);
}

TEST(PathSearch, FarCellsForTheCheeseChase)
{
    PictureMaze maze(OpenMazeWithGoalAt(0, 0));
    Searcher s(maze.grid);
    struct Case {
        int x, y, d;
        PathSearch::Cell far;
    } cases[] = {
        { 2, 1, 0, { 4, 1 } },
        { 2, 1, 4, { 0, 1 } },
        { 2, 1, 2, { 2, 4 } },
        { 2, 1, 6, { 2, 0 } },
        { 1, 1, 1, { 3, 3 } }, // diagonals stay off the last row and column
        { 3, 3, 5, { 0, 0 } },
        { 0, 3, 7, { 3, 0 } }, // rows from the far one back, the first column in bounds
        { 4, 4, 0, { 4, 4 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " d" << c.d);
        EXPECT_EQ(s.search.FarthestCellInDirection(c.x, c.y, c.d), c.far);
    }
    // From (2, 1): +x +y ends at (3, 3), 3 away; +y at (2, 4), 3 away; -x +y at (0, 3), 4 away.
    const PathSearch::FarCell far = s.search.FindFarCell(2, 1, 2, 1);
    EXPECT_EQ(far.cell, (PathSearch::Cell { 0, 3 }));
    EXPECT_EQ(far.direction, 3);
    const PathSearch::FarCell first = s.search.FindFarCell(2, 1, 1, 1);
    EXPECT_EQ(first.direction, 1) << "+x ends at (4, 1), 2 away; +x +y and +y both 3: the first wins";
    const PathSearch::FarCell none = s.search.FindFarCell(4, 4, 0, 0);
    EXPECT_EQ(none.cell, (PathSearch::Cell { 0, 0 }));
    EXPECT_EQ(none.direction, -1);
}

} // namespace
} // namespace game
