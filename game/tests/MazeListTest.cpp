/*
 * Exercises the maze list in its forms: the binary MAZES.DAT, a list rebuilt by scanning a folder
 * of maze files, and a tournament text file. The fixture writes real maze files and hand-built
 * list bodies, and the tests load them and compare the entries, or save a list and compare its
 * bytes. A body is a header of four 32-bit words followed by 316-byte records, so a change to the
 * layout has to be made in ListBody and in the expected bytes of RecordLayout alike.
 */
#include "game/files/MazeList.h"

#include "engine/core/File.h"
#include "game/files/MazeFolders.h"
#include "game/maze/Maze.h"
#include "game/testing/GameTestSupport.h"

#include <gtest/gtest.h>

namespace game::test {
namespace {

constexpr const char* kUserSet = "MAZES\\USER\\";

class MazeListTest : public FilesTest {
protected:
    // A user maze file with the given name and shot flags.
    void UserMaze(const std::string& file, const char* name, std::uint8_t shots = 0x02)
    {
        // An ASSERT that fails in here ends only this helper, and the calling test runs on without
        // the file. The values set are the ones the rebuilt list is later checked against.
        Maze maze;
        maze.SetName(name);
        maze.SetWidth(12);
        maze.SetHeight(12);
        maze.rules.goalFlags = 0x2000;
        maze.rules.share = 70;
        maze.rules.timeLimit = 90;
        maze.rules.playFlags = shots;
        maze.players.startCellCount = 3;
        std::filesystem::create_directories(Path("SAVES/MAZES/USER"));
        engine::BinaryFile out;
        ASSERT_TRUE(out.Create((engine::SavesFolder + kUserSet).c_str(), file.c_str(), kMazeFileTitle));
        maze.Save(out);
        ASSERT_TRUE(out.Close());
    }

