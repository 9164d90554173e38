/*
 * Tests a colour fade that advances by update calls and an effect that ends by the clock. The fade
 * is driven by calling Update a set number of times; the effect is driven by moving a test clock
 * between updates.
 */
#include "game/object3d/ObjectRGB.h"

#include "engine/testing/TestPlatform.h"
#include "game/object3d/TimedEffect.h"

#include <gtest/gtest.h>

namespace game {
namespace {

void ExpectRgb(const Rgb& actual, const Rgb& expected)
{
    EXPECT_NEAR(actual.red, expected.red, 1e-5f);
    EXPECT_NEAR(actual.green, expected.green, 1e-5f);
    EXPECT_NEAR(actual.blue, expected.blue, 1e-5f);
}

TEST(ObjectRGB, StartsNeutralAndFadesInFifteenUpdates)
{
    ObjectRGB object;
    EXPECT_EQ(object.colourIndex, 8u);
    // Starts from a finished fade, so the check after 14 updates also shows that FadeToColour set
    // it back.
    object.fade = 1.0f;
    object.FadeToColour(1);
    for (int i = 0; i < 14; ++i)
        object.Update();
    EXPECT_LT(object.fade, 1.0f);
    object.Update();
    // Compared exactly: repeated float steps need not add up to 1, so the fade has to end on it.
    EXPECT_EQ(object.fade, 1.0f);
    ExpectRgb(object.CurrentColour(), ColourTable[1]);
}

TEST(ObjectRGB, FadeToTheCurrentColourDoesNothingEvenMidFade)
{
    ObjectRGB object;
    object.FadeToColour(2);
    for (int i = 0; i < 5; ++i)
        object.Update();
    const float fade = object.fade;
    // The index changes when a fade begins, so colour 2 is already current here. Restarting would
    // reset the fade and replace the neutral starting colour.
    object.FadeToColour(2);
    EXPECT_EQ(object.fade, fade);
    ExpectRgb(object.fromColour, ColourTable[8]);
}

TEST(ObjectRGB, ANewFadeStartsFromThePreviousTableColour)
{
    ObjectRGB object;
    object.SetColour(1);
    object.FadeToColour(2);
    while (object.fade < 0.5f)
        object.Update();
    object.FadeToColour(3);
    EXPECT_EQ(object.fade, 0.0f);
    // The new fade starts from the full table colour 2, not from the mixture shown halfway.
    ExpectRgb(object.fromColour, ColourTable[2]);
    ExpectRgb(object.toColour, ColourTable[3]);
}

TEST(ObjectRGB, AnIndexOutsideTheTableIsTheNeutralColour)
{
    ObjectRGB object;
    // Moves away from the neutral index 8 first; otherwise the fade to 200 would change nothing to
    // check.
    object.SetColour(3);
    object.FadeToColour(200);
    EXPECT_EQ(object.colourIndex, 8u);
    ExpectRgb(object.toColour, ColourTable[8]);
}

struct TimedEffectTest : ::testing::Test {
    engine::test::TestPlatform env;
};

TEST_F(TimedEffectTest, DefaultDurationEndsOnTheFirstUpdateMoreThanTenMillisecondsOn)
{
    TimedEffect effect;
    // Set before Start, which records the current time. At 1010 the difference is 10, not yet more
    // than the duration; at 1011 it is 11 and the effect ends, clearing its start time.
    env.clock->Set(1000);
    effect.Start();
    EXPECT_EQ(effect.active, 1);
    EXPECT_EQ(effect.startTime, 1000u);
    env.clock->Set(1010);
    effect.Update();
    EXPECT_EQ(effect.active, 1) << "exactly the duration is not more than it";
    env.clock->Set(1011);
    effect.Update();
    EXPECT_EQ(effect.active, 0);
    EXPECT_EQ(effect.startTime, 0u);
}

TEST_F(TimedEffectTest, DurationZeroStaysUntilStopped)
{
    TimedEffect effect;
    effect.SetDuration(0);
    effect.Start();
    // One hour in milliseconds. Zero means no time limit, not an immediate end.
    env.clock->Advance(3'600'000);
    effect.Update();
    EXPECT_EQ(effect.active, 1);
    effect.Stop();
    EXPECT_EQ(effect.active, 0);
}

} // namespace
} // namespace game
