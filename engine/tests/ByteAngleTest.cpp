/*
 * Pins down angles stored in one byte, where 256 steps make a full turn, from the sine table up to
 * the objects that use them. The first tests compare table entries and the sine and cosine lookups
 * with known values; the next compare whole rotation matrices, laid out for row vectors, through
 * the shared helper ExpectRows. The last tests go through Element3D, whose matrix joins such a
 * rotation with its position, and check when its setters store a value and when they are called
 * again.
 */
#include "engine/render/ByteAngle.h"

#include "engine/render/Element3D.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

namespace engine {
namespace {

TEST(SineTable, EntriesAreSixDecimalSines)
{
    struct Case {
        std::size_t index;
        float value;
    };
    // Entry i holds the sine of i - 128 steps, so 128 is angle zero: index 160 is 32 steps, or 45
    // degrees, giving 0.707107, and index 64 is minus 64 steps, giving -1.
    const Case cases[] = { { 128, 0.0f }, { 129, 0.024541f }, { 160, 0.707107f }, { 191, 0.999699f }, { 192, 1.0f },
        { 0, 0.0f }, { 64, -1.0f }, { 319, -0.999699f } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_FLOAT_EQ(SineTable()[c.index], c.value);
    }
    // Every entry is the six-decimal rounding of its sine, worked out here in another way.
    for (std::size_t i = 0; i < kSineTableSize; ++i) {
        const double exact = std::sin((static_cast<double>(i) - 128.0) * std::numbers::pi / 128.0);
        // Rounding to six decimals can be off by half a millionth; the extra 1e-7 leaves room for
        // storing the result as a float.
        EXPECT_NEAR(SineTable()[i], exact, 0.5e-6 + 1e-7) << i;
    }
}

TEST(SineTable, ByteAngleLookups)
{
    struct Case {
        std::uint8_t angle;
        float sine;
        float cosine;
    };
    const Case cases[] = {
        { 0, 0.0f, 1.0f },
        { 64, 1.0f, 0.0f },
        { 128, 0.0f, -1.0f }, // -128 is the same byte
        { 192, -1.0f, 0.0f }, // -64
        { 32, 0.707107f, 0.707107f }, // the rounded value, not 0.7071068
        { 255, -0.024541f, 0.999699f },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.angle));
        EXPECT_FLOAT_EQ(ByteAngleSine(c.angle), c.sine);
        EXPECT_FLOAT_EQ(ByteAngleCosine(c.angle), c.cosine);
    }
    // EXPECT_FLOAT_EQ lets values differ by four units in the last place, and the unrounded
    // 0.7071068 lies that close to 0.707107, so only an exact comparison tells the two apart.
    EXPECT_EQ(ByteAngleSine(32), 0.707107f);
}

void ExpectRows(const Matrix& m, const std::array<std::array<float, 4>, 4>& rows)
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(m[r][c], rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)], 1e-6) << r << "," << c;
}

TEST(ByteAngleRotation, QuarterTurnsAboutEachAxis)
{
    struct Case {
        std::array<std::uint8_t, 3> angles;
        std::array<std::array<float, 4>, 4> rows;
    };
    // Row 0 is where x ends up, row 1 y and row 2 z. The first angle turns x to y, the second x to
    // z and the third y to z.
    const Case cases[] = {
        { { 0, 0, 0 }, { { { 1, 0, 0, 0 }, { 0, 1, 0, 0 }, { 0, 0, 1, 0 }, { 0, 0, 0, 1 } } } },
        { { 64, 0, 0 }, { { { 0, 1, 0, 0 }, { -1, 0, 0, 0 }, { 0, 0, 1, 0 }, { 0, 0, 0, 1 } } } },
        { { 0, 64, 0 }, { { { 0, 0, 1, 0 }, { 0, 1, 0, 0 }, { -1, 0, 0, 0 }, { 0, 0, 0, 1 } } } },
        { { 0, 0, 64 }, { { { 1, 0, 0, 0 }, { 0, 0, 1, 0 }, { 0, -1, 0, 0 }, { 0, 0, 0, 1 } } } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.angles[0]) << " " << int(c.angles[1]) << " " << int(c.angles[2]));
        Matrix m;
        m[3] = { 7, 7, 7, 7 }; // overwritten: the output starts as the identity
        RotationMatrixFromByteAngles(m, c.angles);
        ExpectRows(m, c.rows);
    }
}

