/*
 * Feeds the mouse with movement, buttons and pointer places and checks the point, delta, direction
 * and button edges it reports. The first tests drive an InputRig by setting the input state or by
 * a timed script; the last two replace the input system with PointerInput, whose mouse answers
 * prepared places instead of movement. MousePoint, MouseDelta and TheInputMgr are global state, so
 * a test that builds its own manager calls ResetInputGlobals first and last.
 */
#include "engine/testing/InputTestSupport.h"
#include "platform/input/InputResult.h"

#include <memory>
#include <vector>

namespace {

using namespace engine;
using engine::test::InputRig;

TEST(Mouse, MovementGivesDirectionAxisAndDelta)
{
    InputRig rig;
    struct Case {
        std::int32_t dx, dy;
        DirectionCode direction;
        float axisX, axisY;
    };
    // The axes are the movement divided by the larger of its two parts: -5, -10 gives -0.5, -1.
    // The smaller part times 2.3 must reach the larger for a diagonal, so 10, -4 (9.2) is plain
    // right, 13, and 10, -5 (11.5) is 15.
    const Case cases[] = {
        { 0, 0, 0, 0.0f, 0.0f },
        { -3, 0, 5, -1.0f, 0.0f },
        { -5, -10, 3, -0.5f, -1.0f }, // 5 * 2.3 = 11.5 >= 10: diagonal
        { 10, -4, 13, 1.0f, -0.4f },
        { 10, -5, 15, 1.0f, -0.5f },
        { 8, 8, 11, 1.0f, 1.0f },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.dx << "," << c.dy);
        rig.input->Current().mouseX = c.dx;
        rig.input->Current().mouseY = c.dy;
        rig.Frame();
        EXPECT_EQ(rig.mouse->GetDirection(), c.direction);
        // 9 can't come from that division, so it would show if GetAxis left a value unwritten when
        // there is no movement.
        float x = 9.0f;
        float y = 9.0f;
        rig.mouse->GetAxis(x, y);
        EXPECT_FLOAT_EQ(x, c.axisX);
        EXPECT_FLOAT_EQ(y, c.axisY);
        EXPECT_EQ(MouseDelta.x, c.dx);
        EXPECT_EQ(MouseDelta.y, c.dy);
    }
}

TEST(Mouse, PointStaysOnTheScreenPixels)
{
    InputRig rig;
    struct Step {
        std::int32_t dx, dy;
        std::int32_t x, y;
    };
    // Each step starts from the point the last one left: after -50, -50 that is 0, 0, so 639, 479
    // reaches the far corner at once. The last step ends at 479 - 100 = 379.
    const Step steps[] = {
        { -50, -50, 0, 0 },
        { 639, 479, 639, 479 },
        { 1, 1, 639, 479 }, // one past the last pixel is not reached
        { 2147483647, 2147483647, 639, 479 }, // no overflow
        { -2147483647, 0, 0, 479 },
        { 100, -100, 100, 379 },
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(::testing::Message() << s.dx << "," << s.dy);
        rig.input->Current().mouseX = s.dx;
        rig.input->Current().mouseY = s.dy;
        rig.Frame();
        EXPECT_EQ(MousePoint.x, s.x);
        EXPECT_EQ(MousePoint.y, s.y);
    }
    Mouse::SetScreenSize(320, 200);
    rig.input->Current().mouseX = 1000;
    rig.input->Current().mouseY = 1000;
    rig.Frame();
    // The size is shared by all mice, so it is restored here; that leaves MousePoint as the last
    // frame set it.
    Mouse::SetScreenSize(Mouse::kDefaultScreenWidth, Mouse::kDefaultScreenHeight);
    EXPECT_EQ(MousePoint.x, 319);
    EXPECT_EQ(MousePoint.y, 199);
}

TEST(Mouse, ButtonsEdgesAndTheBackground)
{
    // The number before each event is its time. Button 1 goes down at the moment the focus is
    // lost, so frame 20 doesn't see it and the press shows up as an edge only in frame 30.
    InputRig rig("2 mousemove 7 0\n"
                 "5 mousedown 0\n"
                 "15 mousedown 1\n"
                 "15 deactivate\n"
                 "16 mousemove 30 0\n"
                 "25 activate\n"
                 "35 mouseup 0\n");
    // The pointer is seen where it went before the press comes.
    rig.FrameAt(3);
    rig.FrameAt(4);
    EXPECT_EQ(MousePoint.x, 7);
    rig.FrameAt(10);
    EXPECT_TRUE(rig.mouse->WasPressed(0));
    rig.FrameAt(20);
    // In the background the read fails: no movement, no new buttons, and no error kept.
    EXPECT_FALSE(rig.mouse->WasPressed(0));
    EXPECT_TRUE(rig.mouse->IsDown(0));
    EXPECT_FALSE(rig.mouse->IsDown(1));
    EXPECT_EQ(MousePoint.x, 7);
    EXPECT_EQ(MouseDelta.x, 0);
    EXPECT_EQ(rig.mouse->GetDirection(), 0u);
    EXPECT_FALSE(rig.mouse->HasError());
    rig.FrameAt(30);
    // Back in front: the mouse is acquired again; movement made meanwhile is not reported.
    EXPECT_TRUE(rig.mouse->WasPressed(1));
    EXPECT_EQ(MousePoint.x, 7);
    rig.FrameAt(40);
    EXPECT_TRUE(rig.mouse->WasReleased(0));
    EXPECT_FALSE(rig.mouse->IsDown(4));
}

