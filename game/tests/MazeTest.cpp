/*
 * Tests the maze's own bookkeeping without any files: its starting values, the cell count, and the
 * operations on its player slots. Slots are filled directly, one operation is run, and the slots
 * are compared, along with the fake characters that the colour assignment passes their values on
 * to.
 */
#include "game/maze/Maze.h"

#include "game/testing/GameTestSupport.h"

#include <gtest/gtest.h>

namespace game::test {
namespace {

TEST(MazeTest, DefaultsAfterConstruction)
{
    const Maze maze;
    EXPECT_EQ(maze.rules.share, 50u);
    // Slots run from 0 to 7, so 8 stands for no leader. The winner uses -1 for the same purpose;
    // the two are not interchangeable.
    EXPECT_EQ(maze.players.leaderSlot, 8);
    EXPECT_EQ(maze.players.previousLeader, 8);
    EXPECT_EQ(maze.players.winnerSlot, -1);
    EXPECT_EQ(maze.players.playerCount, 1u);
    EXPECT_EQ(maze.rules.playFlags, 0x0E);
    EXPECT_EQ(maze.GetDescriptionText(), "Maze Description");
    EXPECT_EQ(maze.GetThemeFile(), "Default.zkt");
    EXPECT_EQ(maze.players.forcedColour, 9);
    EXPECT_FLOAT_EQ(maze.look.railPulseStep, 0.025f);
    EXPECT_EQ(maze.GetClassId(), 0x2107);
}

TEST(MazeTest, SizeSettersKeepTheCellCount)
{
    Maze maze;
    maze.SetWidth(12);
    // The count is the product of both sides and is renewed by each setter: 12 * 0 = 0, then 12 *
    // 12 = 144.
    EXPECT_EQ(maze.rules.cellCount, 0u);
    maze.SetHeight(12);
    EXPECT_EQ(maze.rules.cellCount, 144u);
}

TEST(MazeTest, ColourCollisionGivesTheLowestFreeColourAndNamesEmptySlots)
{
    Maze maze;
    FakeCharacter first;
    FakeCharacter second;
    FakeCharacter third;
    // Slots are served in order. Slot 0 keeps colour 0; slot 1 also asks for 0 and gets 1; slot 2
    // asks for 1, which is gone by then, and gets 2.
    maze.players.playerCount = 3;
    maze.players.slots[0] = { .column = 1, .row = 2, .controller = 0, .hero = 1, .colour = 0, .character = &first };
    maze.players.slots[1] = { .controller = 2, .hero = 0, .colour = 0, .networkId = 77, .character = &second };
    maze.players.slots[2] = { .colour = 1, .character = &third };
    maze.players.slots[2].SetName("ANNE");
    maze.players.slots[0].score = 5;

    maze.AssignColoursAndNames();

    EXPECT_EQ(maze.players.slots[0].colour, 0);
    EXPECT_EQ(maze.players.slots[1].colour, 1) << "the second asks for a taken colour and gets the lowest free one";
    EXPECT_EQ(maze.players.slots[2].colour, 2);
    EXPECT_EQ(second.colour, 1u);
    EXPECT_EQ(maze.GetColourOwner(0), 0);
    EXPECT_EQ(maze.GetColourOwner(1), 1);
    EXPECT_EQ(maze.GetColourOwner(2), 2);
    // A colour without an owner answers 8, one past the last slot.
    EXPECT_EQ(maze.GetColourOwner(8), 8);
    EXPECT_EQ(maze.players.slots[0].GetName(), "LT BLUE KLUFT") << "the longest name fills all 13 characters";
    // The name is made from the colour given, not the one asked for, so colours must be settled
    // before names. Slot 2 already has a name and keeps it.
    EXPECT_EQ(maze.players.slots[1].GetName(), "RED ZORBY");
    EXPECT_EQ(third.name, "ANNE");
    EXPECT_EQ(first.column, 1u);
    EXPECT_EQ(first.row, 2u);
    EXPECT_EQ(first.flags, SlotCharacter::kFlagKluft);
    EXPECT_EQ(second.flags, SlotCharacter::kFlagZorby);
    EXPECT_EQ(second.controller, 2);
    EXPECT_EQ(second.owner, 77u);
    EXPECT_EQ(second.slot, 1u);
    EXPECT_TRUE(second.voiceCleared);
    EXPECT_EQ(maze.players.slots[0].score, 0u);
}

TEST(MazeTest, RemovePlayerSlotMovesWholeRecords)
{
    Maze maze;
    maze.players.playerCount = 3;
    for (std::uint8_t i = 0; i < 3; ++i) {
        maze.players.slots[i].colour = i;
        maze.players.slots[i].SetName(std::string(1, static_cast<char>('A' + i)));
    }
    // B and C move down one place with all their fields: C's colour 2 is then found in slot 1.
    maze.RemovePlayerSlot(0);
    EXPECT_EQ(maze.players.playerCount, 2u);
    EXPECT_EQ(maze.players.slots[0].GetName(), "B");
    EXPECT_EQ(maze.players.slots[1].colour, 2);

    maze.RemovePlayerSlot(1);
    EXPECT_EQ(maze.players.playerCount, 1u) << "removing the last used slot only counts down";
    EXPECT_EQ(maze.players.slots[0].GetName(), "B");

    maze.RemovePlayerSlot(5);
    EXPECT_EQ(maze.players.playerCount, 1u) << "an unused slot is not removed";
}

TEST(MazeTest, ClearScores)
{
    Maze maze;
    // The maze has one player by default, so using slot 7 shows that unused slots are cleared too.
    maze.players.slots[7].score = 3;
    maze.players.slots[7].cheeseTime = 4;
    maze.ClearScores();
    EXPECT_EQ(maze.players.slots[7].score, 0u);
    EXPECT_EQ(maze.players.slots[7].cheeseTime, 0u);
}

} // namespace
} // namespace game::test
