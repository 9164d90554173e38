/*
 * Checks the ranking of high scores and how the table is kept in the profile. A caller first asks
 * PlaceFor for an index and then passes it to Insert, which moves the later entries down and drops
 * what no longer fits in ten. Storing uses one numbered section for each place, counted from 1.
 */
#include "puzzle/store/HighScoreTable.h"

#include "PuzzleTestSupport.h"

#include <gtest/gtest.h>

namespace puzzle {
namespace {

using test::TempFolder;

// Inserts at the given index without asking PlaceFor, so the scores must already be in falling
// order. Names show the original rank: P1 is the first.
HighScoreTable TableOf(const std::vector<std::int32_t>& scores)
{
    HighScoreTable table;
    for (std::size_t i = 0; i < scores.size(); ++i)
        table.Insert(i, { "P" + std::to_string(i + 1), scores[i] });
    return table;
}

// A new score goes before the first entry that is not higher: 33 stops at the 30, index 4. A full
// table also asks for more than its last score, so 10 gets no place although it equals the last
// entry.
TEST(HighScoreTable, PlacesANewScoreBeforeEqualOnes)
{
    const std::vector<std::int32_t> full { 50, 45, 40, 35, 30, 25, 20, 15, 12, 10 };
    const struct {
        const char* name;
        std::vector<std::int32_t> scores;
        std::int32_t score;
        std::optional<std::size_t> place;
    } cases[] = {
        { "full table, equal to the last: no entry", full, 10, std::nullopt },
        { "full table, below the last: no entry", full, 3, std::nullopt },
        { "full table, one above the last: tenth place", full, 11, 9 },
        { "equal to the best: first place", full, 50, 0 },
        { "between two entries", full, 33, 4 },
        { "empty table takes a score of 0", {}, 0, 0 },
        { "a table that is not full takes any score at its end", { 8, 5 }, 0, 2 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TableOf(c.scores).PlaceFor(c.score), c.place);
    }
}

TEST(HighScoreTable, InsertKeepsTheTopTen)
{
    HighScoreTable table = TableOf({ 50, 45, 40, 35, 30, 25, 20, 15, 12, 10 });
    // 11 beats the last 10, so PlaceFor has a value here and may be dereferenced.
    table.Insert(*table.PlaceFor(11), { "New", 11 });
    ASSERT_EQ(table.Entries().size(), 10u);
    EXPECT_EQ(table.Entries()[9], (HighScoreEntry { "New", 11 }));
    EXPECT_EQ(table.Entries()[8].score, 12);
    table.Insert(*table.PlaceFor(50), { "Top", 50 });
    EXPECT_EQ(table.Entries()[0], (HighScoreEntry { "Top", 50 }));
    EXPECT_EQ(table.Entries()[1], (HighScoreEntry { "P1", 50 }));
    // The second insertion moves P9 from index 8 to 9 and pushes out the entry with 11 points.
    EXPECT_EQ(table.Entries().back(), (HighScoreEntry { "P9", 12 }));
}

TEST(HighScoreTable, RoundTripsThroughTheProfileKeepingEmptyNames)
{
    TempFolder folder;
    platform::RegistryStore registry(folder.File("registry.txt"));
    ProfileStore profile(registry);
    HighScoreTable table;
    table.Insert(0, { "Ann", 90 });
    table.Insert(1, { "", 70 }); // nothing typed into the name box
    table.Insert(2, { "Bob", 40 });
    ASSERT_TRUE(table.Write(profile));

    std::string name;
    std::uint32_t score = 0;
    // Index 2 of the table is stored under Player3.
    ASSERT_EQ(
        registry.ReadString(platform::RegistryRoot::CurrentUser, "Software\\Varno\\Lumo 3D\\Player3", "Name", name),
        0u);
    EXPECT_EQ(name, "Bob");
    ASSERT_EQ(
        registry.ReadDword(platform::RegistryRoot::CurrentUser, "Software\\Varno\\Lumo 3D\\Player2", "Score", score),
        0u);
    EXPECT_EQ(score, 70u);

    HighScoreTable read;
    read.Read(profile);
    EXPECT_EQ(read.Entries(), table.Entries()) << "an empty name must not hide the entries below it";
    EXPECT_EQ(read.BestScore(), 90);
}

// A missing name ends the table, whereas an empty one is a valid entry. Player2 has a score but no
// name, so Player3 is not read either.
TEST(HighScoreTable, ReadingStopsAtTheFirstPlaceWithoutAName)
{
    TempFolder folder;
    platform::RegistryStore registry(folder.File("registry.txt"));
    ProfileStore profile(registry);
    ASSERT_TRUE(profile.WriteProfileString("Player1", "Name", "Ann"));
    ASSERT_TRUE(profile.WriteProfileInt("Player1", "Score", 12));
    ASSERT_TRUE(profile.WriteProfileInt("Player2", "Score", 11)); // a place without a name
    ASSERT_TRUE(profile.WriteProfileString("Player3", "Name", "Cy"));
    ASSERT_TRUE(profile.WriteProfileString("Player11", "Name", "Beyond"));
    HighScoreTable table;
    table.Read(profile);
    EXPECT_EQ(table.Entries(), (std::vector<HighScoreEntry> { { "Ann", 12 } }));

    HighScoreTable none;
    TempFolder empty;
    platform::RegistryStore emptyRegistry(empty.File("registry.txt"));
    none.Read(ProfileStore(emptyRegistry));
    EXPECT_TRUE(none.Entries().empty());
    // An empty table reports 0 as its best score.
    EXPECT_EQ(none.BestScore(), 0);
}

} // namespace
} // namespace puzzle
