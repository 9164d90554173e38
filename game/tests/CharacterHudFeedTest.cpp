/*
 * Asks a HUD feed about characters and checks its answers before and after power-ups are added.
 * Camera heading, hero heading and power-ups are looked up afresh at each call, so later changes
 * show without rebuilding the feed, and an empty camera function or a character of another kind
 * gives zero or false.
 */
#include "game/hud/CharacterHudFeed.h"

#include "game/hud/HudPictures.h"
#include "game/testing/CharacterTestSupport.h"
#include "game/testing/GameTestSupport.h"

#include <gtest/gtest.h>

namespace game::test {
namespace {

TEST(CharacterHudFeed, ReadsTheHerosHeadingAndPowerUps)
{
    engine::test::TestPlatform env;
    double camera = 1.25;
    const CharacterHudFeed feed([&camera] { return camera; });
    EXPECT_DOUBLE_EQ(feed.CameraHeading(), 1.25);
    camera = -0.5;
    EXPECT_DOUBLE_EQ(feed.CameraHeading(), -0.5);

    Character hero;
    hero.SetHeading(160);
    EXPECT_EQ(feed.HeadingOf(hero), 160);
    EXPECT_EQ(feed.CarriedClass(hero), 0);
    EXPECT_FALSE(feed.HoldsPowerUp(hero, 0x2831));
    // A running speed effect and a carried zap, as the hero holds them after picking them up.
    hero.AddPowerUp(std::make_unique<FakePowerUp>(0x2831, 49, false));
    auto zap = std::make_unique<FakePowerUp>(0x2846, 51, true);
    // The pointer is stored before the move below empties zap; the hero's list then owns the
    // object, and carried only points at it.
    hero.powerUps.carried = zap.get();
    hero.AddPowerUp(std::move(zap));
    EXPECT_EQ(feed.CarriedClass(hero), 0x2846);
    EXPECT_TRUE(feed.HoldsPowerUp(hero, 0x2831));
    EXPECT_TRUE(feed.HoldsPowerUp(hero, 0x2846));
    EXPECT_FALSE(feed.HoldsPowerUp(hero, 0x2836));
    EXPECT_EQ(CarriedIconOf(hero.powerUps.carried->GetClassId()), 5u) << "the zap's icon";

    FakeCharacter other;
    EXPECT_EQ(feed.HeadingOf(other), 0);
    EXPECT_EQ(feed.CarriedClass(other), 0);
    EXPECT_FALSE(feed.HoldsPowerUp(other, 0x2831));
    const CharacterHudFeed still(nullptr);
    EXPECT_EQ(still.CameraHeading(), 0.0);
}

} // namespace
} // namespace game::test
