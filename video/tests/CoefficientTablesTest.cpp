#include "video/decoder/CoefficientTables.h"

#include "video/decoder/VlcTables.h"

#include <gtest/gtest.h>
#include <thread>

namespace {

using video::CoefficientTables;

class CoefficientTablesTest : public ::testing::Test {
protected:
    void SetUp() override { tables.Attach(); }
    void TearDown() override { tables.Detach(); }

    // The 16 values of pair (v, u) in the premultiplied layout of (scale, level).
    const std::int16_t* Premultiplied(bool intra, int scale, int level, int v, int u) const
    {
        const std::int16_t* block = intra ? tables.IntraPremultiplied(scale) : tables.NonIntraPremultiplied(scale);
        return block + (level + 4) * CoefficientTables::kLevelBlock + CoefficientTables::PairOffset(v, u);
    }

    CoefficientTables tables;
};

TEST_F(CoefficientTablesTest, DcBasisIsFlat)
{
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(tables.Basis()[i], 8192) << i;
    // (v, u) = (0, 1): 0.5 / sqrt(8) x cos(pi / 16) x 65,536 at column 0, truncated.
    EXPECT_EQ(tables.Basis()[CoefficientTables::PairOffset(0, 1)], 11362);
    // Odd horizontal frequency: sub-table at value 256; (1, 1) at 768.
    EXPECT_EQ(CoefficientTables::PairOffset(0, 1), 256u);
    EXPECT_EQ(CoefficientTables::PairOffset(1, 1), 768u);
    EXPECT_EQ(CoefficientTables::PairOffset(2, 6), 0u + (1 * 4 + 3) * 16);
}

TEST_F(CoefficientTablesTest, IntraValuesAreMadeEven)
{
    struct Case {
        int doubledWeight, level, expected;
    };
    const Case cases[] = {
        { 2 * 1 * 19, 5, 10 }, // 11 is odd: one step toward zero
        { 2 * 1 * 19, -5, -10 },
        { 2 * 1 * 8, 1, 0 }, // 1 becomes 0
        { 2 * 1 * 8, 2, 2 },
        { 2 * 3 * 16, 7, 42 }, // even values stay
        { 2 * 31 * 83, -255, -82'014 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.doubledWeight << " x " << c.level);
        EXPECT_EQ(CoefficientTables::IntraLevelValue(c.doubledWeight, c.level), c.expected);
    }
}

TEST_F(CoefficientTablesTest, PremultipliedEdgeValues)
{
    const std::int16_t* dcLevel1 = Premultiplied(true, 1, 1, 0, 0);
    const std::int16_t* dcLevel2 = Premultiplied(true, 1, 2, 0, 0);
    const std::int16_t* nonIntra = Premultiplied(false, 3, -1, 0, 0);
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(dcLevel1[i], 0);
        EXPECT_EQ(dcLevel2[i], 16);
        EXPECT_EQ(nonIntra[i], -48);
        EXPECT_EQ(Premultiplied(true, 17, 0, 3, 5)[i], 0);
    }
    EXPECT_EQ(tables.NonIntraLevels(31)[0], -15'872);
    EXPECT_EQ(tables.NonIntraLevels(1)[255 + 256], 510);
    EXPECT_EQ(tables.IntraRow(2)[63], 2 * 2 * 83);
}

// Levels up to 4 come from the table, larger ones are multiplied out: both follow one formula.
TEST_F(CoefficientTablesTest, TableAgreesWithMultiplyingPath)
{
    for (int scale = 1; scale <= 31; ++scale) {
        for (int raster = 0; raster < 64; ++raster) {
            const int v = raster / 8, u = raster % 8;
            const std::int16_t* basis = tables.Basis() + CoefficientTables::PairOffset(v, u);
            for (const int level : { -4, -3, 4 }) {
                std::int16_t intra[16], nonIntra[16];
                CoefficientTables::ScalePair(
                    basis, CoefficientTables::IntraLevelValue(tables.IntraRow(scale)[raster], level), intra);
                CoefficientTables::ScalePair(basis, tables.NonIntraLevels(scale)[level + 256], nonIntra);
                for (int i = 0; i < 16; ++i) {
                    ASSERT_EQ(Premultiplied(true, scale, level, v, u)[i], intra[i]) << scale << " " << raster;
                    ASSERT_EQ(Premultiplied(false, scale, level, v, u)[i], nonIntra[i]) << scale << " " << raster;
                }
            }
        }
    }
}

TEST_F(CoefficientTablesTest, SecondAttachSharesTheFilledCopy)
{
    const int fills = video::NamedTableMapping::FillCount(CoefficientTables::kMappingName);
    CoefficientTables second;
    std::thread other([&] { second.Attach(); });
    other.join();
    EXPECT_EQ(second.Basis(), tables.Basis());
    EXPECT_EQ(video::NamedTableMapping::FillCount(CoefficientTables::kMappingName), fills);
    second.Detach();
}

TEST(CoefficientTables, RefilledAfterTheLastUserDetaches)
{
    const int fills = video::NamedTableMapping::FillCount(CoefficientTables::kMappingName);
    CoefficientTables only;
    only.Attach();
    only.Detach();
    EXPECT_FALSE(only.Attached());
    only.Attach();
    EXPECT_EQ(video::NamedTableMapping::FillCount(CoefficientTables::kMappingName), fills + 2);
    only.Detach();
}

} // namespace
