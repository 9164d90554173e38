#include "puzzle/board/Scoring.h"

#include <gtest/gtest.h>

namespace puzzle {
namespace {

TEST(Scoring, GainGrowsWithTheSquareOfTheGemsBeyondFour)
{
    const struct {
        int removed;
        int gain;
    } cases[] = { { 5, 5 }, { 6, 8 }, { 7, 13 }, { 8, 20 }, { 9, 29 }, { 10, 40 }, { 17, 173 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.removed);
        EXPECT_EQ(GainForRemoved(c.removed), c.gain);
    }
}

TEST(Scoring, TrickComesFromTheGemCountCrossingAMultipleOfFifty)
{
    const struct {
        int score;
        int removed;
        bool trick;
    } cases[] = {
        { 44, 6, true }, // 44 + 6 = 50 reaches the next fifty
        { 43, 6, false }, // 49: the gain (8) would cross, but the gem count does not
        { 0, 5, false },
        { 45, 5, true },
        { 50, 5, false }, // already past 50: needs 100
        { 95, 9, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.score << " + " << c.removed);
        EXPECT_EQ(EarnsTrick(c.score, c.removed), c.trick);
    }
}

TEST(Scoring, TotalsStopAtTheLimitInsteadOfWrapping)
{
    const struct {
        std::int32_t score;
        std::int32_t gain;
        std::int32_t total;
    } points[] = {
        { 10, 5, 15 },
        { kMaxScore - 5, 5, kMaxScore },
        { kMaxScore - 1, 845, kMaxScore }, // the most one removal can gain
        { kMaxScore, 5, kMaxScore },
    };
    for (const auto& c : points) {
        SCOPED_TRACE(testing::Message() << c.score << " + " << c.gain);
        EXPECT_EQ(AddPoints(c.score, c.gain), c.total);
    }
    // At the limit the score no longer crosses a multiple of 50, so no more tricks come from it.
    EXPECT_FALSE(EarnsTrick(kMaxScore, 33));
    EXPECT_EQ(EarnsTrick(kMaxScore - 10, 33), (kMaxScore - 10) / 50 < kMaxScore / 50);
}

} // namespace
} // namespace puzzle
