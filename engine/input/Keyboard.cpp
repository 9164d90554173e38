/*
 * Reads the whole keyboard into a snapshot at each Update and answers queries from it and the one
 * before. GetDirection turns the held direction keys into one of eight directions or none; it
 * looks up DirectionKeys on each call, so a replaced key takes effect at once.
 */
#include "engine/input/Keyboard.h"

#include "engine/core/ErrorBox.h"
#include "engine/input/ButtonEdges.h"
#include "engine/input/DeviceSetup.h"
#include "engine/input/Reacquire.h"
#include "platform/input/InputState.h"
#include "platform/input/ScanCode.h"

namespace engine {

namespace pi = platform::inputresult;

// The odd entries run counterclockwise from up at index 1: Home at 3, left at 5, End at 7, down at
// 9, Page Down at 11, right at 13 and Page Up at 15.
Keyboard::Keyboard()
    : DirectionKeys { 0, platform::dik::kUp, 0, platform::dik::kHome, 0, platform::dik::kLeft, 0, platform::dik::kEnd,
        0, platform::dik::kDown, 0, platform::dik::kNext, 0, platform::dik::kRight, 0, platform::dik::kPrior, 0 }
{
}

Keyboard::~Keyboard() = default;

ClassId Keyboard::GetClassId() const
{
    return kClassId;
}

bool Keyboard::IsA(std::uint32_t id) const
{
    return (id & 0xFFFF) == kClassId || Input::IsA(id);
}

void Keyboard::Activate()
{
    if (HasError())
        return;
    device_ = SetUpSystemDevice(
        *this, [](platform::InputSystem& system, std::uint32_t& result) { return system.CreateKeyboard(result); },
        platform::cooperation::kNonExclusive | platform::cooperation::kForeground);
    Device::Activate();
}

void Keyboard::Deactivate()
{
    ReleaseDevice(device_);
    Device::Deactivate();
}

void Keyboard::Update()
{
    if (!device_)
        return;
    previous_ = keys_;
    // The read goes into a copy, so one that fails partway cannot leave half-changed keys in
    // keys_.
    platform::KeyboardState state;
    state.keys = keys_;
    const std::uint32_t result = ReadWithReacquire(
        *device_, [&] { return device_->GetState(state); },
        [](std::uint32_t code) { return code == pi::kInputLost || code == pi::kNotAcquired; });
    if (result == pi::kOk)
        keys_ = state.keys;
    else
        SetError(result);
}

bool Keyboard::IsDown(std::uint32_t key) const
{
    return buttons::Down(keys_, key);
}

bool Keyboard::WasPressed(std::uint32_t key) const
{
    return buttons::Pressed(keys_, previous_, key);
}

bool Keyboard::WasReleased(std::uint32_t key) const
{
    return buttons::Released(keys_, previous_, key);
}

void Keyboard::GetAxis(float& x, float& y) const
{
    // Keys have no analogue travel, so the axes are zero; steering by keyboard goes through
    // GetDirection.
    x = 0.0f;
    y = 0.0f;
}

DirectionCode Keyboard::GetDirection() const
{
    using namespace direction;
    const auto held = [&](DirectionCode code) { return IsDown(DirectionKeys[code]); };
    // A diagonal key wins over the straight keys.
    for (const DirectionCode diagonal : { kUpLeft, kUpRight, kDownLeft, kDownRight }) {
        // Tested in list order, so with the default Home and Page Up keys both held the result is
        // up-left.
        if (held(diagonal))
            return diagonal;
    }
    constexpr unsigned kUpBit = 1, kDownBit = 2, kLeftBit = 4, kRightBit = 8;
    const unsigned mask = (held(kUp) ? kUpBit : 0) | (held(kDown) ? kDownBit : 0) | (held(kLeft) ? kLeftBit : 0)
        | (held(kRight) ? kRightBit : 0);
    // Up and right give 1 + 8 = 9 and so kUpRight; up and down give 3, which matches no case.
    switch (mask) {
    case kUpBit | kLeftBit:
        return kUpLeft;
    case kUpBit | kRightBit:
        return kUpRight;
    case kDownBit | kLeftBit:
        return kDownLeft;
    case kDownBit | kRightBit:
        return kDownRight;
    case kUpBit:
        return kUp;
    case kDownBit:
        return kDown;
    case kLeftBit:
        return kLeft;
    case kRightBit:
        return kRight;
    default:
        return kNone; // none, opposite keys together, or three keys
    }
}

} // namespace engine
