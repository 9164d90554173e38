/*
 * Checks the parts of input that need no polling: axis values become direction codes, direction
 * codes become one-byte headings, rectangles are compared with inclusive edges, and class
 * identifiers answer IsA and IsKindOf. GetHeading builds on the virtual GetDirection, so a
 * subclass that supplies a direction gets its heading from the base code. The tests share no
 * state, and their expected values sit in tables walked by loops.
 */
#include "engine/input/Input.h"

#include "engine/input/InclusiveRect.h"
#include "engine/input/InputAI.h"
#include "engine/input/InputMgr.h"
#include "engine/input/Joystick.h"
#include "engine/input/Keyboard.h"
#include "engine/input/Mouse.h"
#include "engine/input/VJoystick.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

using namespace engine;

// Negative y is up. Codes are odd and run anticlockwise from 1 (up) through 5 (left), 9 (down) and
// 13 (right), with diagonals between them and 0 for no deflection. A diagonal needs both axes,
// times 2.3, to reach the other: { 4, 10 } gives 9.2 < 10, so it stays straight down.
TEST(Input, DirectionFromAxes)
{
    struct Case {
        std::int32_t x, y;
        DirectionCode expected;
    };
    const Case cases[] = {
        { 0, 0, 0 }, { 10, -4, 13 }, // 4 * 2.3 = 9.2 < 10: straight right
        { 10, -5, 15 }, // 11.5 >= 10 and 23 >= 5: up-right
        { 0, -1, 1 }, // x = 0 belongs to the right-hand quadrants
        { 1, 0, 13 }, { 10, 4, 13 }, { 4, 10, 9 }, { 10, 10, 11 }, { -10, 4, 5 }, { -4, 10, 9 }, { -10, 10, 7 },
        { -1, 0, 5 }, // y = 0 belongs to the lower left quadrant
        { -10, -4, 5 }, { -4, -10, 1 }, { -10, -10, 3 }, { 0, 7, 9 },
        { 2147483647, -2147483647 - 1, 15 }, // no overflow at the extremes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.x << "," << c.y);
        EXPECT_EQ(Input::DirectionFromAxes(c.x, c.y), c.expected);
    }
}

TEST(Input, HeadingFollowsTheDirection)
{
    InputAI ai; // a direction source stands in for any device
    // An arbitrary marker: when GetHeading answers false it must leave the caller's value alone.
    std::uint8_t heading = 77;
    EXPECT_FALSE(ai.GetHeading(heading));
    EXPECT_EQ(heading, 77);

    struct Source final : public InputAI {
        DirectionCode code = 0;
        DirectionCode GetDirection() const override { return code; }
    };
    // The heading is (code - 1) * 16, so a full turn fits in a byte: code 5 gives 64 and code 15
    // gives 224.
    const std::pair<DirectionCode, std::uint8_t> cases[]
        = { { 1, 0 }, { 5, 64 }, { 9, 128 }, { 13, 192 }, { 15, 224 } };
    for (const auto& [code, expected] : cases) {
        Source source;
        source.code = code;
        ASSERT_TRUE(source.GetHeading(heading));
        EXPECT_EQ(heading, expected) << code;
    }
}

TEST(InclusiveRect, IntersectsAndContainsWithInclusiveEdges)
{
    const InclusiveRect r { 10, 20, 30, 40 };
    struct Case {
        InclusiveRect other;
        bool intersects;
    };
    // The four misses lie one unit outside the right, bottom, left and top edges in turn.
    const Case cases[] = {
        { { 30, 40, 50, 60 }, true }, // corners touch: edges are inclusive
        { { 31, 20, 50, 40 }, false }, { { 0, 41, 50, 60 }, false }, { { 0, 0, 9, 60 }, false },
        { { 0, 0, 10, 19 }, false }, { { 0, 0, 10, 20 }, true }, { { 15, 25, 16, 26 }, true }, // inside
        { { 0, 0, 100, 100 }, true }, // around
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.other.left << "," << c.other.top);
        EXPECT_EQ(r.Intersects(c.other), c.intersects);
    }
    EXPECT_TRUE(r.ContainsPoint(10, 20));
    EXPECT_TRUE(r.ContainsPoint(30, 40));
    EXPECT_FALSE(r.ContainsPoint(31, 40));
    EXPECT_FALSE(r.ContainsPoint(30, 19));
}

TEST(Input, KindTestsUseIsAWhileIsKindOfStaysDevices)
{
    struct Case {
        std::unique_ptr<Input> object;
        ClassId classId;
        std::vector<std::uint32_t> isA;
    };
    std::vector<Case> cases;
    cases.push_back({ std::make_unique<Joystick>(), 0x2032, { 0x2032, 0x2031, 0x2008, 0x2007 } });
    cases.push_back({ std::make_unique<Mouse>(), 0x2033, { 0x2033, 0x2031, 0x2008 } });
    cases.push_back({ std::make_unique<Keyboard>(), 0x2034, { 0x2034, 0x2031, 0x2008 } });
    cases.push_back({ std::make_unique<VJoystick>(), 0x2035, { 0x2035, 0x2031, 0x2008 } });
    // InputAI reports 0x2031 from GetClassId, yet IsA also knows it as 0x2036.
    cases.push_back({ std::make_unique<InputAI>(), 0x2031, { 0x2036, 0x2031, 0x2008 } });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.classId);
        EXPECT_EQ(c.object->GetClassId(), c.classId);
        for (const std::uint32_t id : c.isA)
            EXPECT_TRUE(c.object->IsA(id)) << std::hex << id;
        // IsKindOf denies the object's own class. For InputAI the tested id switches to 0x2036,
        // because the next line covers 0x2031 anyway.
        EXPECT_FALSE(c.object->IsKindOf(c.object->GetClassId() == 0x2031 ? 0x2036 : c.classId));
        EXPECT_FALSE(c.object->IsKindOf(0x2031));
        EXPECT_TRUE(c.object->IsKindOf(0x2008));
    }
    EXPECT_FALSE(Joystick().IsA(0x2033));
    EXPECT_FALSE(Mouse().IsA(0x2032));
    // The manager is outside the 0x2031 family, and IsKindOf denies its own id too.
    InputMgr manager;
    EXPECT_EQ(manager.GetClassId(), 0x2030);
    EXPECT_TRUE(manager.IsA(0x2030));
    EXPECT_FALSE(manager.IsA(0x2031));
    EXPECT_FALSE(manager.IsKindOf(0x2030));
}

} // namespace
