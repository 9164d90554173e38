/*
 * Drives the keyboard, mouse and window classes through SDL's event queue and checks what a
 * program that polls them would see. Tests push events or move the pointer, then read the state as
 * often as needed to follow the changes. Devices must have a cooperation level and be acquired
 * before they are read, which Acquired does for them. The last test turns from devices to the
 * window's messages and counts how many closes come out of several queued events.
 */
#include "platform/input/sdl/SdlInput.h"

#include "platform/draw/sdl/SdlPresenter.h"
#include "platform/input/InputResult.h"
#include "platform/input/ScanCode.h"
#include "platform/window/sdl/SdlAppWindow.h"

#include <SDL.h>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

namespace pi = platform::inputresult;

// SDL's dummy video driver: a real event queue without a display; the test's events stand for the
// window system's.
class SdlInputTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // SDL picks its video driver during initialisation, so the variable must be set before
        // that call.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
            GTEST_SKIP() << "SDL has no video driver here: " << SDL_GetError();
        started_ = true;
    }
    void TearDown() override
    {
        // TearDown also runs after a skipped SetUp; the flag keeps it from shutting down a
        // subsystem that didn't start.
        if (started_)
            SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }

    // windowEvent matters only for SDL_WINDOWEVENT; for SDL_QUIT it stays 0. An assertion failing
    // in these helpers leaves the helper but not the calling test.
    static void Push(Uint32 type, Uint8 windowEvent = 0)
    {
        SDL_Event event {};
        event.type = type;
        event.window.event = windowEvent;
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    }
    static void Key(Uint32 type, SDL_Scancode key)
    {
        SDL_Event event {};
        event.type = type;
        event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.scancode = key;
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    }
    static void Button(Uint32 type, Uint8 button)
    {
        SDL_Event event {};
        event.type = type;
        event.button.button = button;
        event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    }
    // The device, set to the cooperation `level` in the foreground and acquired.
    template <typename Device>
    static std::unique_ptr<Device> Acquired(
        std::unique_ptr<Device> device, std::uint32_t level = platform::cooperation::kNonExclusive)
    {
        // The level is set first, then the device is taken. EXPECT is used because ASSERT can't
        // return from a function that has a result.
        EXPECT_EQ(device->SetCooperativeLevel(level | platform::cooperation::kForeground), pi::kOk);
        EXPECT_EQ(device->Acquire(), pi::kOk);
        return device;
    }

private:
    bool started_ = false;
};

TEST_F(SdlInputTest, KeyboardSeesEveryTapBetweenTwoReads)
{
    platform::sdl::SdlInput input;
    std::uint32_t result = 1;
    auto keyboard = Acquired(input.CreateKeyboard(result));
    // Both taps are over before the first read. Looking only at the current key position would
    // show the key up throughout and lose them.
    for (int tap = 0; tap < 2; ++tap) {
        Key(SDL_KEYDOWN, SDL_SCANCODE_A);
        Key(SDL_KEYUP, SDL_SCANCODE_A);
    }
    std::string shown;
    platform::KeyboardState state;
    // Each read moves the key on by at most one change: down, up, down, up. The fifth read has
    // nothing left and repeats the last position, giving DuDuu.
    for (int read = 0; read < 5; ++read) {
        ASSERT_EQ(keyboard->GetState(state), pi::kOk);
        shown += state.keys[platform::dik::kA] == platform::kDownBit ? 'D' : 'u';
    }
    EXPECT_EQ(shown, "DuDuu");
}

TEST_F(SdlInputTest, MouseSeesEveryClickBetweenTwoReads)
{
    platform::sdl::SdlInput input;
    std::uint32_t result = 1;
    auto mouse = Acquired(input.CreateMouse(result));
    const auto click = [](Uint8 button) {
        Button(SDL_MOUSEBUTTONDOWN, button);
        Button(SDL_MOUSEBUTTONUP, button);
    };
    // Adds two characters per read, left button then right, so "L---" is left down in the first
    // read and nothing in the second.
    const auto reads = [&mouse](int count) {
        std::string shown;
        platform::MouseState state;
        for (int read = 0; read < count; ++read) {
            EXPECT_EQ(mouse->GetState(state), pi::kOk);
            shown += state.buttons[0] == platform::kDownBit ? 'L' : '-';
            shown += state.buttons[1] == platform::kDownBit ? 'R' : '-';
        }
        return shown;
    };
    click(SDL_BUTTON_LEFT);
    EXPECT_EQ(reads(2), "L---");
    click(SDL_BUTTON_LEFT);
    click(SDL_BUTTON_RIGHT);
    // The buttons advance independently: one read shows both clicks together although they were
    // queued one after the other.
    EXPECT_EQ(reads(2), "LR--");
    // A click before the mouse is taken is not the program's.
    click(SDL_BUTTON_RIGHT);
    // The click is already in the queue at this point. Giving up the mouse and taking it again
    // must discard it, or the next read would report a press.
    mouse->Unacquire();
    ASSERT_EQ(mouse->Acquire(), pi::kOk);
    EXPECT_EQ(reads(1), "--");
}

