/*
 * Turns the mouse's relative movement into a point on the screen and answers button queries from
 * two snapshots. Update reads the device, prefers the system's pointer position where there is
 * one, then writes the shared MouseDelta and MousePoint. The size given to SetScreenSize limits
 * the point.
 */
#include "engine/input/Mouse.h"

#include "engine/core/GlobalState.h"
#include "engine/input/ButtonEdges.h"
#include "engine/input/DeviceSetup.h"
#include "engine/input/InputGlobals.h"
#include "engine/input/Reacquire.h"

#include <algorithm>
#include <cstdlib>

namespace engine {
namespace {

namespace pi = platform::inputresult;

std::int32_t screenWidth = Mouse::kDefaultScreenWidth;
std::int32_t screenHeight = Mouse::kDefaultScreenHeight;

[[maybe_unused]] const bool kMouseScreenRegistered
    = globals::RegisterValue("screenWidth", screenWidth) && globals::RegisterValue("screenHeight", screenHeight);

} // namespace

ScreenPoint MousePoint;
ScreenPoint MouseDelta;

namespace {
[[maybe_unused]] const bool kMouseRegistered
    = globals::RegisterValue("MousePoint", MousePoint) && globals::RegisterValue("MouseDelta", MouseDelta);
} // namespace

Mouse::Mouse() = default;
Mouse::~Mouse() = default;

void Mouse::SetScreenSize(std::int32_t width, std::int32_t height)
{
    // At least one pixel, since Update clamps to 0..size - 1 and std::clamp needs an upper bound
    // not below the lower one.
    screenWidth = std::max(width, 1);
    screenHeight = std::max(height, 1);
}

ClassId Mouse::GetClassId() const
{
    return kClassId;
}

bool Mouse::IsA(std::uint32_t id) const
{
    return (id & 0xFFFF) == kClassId || Input::IsA(id);
}

void Mouse::Activate()
{
    if (HasError())
        return;
    device_ = SetUpSystemDevice(
        *this, [](platform::InputSystem& system, std::uint32_t& result) { return system.CreateMouse(result); },
        platform::cooperation::kExclusive | platform::cooperation::kForeground);
    Device::Activate();
}

void Mouse::Deactivate()
{
    ReleaseDevice(device_);
    Device::Deactivate();
}

void Mouse::Update()
{
    if (HasError() || !device_)
        return;
    previous_ = state_;
    // Read into a copy, so a failed read leaves the buttons in state_ as they were and no edge
    // appears.
    platform::MouseState read = state_;
    const std::uint32_t result = ReadWithReacquire(
        *device_, [&] { return device_->GetState(read); },
        [](std::uint32_t code) {
            return code == pi::kInputLost || code == pi::kNotAcquired || code == pi::kInvalidArgument
                || code == pi::kNotInitialized;
        });
    // A failed read is not recorded: the mouse recovers by itself when the program has the focus
    // again. It must not repeat the last movement meanwhile.
    if (result == pi::kOk)
        state_ = read;
    else
        state_.x = state_.y = state_.z = 0;
    // Kept on the screen's pixels, so that whatever indexes pixels by the point stays inside.
    const auto onScreen = [](std::int64_t at, std::int32_t size) {
        return static_cast<std::int32_t>(std::clamp<std::int64_t>(at, 0, size - 1));
    };
    // Where the system shows the pointer, the point follows it and the movement is the way there.
    if (result == pi::kOk && state_.pointer) {
        // With the pointer at 100 and the point at 90 the movement becomes 10, and the addition
        // below lands on 100.
        state_.x = onScreen(state_.pointer->x, screenWidth) - MousePoint.x;
        state_.y = onScreen(state_.pointer->y, screenHeight) - MousePoint.y;
    }
    // Taken before the clamp: at width 640, a movement of 20 from x 630 puts the point at 639
    // while the delta stays 20.
    MouseDelta = { state_.x, state_.y };
    // Summed in 64 bits, so that a large movement cannot overflow before it is clamped.
    MousePoint.x = onScreen(std::int64_t { MousePoint.x } + state_.x, screenWidth);
    MousePoint.y = onScreen(std::int64_t { MousePoint.y } + state_.y, screenHeight);
}

void Mouse::MoveTo(ScreenPoint point)
{
    // Stored as given; the next Update brings a point outside the screen back onto it.
    MousePoint = point;
    // Where the system shows its pointer, that has to move too, or the next Update would follow it
    // back to the old place.
    if (device_)
        device_->MovePointer(point.x, point.y);
}

bool Mouse::IsDown(std::uint32_t button) const
{
    return buttons::Down(state_.buttons, button);
}

bool Mouse::WasPressed(std::uint32_t button) const
{
    return buttons::Pressed(state_.buttons, previous_.buttons, button);
}

bool Mouse::WasReleased(std::uint32_t button) const
{
    return buttons::Released(state_.buttons, previous_.buttons, button);
}

DirectionCode Mouse::GetDirection() const
{
    return DirectionFromAxes(state_.x, state_.y);
}

void Mouse::GetAxis(float& x, float& y) const
{
    x = static_cast<float>(state_.x);
    y = static_cast<float>(state_.y);
    // A movement of (30, -60) gives (0.5, -1.0). The absolute values are taken as doubles because
    // that of the lowest 32-bit integer does not fit an int. The larger one is 0 only without
    // movement, and then both divisions are skipped.
    const float larger = static_cast<float>(std::max(std::abs(double(state_.x)), std::abs(double(state_.y))));
    if (x != 0.0f)
        x /= larger;
    if (y != 0.0f)
        y /= larger;
}

Cursor* ShownCursor()
{
    return TheMouse ? TheMouse->CurrentCursor : nullptr;
}

} // namespace engine
