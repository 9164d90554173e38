#include "game/modes/SeriesProgress.h"

#include "game/files/MazeList.h"
#include "game/modes/ScreenNames.h"

#include <gtest/gtest.h>
#include <string>

namespace game::test {
namespace {

// The series of 50 levels named "L0" to "L49" in "l0.maz" to "l49.maz".
MazeList Series()
{
    MazeList list;
    list.Reserve(50);
    for (int i = 0; i < 50; ++i) {
        MazeConfig entry;
        entry.SetName("L" + std::to_string(i));
        entry.SetFileName("l" + std::to_string(i) + ".maz");
        list.Add(entry);
    }
    return list;
}

TEST(SeriesProgress, StepAfterEachResult)
{
    const MazeList series = Series();
    struct Case {
        const char* maze;
        bool won;
        std::uint32_t record;
        std::string screen;
        const char* next; // the next level's file, or null
        std::uint32_t recordAfter;
        bool save;
    };
    const Case cases[] = {
        { "L10", true, 10, screen::kLevelMap, "l11.maz", 11, true }, // first unlock of a map point
        { "L20", true, 20, screen::kLevelMap, "l21.maz", 21, true },
        { "L30", true, 30, screen::kLevelMap, "l31.maz", 31, true },
        { "L40", true, 40, screen::kLevelMap, "l41.maz", 41, true },
        { "L10", true, 11, screen::kLevelList, "l11.maz", 11, true }, // won again later
        { "L11", true, 11, screen::kRun, "l12.maz", 12, true }, // past a map point: straight on
        { "L19", true, 19, screen::kRun, "l20.maz", 20, true }, { "L3", true, 3, screen::kRun, "l4.maz", 4, true },
        { "L3", true, 0, screen::kRun, "l4.maz", 4, true }, // a record below the level is raised to it
        { "L3", true, 7, screen::kLevelList, "l4.maz", 7, true },
        { "L3", false, 3, screen::kLevelList, nullptr, 3, false }, // a loss changes nothing
        { "L49", true, 49, screen::kLevelList, nullptr, 49, false }, // the last level
        { "Elsewhere", true, 5, screen::kLevelList, "l0.maz", 5, true }, // not in the list: level 0
        { "Elsewhere", false, 5, screen::kLevelList, nullptr, 5, false },
        { "l3", true, 3, screen::kLevelList, "l0.maz", 3, true }, // names match with their case
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.maze) + (c.won ? " won" : " lost") + " with record " + std::to_string(c.record));
        const SeriesStep step = NextSeriesStep(series, c.maze, c.won, c.record);
        EXPECT_EQ(step.screen, c.screen);
        ASSERT_EQ(step.next != nullptr, c.next != nullptr);
        if (c.next)
            EXPECT_EQ(step.next->GetFileName(), c.next);
        EXPECT_EQ(step.lastMazeCompleted, c.recordAfter);
        EXPECT_EQ(step.save, c.save);
    }
}

} // namespace
} // namespace game::test