TEST_F(SdlInputTest, MouseOverThePictureIsWhereThePointerIs)
{
    // The program's window, and the display drawing into it.
    platform::sdl::SdlAppWindow programWindow;
    platform::sdl::SdlPresenter presenter;
    if (!programWindow.Create("test", 640, 400) || !presenter.OpenWindow("test", 640, 400))
        GTEST_SKIP() << "no window on SDL's dummy driver: " << SDL_GetError();
    SDL_Window* window = platform::sdl::SdlAppWindow::ProgramWindow();
    platform::sdl::SdlInput input;
    std::uint32_t result = 1;
    // Exclusive use would suggest a captured pointer; the checks below require that the mouse
    // still gives a position and that SDL's relative mode stays off.
    auto mouse = Acquired(input.CreateMouse(result), platform::cooperation::kExclusive);
    platform::MouseState state;
    SDL_WarpMouseInWindow(window, 100, 50);
    // Until a picture has been presented there is no scale from window to picture, so the pointer
    // position stays empty.
    ASSERT_EQ(mouse->GetState(state), pi::kOk);
    EXPECT_FALSE(state.pointer) << "no picture shown yet";
    // A 320 x 200 picture fills the 640 x 400 window: window points halve.
    presenter.Present(platform::MemorySurface(320, 200, platform::PixelFormat::Rgb565()));
    SDL_WarpMouseInWindow(window, 101, 51);
    ASSERT_EQ(mouse->GetState(state), pi::kOk);
    ASSERT_TRUE(state.pointer);
    // 101 / 2 and 51 / 2 are rounded down to 50 and 25. With a position available, the relative
    // movement stays 0, so the same motion isn't reported twice.
    EXPECT_EQ(state.pointer->x, 50);
    EXPECT_EQ(state.pointer->y, 25);
    EXPECT_EQ(state.x, 0);
    EXPECT_EQ(SDL_GetRelativeMouseMode(), SDL_FALSE);
    SDL_WarpMouseInWindow(window, 639, 399);
    ASSERT_EQ(mouse->GetState(state), pi::kOk);
    ASSERT_TRUE(state.pointer);
    // The window's last point must land on the picture's last pixel: 639 / 2 gives 319, inside the
    // width of 320.
    EXPECT_EQ(state.pointer->x, 319);
    EXPECT_EQ(state.pointer->y, 199);
}

TEST_F(SdlInputTest, ClosesQueuedTogetherAreOneCloseMessage)
{
    platform::sdl::SdlAppWindow window;
    if (!window.Create("test", 64, 48))
        GTEST_SKIP() << "no window on SDL's dummy driver: " << SDL_GetError();
    // Takes messages until none is left and counts the closes, so each call also leaves an empty
    // queue for the next step.
    const auto closes = [&window] {
        int count = 0;
        platform::WindowMessage message;
        while (window.PeekMessage(message))
            count += message.message == platform::wm::kClose;
        return count;
    };
    // The count is dropped here; the call only clears what creating the window queued.
    closes();
    // One click on the close button is SDL's window close and its quit; a second click made while
    // the program was busy waits behind them.
    for (int click = 0; click < 2; ++click) {
        Push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_CLOSE);
        Push(SDL_QUIT);
    }
    // Four events, close and quit twice over, collapse into one message because they were waiting
    // together. The merging must not outlast the drain, as the later steps each expect a fresh
    // close.
    EXPECT_EQ(closes(), 1);
    // A close after that is asked again, and so is a quit of its own (a signal).
    Push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_CLOSE);
    Push(SDL_QUIT);
    EXPECT_EQ(closes(), 1);
    Push(SDL_QUIT);
    EXPECT_EQ(closes(), 1);
}

} // namespace
