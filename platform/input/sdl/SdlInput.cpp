/*
 * Reads keyboard, mouse and joysticks through SDL. The devices keep a reference to the SdlInput
 * that made them, so it must outlive them. Acquiring or reading a device first calls Pump and
 * hands the focus it reports to the device's Acquisition, and state is read only when that answers
 * kOk. Meanwhile WatchEvent gathers key changes, wheel turns and button presses as SDL queues
 * them, before Pump throws the mouse events away. Wheel and presses are emptied by whoever takes
 * them, so several mice would share one supply.
 */
#include "platform/input/sdl/SdlInput.h"

#include "platform/draw/sdl/SdlPresenter.h"
#include "platform/input/Acquisition.h"
#include "platform/input/InputResult.h"
#include "platform/input/JoystickAxes.h"
#include "platform/input/sdl/SdlKeyTable.h"
#include "platform/sdl/SdlLibrary.h"
#include "platform/window/sdl/SdlAppWindow.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace platform::sdl {
namespace {

// One notch of the wheel, in the units the mouse state counts.
constexpr std::int32_t kWheelNotch = 120;

std::uint8_t DownByte(bool down)
{
    return down ? kDownBit : 0;
}

// Works from the key changes WatchEvent gathered, not from SDL's own key array. Each keyboard has
// its own latch over those shared changes.
class SdlKeyboard final : public KeyboardDevice {
public:
    explicit SdlKeyboard(SdlInput& input)
        : input_(input)
    {
    }
    std::uint32_t SetCooperativeLevel(std::uint32_t flags) override { return acquisition_.SetCooperativeLevel(flags); }
    std::uint32_t Acquire() override
    {
        // Pump runs before the latch is settled, so key events that were still waiting in SDL are
        // already among the changes.
        const std::uint32_t result = acquisition_.Acquire(input_.Pump());
        if (result == inputresult::kOk)
            latch_.Settle(input_.Keys());
        return result;
    }
    void Unacquire() override { acquisition_.Unacquire(); }
    std::uint32_t GetState(KeyboardState& state) override
    {
        const std::uint32_t result = acquisition_.Check(input_.Pump());
        if (result == inputresult::kOk)
            latch_.Read(input_.Keys(), state);
        return result;
    }

private:
    SdlInput& input_;
    Acquisition acquisition_;
    KeyLatch latch_;
};

// Whether the window holds the pointer inside it: full screen, or grabbed.
bool GrabsMouse(SDL_Window* window)
{
    // SDL's desktop full screen flag contains the plain full screen bit, so this test covers both
    // modes.
    return Sdl().GetWindowGrab(window) == SDL_TRUE || (Sdl().GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
}

// Reports either a pointer position or relative movement, and decides which on each read. Relative
// mode belongs to SDL as a whole and not to this object, so the mouse must switch it off when it
// is released, destroyed or loses the input.
class SdlMouse final : public MouseDevice {
public:
    explicit SdlMouse(SdlInput& input)
        : input_(input)
    {
    }
    ~SdlMouse() override { Unacquire(); }
    std::uint32_t SetCooperativeLevel(std::uint32_t flags) override { return acquisition_.SetCooperativeLevel(flags); }
    std::uint32_t Acquire() override
    {
        const std::uint32_t result = acquisition_.Acquire(input_.Pump());
        if (result == inputresult::kOk) {
            Sdl().GetRelativeMouseState(nullptr, nullptr); // movement before the acquisition is dropped
            input_.TakeWheel();
            input_.TakeButtonPresses();
        }
        return result;
    }
    void Unacquire() override
    {
        SetRelative(false);
        acquisition_.Unacquire();
    }
    std::uint32_t GetState(MouseState& state) override
    {
        const std::uint32_t result = acquisition_.Check(input_.Pump());
        // Gives the system pointer back while another program is active. The next successful read
        // switches relative mode on again if it is still wanted.
        if (result == inputresult::kInputLost)
            SetRelative(false);
        if (result != inputresult::kOk)
            return result;
        // Over a window that shows the program's picture and leaves the pointer free, the pointer
        // is where the system shows it. Otherwise an exclusive mouse hides the system pointer and
        // reports movement past the screen edges.
        int x = 0;
        int y = 0;
        // A click made and ended between two reads (two slow frames) still shows in the first.
        const Uint32 buttons = Sdl().GetMouseState(&x, &y) | input_.TakeButtonPresses();
        // Without a program window, the window under the pointer is used, and there may be none.
        SDL_Window* window = SdlAppWindow::ProgramWindow() ? SdlAppWindow::ProgramWindow() : Sdl().GetMouseFocus();
        PointerPosition at;
        const bool pointer = window && !GrabsMouse(window) && SdlPresenter::PictureAt(window, x, y, at);
        // Must come before the movement is read: a switch clears SDL's count, so the read that
        // switches reports no jump.
        SetRelative(acquisition_.Exclusive() && !pointer);
        // From here x and y hold movement, no longer a position. The count is fetched even when a
        // pointer position is reported and the movement zeroed, so that it cannot pile up and
        // appear later as one big step.
        Sdl().GetRelativeMouseState(&x, &y);
        state.pointer.reset();
        if (pointer) {
            state.pointer = at;
            x = y = 0;
        }
        state.x = x;
        state.y = y;
        state.z = input_.TakeWheel();
        // The order is left, right, middle, first side button. Current state and gathered presses
        // use the same SDL masks, so the combined value can be tested directly.
        state.buttons = { DownByte(buttons & SDL_BUTTON_LMASK), DownByte(buttons & SDL_BUTTON_RMASK),
            DownByte(buttons & SDL_BUTTON_MMASK), DownByte(buttons & SDL_BUTTON_X1MASK) };
        return inputresult::kOk;
    }

    // Turns a picture position back into a window position and moves the system pointer there.
    // Without a program window, or while that window holds the pointer, nothing happens.
    void MovePointer(std::int32_t x, std::int32_t y) override
    {
        SDL_Window* window = SdlAppWindow::ProgramWindow();
        int windowX = 0;
        int windowY = 0;
        if (window && !GrabsMouse(window) && SdlPresenter::WindowAt(window, { x, y }, windowX, windowY))
            Sdl().WarpMouseInWindow(window, windowX, windowY);
    }

private:
    void SetRelative(bool relative)
    {
        // GetState calls this on every read. Without this return, the reset below would throw away
        // the movement each time.
        if (relative == relative_)
            return;
        Sdl().SetRelativeMouseMode(relative ? SDL_TRUE : SDL_FALSE);
        Sdl().GetRelativeMouseState(nullptr, nullptr); // the switch is no movement
        relative_ = relative;
    }

    SdlInput& input_;
    Acquisition acquisition_;
    bool relative_ = false;
};

// Hundredths of a degree clockwise from up.
std::uint32_t PovFromHat(Uint8 hat)
{
    // Each step clockwise adds 4500, so right and down together is 3 * 4500 = 13500. The centred
    // hat and impossible combinations take the default.
    switch (hat) {
    case SDL_HAT_UP:
        return 0;
    case SDL_HAT_RIGHTUP:
        return 4500;
    case SDL_HAT_RIGHT:
        return 9000;
    case SDL_HAT_RIGHTDOWN:
        return 13500;
    case SDL_HAT_DOWN:
        return 18000;
    case SDL_HAT_LEFTDOWN:
        return 22500;
    case SDL_HAT_LEFT:
        return 27000;
    case SDL_HAT_LEFTUP:
        return 31500;
    default:
        return JoystickState::kPovCentred;
    }
}

// Owns the SDL handle and closes it once, which is why copying is forbidden. Poll fetches the
// hardware state into polled_ and GetState only hands out that copy, so a caller that does not
// poll keeps getting the old values.
class SdlJoystick final : public JoystickDevice {
public:
    SdlJoystick(SdlInput& input, SDL_Joystick* joystick)
        : input_(input)
        , joystick_(joystick)
    {
    }
    ~SdlJoystick() override { Sdl().JoystickClose(joystick_); }
    SdlJoystick(const SdlJoystick&) = delete;
    SdlJoystick& operator=(const SdlJoystick&) = delete;

    std::uint32_t SetCooperativeLevel(std::uint32_t flags) override { return acquisition_.SetCooperativeLevel(flags); }
    std::uint32_t Acquire() override { return acquisition_.Acquire(input_.Pump()); }
    void Unacquire() override { acquisition_.Unacquire(); }
    std::uint32_t SetRange(JoystickAxis axis, std::int32_t min, std::int32_t max) override
    {
        return axes_.SetRange(axis, min, max);
    }
    std::uint32_t SetDeadZone(JoystickAxis axis, std::uint32_t tenThousandths) override
    {
        return axes_.SetDeadZone(axis, tenThousandths);
    }
    std::uint32_t Poll() override
    {
        const std::uint32_t result = acquisition_.Check(input_.Pump());
        if (result != inputresult::kOk)
            return result;
        // An unplugged joystick keeps its open handle, so it has to be asked for. The last polled
        // state stays as it was.
        if (!Sdl().JoystickGetAttached(joystick_))
            return inputresult::kDeviceNotFound;
        // Starts at zero, so axes the device lacks go into the range conversion as 0. Axes beyond
        // the array are ignored.
        JoystickAxes::Raw raw {};
        const int axes = Sdl().JoystickNumAxes(joystick_);
        for (int axis = 0; axis < axes && axis < int(raw.size()); ++axis)
            raw[axis] = Sdl().JoystickGetAxis(joystick_, axis);
        axes_.Fill(raw, polled_);
        const int buttons = Sdl().JoystickNumButtons(joystick_);
        // Runs over all buttons of the state, not of the device, so that missing ones are written
        // as up.
        for (int button = 0; button < int(polled_.buttons.size()); ++button)
            polled_.buttons[button] = DownByte(button < buttons && Sdl().JoystickGetButton(joystick_, button));
        const int hats = Sdl().JoystickNumHats(joystick_);
        for (int hat = 0; hat < int(polled_.pov.size()); ++hat)
            polled_.pov[hat]
                = hat < hats ? PovFromHat(Sdl().JoystickGetHat(joystick_, hat)) : JoystickState::kPovCentred;
        return inputresult::kOk;
    }
    std::uint32_t GetState(JoystickState& state) override
    {
        const std::uint32_t result = acquisition_.Check(input_.Pump());
        if (result == inputresult::kOk)
            state = polled_;
        return result;
    }
    std::uint32_t GetCapabilities(JoystickCaps& caps) override
    {
        if (!Sdl().JoystickGetAttached(joystick_))
            return inputresult::kDeviceNotFound;
        // SDL reports a failed count as a negative number, which becomes 0 here. Buttons and hats
        // are also capped, at 32 and 4; axes are not.
        caps = { .axes = static_cast<std::uint32_t>(std::max(0, Sdl().JoystickNumAxes(joystick_))),
            .buttons = static_cast<std::uint32_t>(std::clamp(Sdl().JoystickNumButtons(joystick_), 0, 32)),
            .povs = static_cast<std::uint32_t>(std::clamp(Sdl().JoystickNumHats(joystick_), 0, 4)),
            .forceFeedback = Sdl().JoystickIsHaptic(joystick_) == SDL_TRUE };
        return inputresult::kOk;
    }

private:
    SdlInput& input_;
    SDL_Joystick* joystick_;
    Acquisition acquisition_;
    JoystickAxes axes_;
    JoystickState polled_;
};

// SDL numbers joysticks from 0; instance 0 means none here.
std::uint32_t InstanceOf(int deviceIndex)
{
    // SDL's id 0 becomes instance 1, and a failed lookup, which is negative, becomes 0.
    const SDL_JoystickID id = Sdl().JoystickGetDeviceInstanceID(deviceIndex);
    return id < 0 ? 0 : static_cast<std::uint32_t>(id) + 1;
}

} // namespace

SdlInput::SdlInput()
{
    // A failure here is not fatal: EnumJoysticks then returns an empty list and CreateJoystick
    // finds no device, while keyboard and mouse still work.
    joysticks_ = Sdl().InitSubSystem(SDL_INIT_JOYSTICK) == 0;
    if (!joysticks_)
        std::fprintf(stderr, "platform: SDL joysticks unavailable: %s\n", Sdl().GetError());
    // Only tells which joysticks have force feedback; without it none is reported to have it.
    haptic_ = Sdl().InitSubSystem(SDL_INIT_HAPTIC) == 0;
    // SDL keeps this address until the watch is removed, so the object must stay where it is.
    Sdl().AddEventWatch(&SdlInput::WatchEvent, this);
}

SdlInput::~SdlInput()
{
    // Removed first, with the same function and pointer as when added, so that no event reaches an
    // object being destroyed. The subsystems are quit only if their start succeeded, because SDL
    // counts starts and quits.
    Sdl().DelEventWatch(&SdlInput::WatchEvent, this);
    if (haptic_)
        Sdl().QuitSubSystem(SDL_INIT_HAPTIC);
    if (joysticks_)
        Sdl().QuitSubSystem(SDL_INIT_JOYSTICK);
}

// SDL calls this as an event is added to its queue and ignores the result. It only gathers, and
// leaves the event for the window.
int SdlInput::WatchEvent(void* self, SDL_Event* sdlEvent)
{
    auto* input = static_cast<SdlInput*>(self);
    if (sdlEvent->type == SDL_WINDOWEVENT
        && (sdlEvent->window.event == SDL_WINDOWEVENT_FOCUS_GAINED
            || sdlEvent->window.event == SDL_WINDOWEVENT_FOCUS_LOST))
        input->focusKnown_ = true;
    if (sdlEvent->type == SDL_KEYDOWN || sdlEvent->type == SDL_KEYUP) {
        // Code 0 marks a key without an entry in the key table, which is skipped.
        if (const std::uint8_t code = ScanCodeFromSdl(sdlEvent->key.keysym.scancode))
            input->keys_.Set(code, sdlEvent->type == SDL_KEYDOWN);
    }
    // The range keeps the shift inside 32 bits; button 1 sets the lowest bit.
    if (sdlEvent->type == SDL_MOUSEBUTTONDOWN && sdlEvent->button.button >= 1 && sdlEvent->button.button <= 32)
        input->buttonPresses_ |= SDL_BUTTON(sdlEvent->button.button);
    if (sdlEvent->type == SDL_MOUSEWHEEL) {
        // A flipped wheel reports the opposite sign, which is undone here: -2 flipped counts as 2
        // notches and adds 240. Sideways turns are not counted.
        const std::int32_t notches
            = sdlEvent->wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -sdlEvent->wheel.y : sdlEvent->wheel.y;
        input->wheel_ += notches * kWheelNotch;
    }
    return 0;
}

bool SdlInput::Pump()
{
    // Has to come before the flushing, since pumping is what lets WatchEvent see the wheel and
    // button events that are then removed.
    Sdl().PumpEvents();
    // The devices read movement as state; dropping its events keeps the queue short during loops
    // that do not run the main loop, while window and key events wait for it.
    Sdl().FlushEvents(SDL_MOUSEMOTION, SDL_MOUSEWHEEL);
    // The range covers axes, balls, hats and buttons. Events for joysticks being attached or
    // removed lie outside it and stay queued.
    Sdl().FlushEvents(SDL_JOYAXISMOTION, SDL_JOYBUTTONUP);
    // Until the window system first reports the focus, the new window counts as the active one.
    return !focusKnown_ || Sdl().GetKeyboardFocus() != nullptr;
}

std::int32_t SdlInput::TakeWheel()
{
    return std::exchange(wheel_, 0);
}

std::unique_ptr<KeyboardDevice> SdlInput::CreateKeyboard(std::uint32_t& result)
{
    result = inputresult::kOk;
    return std::make_unique<SdlKeyboard>(*this);
}

std::unique_ptr<MouseDevice> SdlInput::CreateMouse(std::uint32_t& result)
{
    result = inputresult::kOk;
    return std::make_unique<SdlMouse>(*this);
}

std::vector<JoystickInfo> SdlInput::EnumJoysticks(bool forceFeedbackOnly)
{
    std::vector<JoystickInfo> found;
    if (!joysticks_)
        return found;
    // Brings SDL's joystick data up to date, since this path does not go through Pump.
    Sdl().JoystickUpdate();
    for (int index = 0; index < Sdl().NumJoysticks(); ++index) {
        // Opened only to ask for its name and force feedback. SDL counts opens, so the close below
        // does not disturb a joystick that a device object is using.
        SDL_Joystick* joystick = Sdl().JoystickOpen(index);
        if (!joystick)
            continue;
        JoystickInfo info;
        info.instance = InstanceOf(index);
        const char* name = Sdl().JoystickName(joystick);
        info.productName = name ? name : "";
        info.instanceName = info.productName;
        info.forceFeedback = haptic_ && Sdl().JoystickIsHaptic(joystick) == SDL_TRUE;
        Sdl().JoystickClose(joystick);
        if (info.instance != 0 && (!forceFeedbackOnly || info.forceFeedback))
            found.push_back(info);
    }
    return found;
}

std::unique_ptr<JoystickDevice> SdlInput::CreateJoystick(std::uint32_t instance, std::uint32_t& result)
{
    // Searches by instance because an SDL index can shift when a joystick is plugged in or
    // removed. A joystick that fails to open ends, like an unknown instance, in kDeviceNotFound.
    for (int index = 0; joysticks_ && index < Sdl().NumJoysticks(); ++index) {
        if (InstanceOf(index) != instance)
            continue;
        if (SDL_Joystick* joystick = Sdl().JoystickOpen(index)) {
            result = inputresult::kOk;
            return std::make_unique<SdlJoystick>(*this, joystick);
        }
    }
    result = inputresult::kDeviceNotFound;
    return nullptr;
}

} // namespace platform::sdl
