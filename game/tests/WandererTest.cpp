#include "game/modes/Wanderer.h"

#include "game/files/WallKinds.h"
#include "game/testing/CharacterTestSupport.h"

#include <set>

namespace game {
namespace {

using test::CharacterTest;

// The headings a wanderer standing in the cell wants, over many seeds; -1 for no heading.
std::set<int> HeadingsAt(const Character& character)
{
    std::set<int> seen;
    for (std::uint32_t seed = 1; seed <= 32; ++seed) {
        Wanderer wanderer(seed);
        engine::InputAI buttons;
        std::uint8_t heading = 0;
        seen.insert(wanderer.Steer(character, buttons, heading) ? heading : -1);
    }
    return seen;
}

TEST_F(CharacterTest, AWandererRunsOnlyAlongOpenSides)
{
    Character& hero = Add(0, 0);
    EXPECT_EQ(HeadingsAt(hero), (std::set<int> { 0, 64 })) << "the corner's border closes -x and -y";

    PutWall(true, 0, 0, kPlainWall); // the +x side of cell (0, 0)
    EXPECT_EQ(HeadingsAt(hero), (std::set<int> { 64 }));

    PutWall(false, 0, 0, kPlainWall); // and its +y side
    EXPECT_EQ(HeadingsAt(hero), (std::set<int> { -1 })) << "a closed cell wants no heading";
}

TEST_F(CharacterTest, AWanderingPlayerRunsTheMazeClaimingAndJumpsForPowerUps)
{
    Character& wanderer = Adopt(MakeWanderingPlayer(7), 1, 1);
    EXPECT_TRUE(wanderer.IsComputerPlayer());
    const std::uint32_t start = wanderer.cellIndex;
    std::set<std::uint32_t> cells;
    for (int frame = 0; frame < 200; ++frame) {
        wanderer.Update();
        cells.insert(wanderer.cellIndex);
    }
    EXPECT_GT(cells.size(), 4u) << "it runs on from cell to cell";
    EXPECT_NE(tiles[start].GetOwnerColor(), kNeutralColour) << "claiming the tiles it leaves";

    // Standing on a tile that holds a power-up, with nothing carried, it jumps for it.
    wanderer.GoIdle();
    wanderer.motion.speed = 0.0f;
    tiles[wanderer.cellIndex].SetItem(std::make_unique<test::FakePowerUp>(0x2831, 0x31, false));
    for (int frame = 0; frame < 3 && wanderer.action.state != Character::State::Jump; ++frame)
        wanderer.Update();
    EXPECT_EQ(wanderer.action.state, Character::State::Jump);
}

} // namespace
} // namespace game
