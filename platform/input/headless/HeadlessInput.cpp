/*
 * Plays the events of an input script into one shared state and offers keyboard, mouse and
 * joystick devices that read it. A device first calls Pump, which applies the events that are due
 * or holds one back, and then asks its own Acquisition whether it may read under the present
 * focus. Successful keyboard and mouse reads are reported back through KeyboardRead and MouseRead,
 * which lets held events go at a later Pump. The devices keep a reference to the input system, so
 * it must outlive them.
 */
#include "platform/input/headless/HeadlessInput.h"

#include "platform/input/Acquisition.h"
#include "platform/input/InputResult.h"
#include "platform/input/JoystickAxes.h"

#include <algorithm>
#include <climits>
#include <utility>

namespace platform::headless {
namespace {

using Kind = InputEvent::Kind;

std::uint8_t DownByte(bool down)
{
    return down ? kDownBit : 0;
}

// Movement waiting to be read saturates instead of overflowing.
void Accumulate(std::int32_t& total, std::int32_t by)
{
    // The sum is made in 64 bits, where two 32-bit values cannot overflow, and then clamped:
    // 2147483000 + 1000 gives 2147483647.
    total = static_cast<std::int32_t>(std::clamp<std::int64_t>(std::int64_t { total } + by, INT32_MIN, INT32_MAX));
}

class HeadlessKeyboard final : public KeyboardDevice {
public:
    explicit HeadlessKeyboard(HeadlessInput& input)
        : input_(input)
    {
        // The input system keeps the address of acquisition_ to learn whether a keyboard is being
        // read. That is why the destructor takes it out again and why the device cannot be copied.
        input_.AddKeyboard(acquisition_);
    }
    ~HeadlessKeyboard() override { input_.RemoveKeyboard(acquisition_); }
    HeadlessKeyboard(const HeadlessKeyboard&) = delete;
    HeadlessKeyboard& operator=(const HeadlessKeyboard&) = delete;
    std::uint32_t SetCooperativeLevel(std::uint32_t flags) override { return acquisition_.SetCooperativeLevel(flags); }
    std::uint32_t Acquire() override
    {
        const HeadlessInput::State& now = input_.Pump();
        const std::uint32_t result = acquisition_.Acquire(now.focused);
        // Only a fresh acquisition settles the latch. With kNoEffect the device already had the
        // keys, and settling again would throw away changes still waiting to be read.
        if (result == inputresult::kOk) {
            latch_.Settle(now.keys);
            input_.KeyboardRead();
        }
        return result;
    }
    void Unacquire() override { acquisition_.Unacquire(); }
    std::uint32_t GetState(KeyboardState& state) override
    {
        const HeadlessInput::State& now = input_.Pump();
        const std::uint32_t result = acquisition_.Check(now.focused);
        if (result == inputresult::kOk) {
            latch_.Read(now.keys, state);
            // Reported only after a successful read: a failed one has shown the program nothing,
            // so a held key change must go on waiting.
            input_.KeyboardRead();
        }
        return result;
    }

private:
    HeadlessInput& input_;
    Acquisition acquisition_;
    KeyLatch latch_;
};

class HeadlessMouse final : public MouseDevice {
public:
    explicit HeadlessMouse(HeadlessInput& input)
        : input_(input)
    {
        input_.AddMouse(acquisition_);
    }
    ~HeadlessMouse() override { input_.RemoveMouse(acquisition_); }
    HeadlessMouse(const HeadlessMouse&) = delete;
    HeadlessMouse& operator=(const HeadlessMouse&) = delete;
    std::uint32_t SetCooperativeLevel(std::uint32_t flags) override { return acquisition_.SetCooperativeLevel(flags); }
    std::uint32_t Acquire() override
    {
        const std::uint32_t result = acquisition_.Acquire(input_.Pump().focused);
        // Movement made before the acquisition is not reported.
        if (result == inputresult::kOk)
            Take();
        return result;
    }
    void Unacquire() override { acquisition_.Unacquire(); }
    std::uint32_t GetState(MouseState& state) override
    {
        const HeadlessInput::State& now = input_.Pump();
        const std::uint32_t result = acquisition_.Check(now.focused);
        if (result != inputresult::kOk)
            return result;
        state = Take();
        return inputresult::kOk;
    }

private:
    // Hands over the movement gathered so far and sets it to zero, so each step is reported once,
    // even with several mouse devices, which share the totals. Buttons are copied and not cleared,
    // as they are levels: one held down stays down in every read. Acquire uses this too, so it
    // counts as a read for the events that wait.
    MouseState Take()
    {
        input_.MouseRead();
        HeadlessInput::State& now = input_.Current();
        MouseState taken;
        taken.x = std::exchange(now.mouseX, 0);
        taken.y = std::exchange(now.mouseY, 0);
        taken.z = std::exchange(now.mouseZ, 0);
        for (std::size_t button = 0; button < taken.buttons.size(); ++button)
            taken.buttons[button] = DownByte(now.mouseButtons[button]);
        return taken;
    }

