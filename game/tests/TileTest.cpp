/*
 * Checks a floor tile's neutral start, its changes of owner with their fade and sound cool-down,
 * and the item lying on it. A claim takes effect only if the colour is new and within range, and
 * each update takes one off a running cool-down.
 */
#include "game/world/Tile.h"

#include "engine/testing/TestPlatform.h"

#include <gtest/gtest.h>

namespace game {
namespace {

struct TileTest : ::testing::Test {
    engine::test::TestPlatform env;
    Tile tile;
};

TEST_F(TileTest, StartsAsPlainNeutralFloor)
{
    EXPECT_EQ(tile.kind, Tile::kPlain);
    EXPECT_EQ(tile.GetOwnerColor(), 8u);
    EXPECT_EQ(tile.overlayTime, -1);
    EXPECT_EQ(tile.GetItem(), nullptr);
    EXPECT_EQ(tile.TakeItem(), nullptr);
    EXPECT_TRUE(tile.IsKindOf(0x2820));
    EXPECT_TRUE(tile.IsKindOf(0x2821));
    EXPECT_TRUE(tile.IsKindOf(0x2801));
}

TEST_F(TileTest, ClaimingTheSameColourDoesNothing)
{
    tile.fade = 1.0f;
    tile.SetOwnerColor(8);
    EXPECT_EQ(tile.fade, 1.0f);
    EXPECT_EQ(tile.soundCoolDown, 0u);
}

TEST_F(TileTest, ClaimsInConsecutiveFramesSoundOnceAndFadeEachTime)
{
    tile.SetOwnerColor(1);
    EXPECT_EQ(tile.soundCoolDown, Tile::kSoundCoolDown);
    tile.Update();
    tile.SetOwnerColor(2);
    EXPECT_EQ(tile.soundCoolDown, Tile::kSoundCoolDown - 1) << "the sound waits for its cool-down";
    EXPECT_EQ(tile.GetOwnerColor(), 2u);
    EXPECT_EQ(tile.fade, 0.0f);
    // The cool-down stands at kSoundCoolDown - 1 here, so the loop runs one update past zero and
    // shows that the count stops there.
    for (std::uint32_t i = 0; i < Tile::kSoundCoolDown; ++i)
        tile.Update();
    EXPECT_EQ(tile.soundCoolDown, 0u);
    tile.SetOwnerColor(3);
    EXPECT_EQ(tile.soundCoolDown, Tile::kSoundCoolDown);
}

TEST_F(TileTest, ColoursOutsideTheTableAreRefused)
{
    // 8, the neutral colour, is the highest one accepted; 9 is the first outside.
    tile.SetOwnerColor(9);
    tile.SetOwnerColor(255);
    EXPECT_EQ(tile.GetOwnerColor(), 8u);
    EXPECT_EQ(tile.soundCoolDown, 0u);
}

TEST_F(TileTest, ItemLiesOnTheTileUntilTaken)
{
    tile.PlaceAtCell(1, 2);
    auto item = std::make_unique<GameObject3D>();
    GameObject3D* lying = item.get();
    EXPECT_EQ(tile.SetItem(std::move(item)), nullptr);
    EXPECT_EQ(tile.GetItem(), lying);
    EXPECT_EQ(lying->position, tile.position);
    EXPECT_EQ(tile.TakeItem().get(), lying);
    EXPECT_EQ(tile.GetItem(), nullptr);
}

} // namespace
} // namespace game