TEST(Mouse, WithAnErrorWordItNeitherMovesNorReports)
{
    InputRig rig("5 mousedown 0\n5 mousemove 12 3\n");
    // The error is set before the frame, so both events at 5 are due by 10 and still change
    // nothing.
    rig.mouse->SetError(platform::inputresult::kUnsupported);
    rig.FrameAt(10);
    EXPECT_EQ(MousePoint.x, 0);
    EXPECT_FALSE(rig.mouse->IsDown(0));
}

// A mouse over a window that shows the system's pointer: each read answers the next place; the
// places the program moves the pointer to are kept.
class PointerMouse final : public platform::MouseDevice {
public:
    PointerMouse(const std::vector<platform::PointerPosition>& places, std::vector<platform::PointerPosition>& moves)
        : places_(places)
        , moves_(moves)
    {
    }
    std::uint32_t SetCooperativeLevel(std::uint32_t) override { return platform::inputresult::kOk; }
    std::uint32_t Acquire() override { return platform::inputresult::kOk; }
    void Unacquire() override { }
    std::uint32_t GetState(platform::MouseState& state) override
    {
        // All but the pointer is zero, so the delta can only come from the change of place.
        state = {};
        // at() throws if there are more reads than places, so a test must list one place for each
        // Update.
        state.pointer = places_.at(next_++);
        return platform::inputresult::kOk;
    }
    void MovePointer(std::int32_t x, std::int32_t y) override { moves_.push_back({ x, y }); }

private:
    // Both references lead into the PointerInput that made the device, so it must live longer than
    // the mouse.
    const std::vector<platform::PointerPosition>& places_;
    std::vector<platform::PointerPosition>& moves_;
    std::size_t next_ = 0;
};

class PointerInput final : public platform::InputSystem {
public:
    std::vector<platform::PointerPosition> places;
    std::vector<platform::PointerPosition> moves;
    std::unique_ptr<platform::KeyboardDevice> CreateKeyboard(std::uint32_t& result) override
    {
        result = platform::inputresult::kUnsupported;
        return nullptr;
    }
    std::unique_ptr<platform::MouseDevice> CreateMouse(std::uint32_t& result) override
    {
        result = platform::inputresult::kOk;
        return std::make_unique<PointerMouse>(places, moves);
    }
    std::vector<platform::JoystickInfo> EnumJoysticks(bool) override { return {}; }
    std::unique_ptr<platform::JoystickDevice> CreateJoystick(std::uint32_t, std::uint32_t& result) override
    {
        result = platform::inputresult::kDeviceNotFound;
        return nullptr;
    }
};

TEST(Mouse, PointIsWhereTheSystemShowsThePointerAndTheMovementLeadsThere)
{
    test::TestPlatform test;
    engine::test::ResetInputGlobals();
    auto input = std::make_unique<PointerInput>();
    struct Step {
        platform::PointerPosition pointer;
        ScreenPoint point, delta;
        DirectionCode direction;
    };
    // The delta is taken between points already kept on the screen: 700, -5 becomes 639, 0, which
    // from 90, 60 is 549, -60. Direction 13 follows since 60 * 2.3 = 138 is less than 549. The
    // first step counts from 0, 0.
    const Step steps[] = {
        { { 100, 50 }, { 100, 50 }, { 100, 50 }, 11 }, { { 90, 60 }, { 90, 60 }, { -10, 10 }, 7 },
        { { 90, 60 }, { 90, 60 }, { 0, 0 }, 0 },
        { { 700, -5 }, { 639, 0 }, { 549, -60 }, 13 }, // kept on the screen's pixels
    };
    for (const Step& s : steps)
        input->places.push_back(s.pointer);
    test.platform.input = std::move(input);
    InputMgr manager;
    manager.Activate();
    TheInputMgr = &manager;
    Mouse mouse;
    mouse.Activate();
    for (const Step& s : steps) {
        SCOPED_TRACE(::testing::Message() << s.pointer.x << "," << s.pointer.y);
        mouse.Update();
        EXPECT_EQ(MousePoint.x, s.point.x);
        EXPECT_EQ(MousePoint.y, s.point.y);
        EXPECT_EQ(MouseDelta.x, s.delta.x);
        EXPECT_EQ(MouseDelta.y, s.delta.y);
        EXPECT_EQ(mouse.GetDirection(), s.direction);
    }
    // The mouse is stopped while manager, a local that TheInputMgr was pointed to, still exists.
    mouse.Deactivate();
    engine::test::ResetInputGlobals();
}

TEST(Mouse, MoveToPutsTheSystemPointerThereWithoutAMovement)
{
    test::TestPlatform test;
    engine::test::ResetInputGlobals();
    auto input = std::make_unique<PointerInput>();
    // The reference stays good after the move below: ownership passes to the platform, but the
    // object stays where it is.
    PointerInput& system = *input;
    // The system shows the pointer where it was, then where the program put it.
    system.places = { { 100, 50 }, { 320, 240 } };
    test.platform.input = std::move(input);
    InputMgr manager;
    manager.Activate();
    TheInputMgr = &manager;
    Mouse mouse;
    mouse.Activate();
    mouse.Update();
    mouse.MoveTo({ 320, 240 });
    EXPECT_EQ(MousePoint.x, 320);
    EXPECT_EQ(MousePoint.y, 240);
    ASSERT_EQ(system.moves.size(), 1u);
    EXPECT_EQ(system.moves[0].x, 320);
    EXPECT_EQ(system.moves[0].y, 240);
    // This read answers 320, 240, the place MoveTo already stored, so the delta is 0. Measured
    // from the old point it would be 220, 190.
    mouse.Update();
    EXPECT_EQ(MousePoint.x, 320);
    EXPECT_EQ(MouseDelta.x, 0);
    EXPECT_EQ(MouseDelta.y, 0);
    mouse.Deactivate();
    engine::test::ResetInputGlobals();
}

} // namespace