TEST(ByteAngleRotation, ZeroAngleShortcutsMatchTheGeneralFormula)
{
    // The general formula written out with every angle looked up, for each of the eight
    // combinations of zero and non-zero angles.
    const std::uint8_t values[] = { 0, 23 };
    // 200 has a negative sine and 97 a negative cosine, so a wrong sign in a shortcut cannot hide
    // behind values that are all positive.
    const std::uint8_t others[] = { 0, 200 };
    const std::uint8_t thirds[] = { 0, 97 };
    for (std::uint8_t a0 : values)
        for (std::uint8_t a1 : others)
            for (std::uint8_t a2 : thirds) {
                const float s0 = ByteAngleSine(a0), c0 = ByteAngleCosine(a0);
                const float s1 = ByteAngleSine(a1), c1 = ByteAngleCosine(a1);
                const float s2 = ByteAngleSine(a2), c2 = ByteAngleCosine(a2);
                Matrix m;
                RotationMatrixFromByteAngles(m, { a0, a1, a2 });
                ExpectRows(m,
                    { { { c1 * c0, c1 * s0, s1, 0 }, { -c2 * s0 - s2 * s1 * c0, c2 * c0 - s2 * s1 * s0, s2 * c1, 0 },
                        { s2 * s0 - c2 * s1 * c0, -s2 * c0 - c2 * s1 * s0, c2 * c1, 0 }, { 0, 0, 0, 1 } } });
            }
}

TEST(Element3D, MatrixCarriesThePositionInTheFourthRow)
{
    Element3D element;
    element.SetPosition(1, 2, 3);
    Matrix m;
    ExpectRows(element.GetMatrix(m), { { { 1, 0, 0, 0 }, { 0, 1, 0, 0 }, { 0, 0, 1, 0 }, { 1, 2, 3, 1 } } });
    // Only the upper rows turn; the position stays 1, 2, 3, as the rotation is not applied to it.
    element.SetAngles(64, 0, 0);
    ExpectRows(element.GetMatrix(m), { { { 0, 1, 0, 0 }, { -1, 0, 0, 0 }, { 0, 0, 1, 0 }, { 1, 2, 3, 1 } } });
}

TEST(Element3D, PositionIsKeptWhileTheErrorWordIsSet)
{
    Element3D element;
    element.SetError(kErrorUnspecified);
    element.SetPosition(4, 5, 6);
    EXPECT_EQ(element.position, (std::array<float, 3> { 0, 0, 0 }));
    element.SetAngles(1, 2, 3); // the element's own setter has no test
    EXPECT_EQ(element.angles, (std::array<std::uint8_t, 3> { 1, 2, 3 }));
    // SetX writes its coordinate even with the error set, unlike SetPosition, which left 0, 0, 0
    // above.
    element.SetX(9);
    EXPECT_EQ(element.position[0], 9);
    EXPECT_TRUE(element.IsKindOf(0x2107));
    EXPECT_TRUE(element.IsKindOf(0x200D));
    EXPECT_EQ(element.GetClassId(), 0x2107);
}

TEST(Element3D, ResetReappliesThroughTheDerivedSetters)
{
    struct Counting : Element3D {
        void SetPosition(float x, float y, float z) override
        {
            ++positions;
            Element3D::SetPosition(x, y, z);
        }
        void SetAngles(std::uint8_t a, std::uint8_t b, std::uint8_t c) override
        {
            ++angleSets;
            Element3D::SetAngles(a, b, c);
        }
        int positions = 0;
        int angleSets = 0;
    } element;
    // Written directly to the field, so the counters are still 0 and the one call each comes from
    // Restart.
    element.position = { 1, 2, 3 };
    element.Restart();
    EXPECT_EQ(element.positions, 1);
    EXPECT_EQ(element.angleSets, 1);
    EXPECT_EQ(element.position, (std::array<float, 3> { 1, 2, 3 }));
}

} // namespace
} // namespace engine