    HeadlessInput& input_;
    Acquisition acquisition_;
};

// A joystick is not registered with the input system, as no event waits for a joystick read.
class HeadlessJoystick final : public JoystickDevice {
public:
    HeadlessJoystick(HeadlessInput& input, std::size_t index)
        : input_(input)
        , index_(index)
    {
    }
    std::uint32_t SetCooperativeLevel(std::uint32_t flags) override { return acquisition_.SetCooperativeLevel(flags); }
    std::uint32_t Acquire() override { return acquisition_.Acquire(input_.Pump().focused); }
    void Unacquire() override { acquisition_.Unacquire(); }
    std::uint32_t SetRange(JoystickAxis axis, std::int32_t min, std::int32_t max) override
    {
        return axes_.SetRange(axis, min, max);
    }
    std::uint32_t SetDeadZone(JoystickAxis axis, std::uint32_t tenThousandths) override
    {
        return axes_.SetDeadZone(axis, tenThousandths);
    }
    // Takes the snapshot that GetState later returns; without a successful Poll, GetState keeps
    // giving the older one, or the default state before the first.
    std::uint32_t Poll() override
    {
        const std::uint32_t result = acquisition_.Check(input_.Pump().focused);
        if (result != inputresult::kOk)
            return result;
        // Looked up by index after Pump, because an attach event may grow the vector and move its
        // elements.
        const HeadlessInput::Joystick& stick = input_.Current().joysticks[index_];
        axes_.Fill(stick.raw, polled_);
        // Buttons beyond the joystick's own count read as up: with a count of 10, a script event
        // for button 12 is stored but not shown.
        for (std::size_t button = 0; button < polled_.buttons.size(); ++button)
            polled_.buttons[button] = DownByte(button < stick.buttonCount && stick.buttons[button]);
        return inputresult::kOk;
    }
    std::uint32_t GetState(JoystickState& state) override
    {
        const std::uint32_t result = acquisition_.Check(input_.Pump().focused);
        if (result == inputresult::kOk)
            state = polled_;
        return result;
    }
    std::uint32_t GetCapabilities(JoystickCaps& caps) override
    {
        const HeadlessInput::Joystick& stick = input_.Current().joysticks[index_];
        caps = { .axes = kJoystickAxisCount,
            .buttons = stick.buttonCount,
            .povs = 0,
            .forceFeedback = stick.info.forceFeedback };
        return inputresult::kOk;
    }

private:
    HeadlessInput& input_;
    std::size_t index_;
    Acquisition acquisition_;
    JoystickAxes axes_;
    JoystickState polled_;
};

} // namespace

// Offers each due event to the lambda, which returns false to leave it waiting and true once it is
// applied. Say a move, a press and a release are due together while a mouse is watched. The move
// is applied and sets readsSinceMove_ to 0, so the press waits for two mouse reads. The next Pump
// applies the press and marks the button unread, which holds the release until another mouse read.
const HeadlessInput::State& HeadlessInput::Pump()
{
    script_.TakeDueInput(clock_.Milliseconds() - start_, [this](const InputEvent& event) {
        if (event.kind == Kind::MouseButton) {
            // The same mask is used in Apply, so the flag and the button state refer to the same
            // button.
            bool& unread = buttonUnread_[event.code & 3];
            if ((unread || readsSinceMove_ < kReadsToSettle) && MouseWatched())
                return false;
            unread = true;
        } else if (event.kind == Kind::Key) {
            bool& unread = keyUnread_[event.code & 0xFF];
            if (unread && KeyboardWatched())
                return false;
            unread = true;
        } else if (event.kind == Kind::MouseMove) {
            if (moveUnread_ && MouseWatched())
                return false;
            moveUnread_ = true;
            readsSinceMove_ = 0;
        }
        Apply(event);
        return true;
    });
    return state_;
}

// Without this test an event could wait for a read that does not come, and hold up the script.
bool HeadlessInput::MouseWatched() const
{
    return state_.focused
        && std::any_of(mice_.begin(), mice_.end(), [](const Acquisition* mouse) { return mouse->Acquired(); });
}

bool HeadlessInput::KeyboardWatched() const
{
    return state_.focused && std::any_of(keyboards_.begin(), keyboards_.end(), [](const Acquisition* keyboard) {
        return keyboard->Acquired();
    });
}

void HeadlessInput::Apply(const InputEvent& event)
{
    // Gives null for a device number not attached yet, and the events for it are then dropped.
    const auto stick = [&]() -> Joystick* {
        return event.device < state_.joysticks.size() ? &state_.joysticks[event.device] : nullptr;
    };
    switch (event.kind) {
    case Kind::None:
        break;
    case Kind::Focus:
        state_.focused = event.value != 0;
        break;
    case Kind::Key:
        // Set ignores a report that does not change the key, so a repeated press is not counted as
        // another tap.
        state_.keys.Set(static_cast<std::uint8_t>(event.code & 0xFF), event.value != 0);
        break;
    case Kind::MouseMove:
        Accumulate(state_.mouseX, event.value);
        Accumulate(state_.mouseY, event.value2);
        break;
    case Kind::MouseWheel:
        Accumulate(state_.mouseZ, event.value);
        break;
    case Kind::MouseButton:
        state_.mouseButtons[event.code & 3] = event.value != 0;
        break;
    case Kind::JoystickAttach: {
        Joystick attached;
        // Instances count from 1, which keeps 0 free as an invalid number. Joysticks are only ever
        // appended, so instance n stays at index n - 1.
        const auto number = static_cast<std::uint32_t>(state_.joysticks.size());
        attached.info = { .instance = number + 1,
            .instanceName = "Joystick " + std::to_string(number + 1),
            .productName = event.name,
            .forceFeedback = event.forceFeedback };
        attached.buttonCount = event.code;
        state_.joysticks.push_back(attached);
        break;
    }
    case Kind::JoystickAxis:
        if (Joystick* joystick = stick(); joystick && event.code < kJoystickAxisCount)
            joystick->raw[event.code] = event.value;
        break;
    case Kind::JoystickButton:
        if (Joystick* joystick = stick(); joystick && event.code < joystick->buttons.size())
            joystick->buttons[event.code] = event.value != 0;
        break;
    }
}

std::unique_ptr<KeyboardDevice> HeadlessInput::CreateKeyboard(std::uint32_t& result)
{
    result = inputresult::kOk;
    return std::make_unique<HeadlessKeyboard>(*this);
}

std::unique_ptr<MouseDevice> HeadlessInput::CreateMouse(std::uint32_t& result)
{
    result = inputresult::kOk;
    return std::make_unique<HeadlessMouse>(*this);
}

std::vector<JoystickInfo> HeadlessInput::EnumJoysticks(bool forceFeedbackOnly)
{
    std::vector<JoystickInfo> found;
    for (const Joystick& joystick : Pump().joysticks) {
        if (!forceFeedbackOnly || joystick.info.forceFeedback)
            found.push_back(joystick.info);
    }
    return found;
}

// Checks the joysticks already applied and does not call Pump, so one whose attach event is due is
// found only after some other call has pumped, such as EnumJoysticks.
std::unique_ptr<JoystickDevice> HeadlessInput::CreateJoystick(std::uint32_t instance, std::uint32_t& result)
{
    // Zero has to be refused here, as instance - 1 would wrap to a huge index.
    if (instance == 0 || instance > state_.joysticks.size()) {
        result = inputresult::kDeviceNotFound;
        return nullptr;
    }
    result = inputresult::kOk;
    return std::make_unique<HeadlessJoystick>(*this, instance - 1);
}

} // namespace platform::headless