    // A MAZES.DAT body: format, capacity, count, current entry (0), then records named "M<i>".
    Bytes ListBody(std::uint32_t format, std::uint32_t capacity, std::uint32_t count, std::uint32_t records)
    {
        // The records argument is separate from count so that a body can promise more entries than
        // it holds. The zero fill supplies the current entry at offset 12 and the ends of the
        // texts.
        Bytes bytes(16 + 316 * records, 0);
        PutLE32(bytes, 0, format);
        PutLE32(bytes, 4, capacity);
        PutLE32(bytes, 8, count);
        for (std::uint32_t i = 0; i < records; ++i) {
            PutText(bytes, 16 + 316 * i, "M" + std::to_string(i));
            PutText(bytes, 16 + 316 * i + 32, "m" + std::to_string(i) + ".maz");
            // Offset 309 is the second of the four shot flag bytes at 308 to 311. Writing 7 shows
            // that the reader turns a nonzero byte into 1 and does not keep it raw.
            bytes[16 + 316 * i + 309] = 7; // read back as 1
        }
        return bytes;
    }
};

TEST_F(MazeListTest, RecordLayout)
{
    MazeList list;
    list.Reserve(2);
    MazeConfig summary;
    summary.SetName("ALPHA");
    summary.SetFileName("alpha.maz");
    summary.goalFlags = 0x9000;
    summary.timeLimit = 120;
    summary.share = 55;
    summary.width = 16;
    summary.shotFlags = { 1, 0, 1, 0 };
    summary.startCellCount = 4;
    list.Add(summary);
    list.SaveFile((engine::SavesFolder + "LISTS\\").c_str());
    const Bytes body = Body("SAVES/LISTS/MAZES.DAT");
    // Capacity 2 is stored in the header, but only the one counted entry is written: 16 + 316 =
    // 332 bytes.
    ASSERT_EQ(body.size(), 16u + 316u);
    // Starting from zeros makes the comparison cover the unused bytes too, so leftover memory
    // after a name would fail the test.
    Bytes expected(16 + 316, 0);
    PutLE32(expected, 0, 1);
    PutLE32(expected, 4, 2);
    PutLE32(expected, 8, 1);
    PutText(expected, 16, "ALPHA");
    PutText(expected, 16 + 32, "alpha.maz");
    PutLE32(expected, 16 + 292, 0x9000);
    PutLE32(expected, 16 + 296, 120);
    PutLE32(expected, 16 + 300, 55);
    PutLE32(expected, 16 + 304, 16);
    expected[16 + 308] = 1;
    expected[16 + 310] = 1;
    PutLE32(expected, 16 + 312, 4);
    EXPECT_EQ(body, expected);
    EXPECT_FALSE(std::filesystem::exists(Path("SAVES/LISTS/MAZES.DAT.new")));
}

TEST_F(MazeListTest, TournamentEntryIsTheWordAfterTheCount)
{
    // A list that no tournament wrote holds 0 there and starts at its first maze.
    WriteContainer("SAVES/MAZES.DAT", MazeList::kTitle, ListBody(1, 3, 3, 3));
    MazeList list;
    list.LoadFile("");
    EXPECT_EQ(list.count, 3u);
    EXPECT_EQ(list.currentEntry, 0u);
    list.currentEntry = 2;
    list.SaveFile(engine::SavesFolder.c_str());
    const Bytes body = Body("SAVES/MAZES.DAT");
    ASSERT_GE(body.size(), 16u);
    EXPECT_EQ(Bytes(body.begin(), body.begin() + 16), (Bytes { 1, 0, 0, 0, 3, 0, 0, 0, 3, 0, 0, 0, 2, 0, 0, 0 }));
    // A fresh list, so the 2 can only have come from the file.
    MazeList read;
    read.LoadFile("");
    EXPECT_EQ(read.currentEntry, 2u);
    EXPECT_TRUE(errors.empty());
}

TEST_F(MazeListTest, CapacityAndCountCases)
{
    // A capacity smaller than the count is repaired, while a body that cannot be read in full is
    // refused and leaves the list empty. The huge capacity is refused even though its one record
    // is present: at 316 bytes each, 0x7FFFFFFF records would take over 600 GB.
    const struct {
        const char* what;
        std::uint32_t capacity;
        std::uint32_t count;
        std::uint32_t records;
        std::uint32_t expectCapacity;
        std::uint32_t expectCount;
        bool refused;
    } cases[] = {
        { "capacity below count", 3, 5, 5, 15, 5, false },
        { "empty", 0, 0, 0, 0, 0, false },
        { "room to spare", 8, 2, 2, 8, 2, false },
        { "count that would wrap", 2, 0xFFFFFFFF, 1, 0, 0, true },
        { "huge capacity", 0x7FFFFFFF, 1, 1, 0, 0, true },
        { "fewer records than counted", 4, 3, 1, 0, 0, true },
    };
    for (const auto& c : cases) {
        WriteContainer("DATARAW/MAZES/GDA/MAZES.DAT", MazeList::kTitle, ListBody(1, c.capacity, c.count, c.records));
        engine::BinaryFile file;
        ASSERT_TRUE(file.Open((engine::DataRawFolder + "MAZES\\GDA\\").c_str(), "MAZES.DAT"));
        MazeList list;
        list.Load(file);
        EXPECT_EQ(file.HasError(), c.refused) << c.what;
        EXPECT_EQ(list.capacity, c.expectCapacity) << c.what;
        EXPECT_EQ(list.count, c.expectCount) << c.what;
        EXPECT_EQ(list.entries.size(), c.expectCapacity) << c.what;
        // GetEntry gives null from count upwards, so an empty list must not be dereferenced. With
        // a count of 5, entry 4 is checked because it lies beyond the stored capacity of 3; the
        // smaller lists use entry 0.
        if (c.expectCount > 0) {
            EXPECT_EQ(list.GetEntry(4 < c.expectCount ? 4 : 0)->GetName(), 4 < c.expectCount ? "M4" : "M0") << c.what;
            EXPECT_EQ(list.GetEntry(0)->shotFlags[1], 1) << c.what;
        }
    }
}

TEST_F(MazeListTest, OutdatedListIsRebuiltFromTheUserMazesAndSaved)
{
    // Written out of order, so that the sorted result cannot come from the order of creation.
    UserMaze("b.zkm", "BEE");
    UserMaze("A.zkm", "AY");
    UserMaze("c.zkm", "SEA");
    Write("SAVES/MAZES/USER/notes.txt", "not a maze");
    // Format 2 makes the list outdated, since 1 is the current one. Its single record M0 must
    // vanish and not be merged with the scanned mazes.
    WriteContainer("SAVES/MAZES/USER/MAZES.DAT", MazeList::kTitle, ListBody(2, 1, 1, 1));

    MazeList list;
    list.LoadFile(kUserSet);
    EXPECT_TRUE(errors.empty());
    ASSERT_EQ(list.count, 3u);
    EXPECT_EQ(list.GetEntry(0)->GetFileName(), "A.zkm");
    EXPECT_EQ(list.GetEntry(1)->GetFileName(), "b.zkm");
    EXPECT_EQ(list.GetEntry(2)->GetFileName(), "c.zkm");
    EXPECT_EQ(list.GetEntry(0)->GetName(), "AY");
    EXPECT_EQ(list.GetEntry(0)->width, 12u);
    EXPECT_EQ(list.GetEntry(0)->share, 70u);
    EXPECT_EQ(list.GetEntry(0)->startCellCount, 3u);

    const Bytes saved = Body("SAVES/MAZES/USER/MAZES.DAT");
    ASSERT_EQ(saved.size(), 16u + 3 * 316u);
    EXPECT_EQ(saved[0], 1) << "the saved list is current";

    MazeList again;
    again.LoadFile(kUserSet);
    EXPECT_EQ(again.count, 3u);
    EXPECT_EQ(again.FindByName("SEA"), 2);
    EXPECT_EQ(again.FindByName("sea"), -1) << "names are compared with their case";
}

TEST_F(MazeListTest, SavedListComesBeforeTheShippedOneAndDamagedUserMazesAreLeftOut)
{
    WriteContainer("DATARAW/MAZES/GDA/MAZES.DAT", MazeList::kTitle, ListBody(1, 2, 2, 2));
    MazeList shipped;
    shipped.LoadFile("MAZES\\GDA\\");
    EXPECT_EQ(shipped.count, 2u);
    EXPECT_FALSE(std::filesystem::exists(Path("SAVES/MAZES/GDA/MAZES.DAT"))) << "the shipped list is only read";

    UserMaze("good.zkm", "GOOD");
    // The container and its title are valid and only the body is garbage, so the file is rejected
    // on its contents. The scan skips it without reporting an error, and the good maze is still
    // listed.
    WriteContainer("SAVES/MAZES/USER/bad.zkm", kMazeFileTitle, Bytes(439, 0xEE));
    MazeList scanned;
    scanned.LoadFile(kUserSet);
    EXPECT_TRUE(errors.empty());
    ASSERT_EQ(scanned.count, 1u);
    EXPECT_EQ(scanned.GetEntry(0)->GetName(), "GOOD");
}

TEST_F(MazeListTest, HeadShotFlags)
{
    // 0x10 lights none of the four flags, not even the last, whereas 0x0E, the bits 0x02, 0x04 and
    // 0x08, lights the first three.
    UserMaze("only3.zkm", "THREE", 0x10);
    UserMaze("all.zkm", "ALL", 0x0E);
    MazeConfig summary;
    ASSERT_TRUE(summary.ReadHeader((engine::SavesFolder + kUserSet).c_str(), "only3.zkm"));
    EXPECT_EQ(summary.shotFlags, (std::array<std::uint8_t, 4> { 0, 0, 0, 0 }));
    ASSERT_TRUE(summary.ReadHeader((engine::SavesFolder + kUserSet).c_str(), "all.zkm"));
    EXPECT_EQ(summary.shotFlags, (std::array<std::uint8_t, 4> { 1, 1, 1, 0 }));
}

TEST_F(MazeListTest, AddRemoveAndFind)
{
    MazeList list;
    list.Reserve(2);
    MazeConfig a;
    a.SetName("A");
    MazeConfig b;
    b.SetName("B");
    ASSERT_NE(list.Add(a), nullptr);
    ASSERT_NE(list.Add(b), nullptr);
    EXPECT_EQ(list.Add(a), nullptr) << "a full list takes nothing";
    EXPECT_EQ(list.count, 2u);
    EXPECT_EQ(list.GetEntry(2), nullptr);
    MazeConfig stranger;
    // A pointer that is not one of the list's own entries is ignored.
    list.Remove(&stranger);
    EXPECT_EQ(list.count, 2u);
    // Removal closes the gap: B moves from index 1 to 0, so an index kept from before a removal
    // may name another maze.
    list.Remove(list.GetEntry(0));
    EXPECT_EQ(list.count, 1u);
    EXPECT_EQ(list.GetEntry(0)->GetName(), "B");
    EXPECT_EQ(list.FindByName("A"), -1);
}

TEST_F(MazeListTest, TextForm)
{
    // The two literals join into one text, so "and back" ends the second maze's line. That line
    // also has extra spaces before its title, which must not become part of the name.
    Write("DATARAW/list.txt",
        "# tournament\nMAZECOUNT 3\nlevel01.maz First Steps\nlevel02.maz   The Long Way Round To The Cheese and "
        "back\nlevel03.maz Third\n");
    engine::File file;
    ASSERT_TRUE(file.Open(engine::DataRawFolder.c_str(), "list.txt", engine::File::kRead, false));
    MazeList list;
    list.ParseText(file);
    ASSERT_EQ(list.count, 3u);
    // File names are put in upper case, while titles keep their case.
    EXPECT_EQ(list.GetEntry(0)->GetFileName(), "LEVEL01.MAZ");
    EXPECT_EQ(list.GetEntry(2)->GetFileName(), "LEVEL03.MAZ") << "a long name does not spill into the next entry";
    EXPECT_EQ(list.GetEntry(0)->GetName(), "First Steps");
    // 31 characters and the closing zero fill the 32 bytes that a record gives the name.
    EXPECT_EQ(list.GetEntry(1)->GetName(), "The Long Way Round To The Chees") << "cut to 31 characters";
}

} // namespace
} // namespace game::test
