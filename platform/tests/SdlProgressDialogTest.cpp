/*
 * Runs the progress dialog beside a second window that plays the game, with both sharing one SDL
 * event queue. Tests push events carrying one of the two window IDs, call Update, and look at its
 * cancel result and at what is left in the queue. The dialog must consume its own events, act only
 * on those that mean cancel, and leave the game's alone.
 */
#include "platform/progress/sdl/SdlProgressDialog.h"

#include <SDL.h>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using platform::sdl::SdlProgressDialog;

// SDL's dummy video driver: real windows and a real event queue without a display. The dialog
// runs entirely on the test's thread, as it does on the host's.
class SdlProgressDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
            GTEST_SKIP() << "SDL has no video driver here: " << SDL_GetError();
        game_ = SDL_CreateWindow("game", 0, 0, 64, 48, SDL_WINDOW_HIDDEN);
        ASSERT_NE(game_, nullptr) << SDL_GetError();
        // Creating the window queues events of its own. They are pumped in and thrown away so that
        // tests start from an empty queue.
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    void TearDown() override
    {
        if (game_)
            SDL_DestroyWindow(game_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }

    static void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }
    // The window ID decides whose event this is; the key alone does not, since both windows can
    // receive Escape.
    static SDL_Event Key(Uint32 window, SDL_Keycode key)
    {
        SDL_Event event {};
        event.type = SDL_KEYDOWN;
        event.key.windowID = window;
        event.key.state = SDL_PRESSED;
        event.key.keysym.sym = key;
        return event;
    }
    static SDL_Event Button(Uint32 window, Uint32 type, int x, int y)
    {
        SDL_Event event {};
        event.type = type;
        event.button.windowID = window;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.x = x;
        event.button.y = y;
        return event;
    }
    static SDL_Event WindowClose(Uint32 window)
    {
        SDL_Event event {};
        event.type = SDL_WINDOWEVENT;
        event.window.windowID = window;
        event.window.event = SDL_WINDOWEVENT_CLOSE;
        return event;
    }
    // Every event still queued, in order, taken off the queue.
    static std::vector<SDL_Event> TakeQueued()
    {
        std::vector<SDL_Event> events(64);
        // Takes at most 64 events without pumping for new ones. The call returns a negative number
        // on error, which becomes an empty list here.
        const int count = SDL_PeepEvents(events.data(), 64, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
        events.resize(count > 0 ? static_cast<std::size_t>(count) : 0);
        return events;
    }

    SDL_Window* game_ = nullptr;
};

// The dialog takes only its own window's events; the game's wait in the queue, in order, for the
// game's own loop.
TEST_F(SdlProgressDialogTest, ProgressLeavesTheGameWindowsEventsQueued)
{
    SdlProgressDialog dialog;
    dialog.Open("Creating Index");
    ASSERT_NE(dialog.WindowId(), 0u);
    // Read from SDL rather than assumed, because window IDs are handed out at run time.
    const Uint32 game = SDL_GetWindowID(game_);
    (void)TakeQueued(); // what opening the window queued
    Push(Key(game, SDLK_ESCAPE));
    Push(Key(dialog.WindowId(), SDLK_a));
    // In the dialog this position lies on its Cancel button, so only the window ID marks the press
    // as the game's.
    Push(Button(game, SDL_MOUSEBUTTONDOWN, 100, 100));
    // The dialog's own key is taken without cancelling, and the two game events around it must
    // remain in their original order.
    EXPECT_FALSE(dialog.Update(5, "movie\n\nOn Frame: 5"));
    const std::vector<SDL_Event> left = TakeQueued();
    ASSERT_EQ(left.size(), 2u);
    EXPECT_EQ(left[0].type, static_cast<Uint32>(SDL_KEYDOWN));
    EXPECT_EQ(left[0].key.windowID, game);
    EXPECT_EQ(left[0].key.keysym.sym, SDLK_ESCAPE);
    EXPECT_EQ(left[1].type, static_cast<Uint32>(SDL_MOUSEBUTTONDOWN));
    EXPECT_EQ(left[1].button.windowID, game);
    // The title is the text given to Open, a space, then the progress text with each line break
    // turned into a space; the two breaks in a row therefore leave two spaces.
    EXPECT_EQ(
        std::string(SDL_GetWindowTitle(SDL_GetWindowFromID(dialog.WindowId()))), "Creating Index movie  On Frame: 5");
    dialog.Close();
    // Closing gives up the window, and an ID of 0, which SDL doesn't use for a window, says that
    // none is open.
    EXPECT_EQ(dialog.WindowId(), 0u);
}

TEST_F(SdlProgressDialogTest, ProgressIsCancelledByTheDialogsOwnInput)
{
    struct Case {
        const char* name;
        // Functions instead of finished events, because the dialog's window ID is known only once
        // the dialog has been opened. The lambdas capture nothing, which lets them convert to
        // plain function pointers.
        std::vector<SDL_Event (*)(Uint32)> events;
        bool cancels;
    };
    // A click needs both press and release on the button, though not on the same point: 100 and
    // 101 count as one click. Releasing at 5, 5 is outside and withdraws it.
    const Case cases[] = {
        { "Escape", { [](Uint32 w) { return Key(w, SDLK_ESCAPE); } }, true },
        { "closing the window", { [](Uint32 w) { return WindowClose(w); } }, true },
        { "a click on Cancel",
            { [](Uint32 w) { return Button(w, SDL_MOUSEBUTTONDOWN, 100, 100); },
                [](Uint32 w) { return Button(w, SDL_MOUSEBUTTONUP, 101, 100); } },
            true },
        { "a press on Cancel released outside it",
            { [](Uint32 w) { return Button(w, SDL_MOUSEBUTTONDOWN, 100, 100); },
                [](Uint32 w) { return Button(w, SDL_MOUSEBUTTONUP, 5, 5); } },
            false },
        { "another key", { [](Uint32 w) { return Key(w, SDLK_SPACE); } }, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SdlProgressDialog dialog;
        dialog.Open("Creating Index");
        ASSERT_NE(dialog.WindowId(), 0u);
        // Not cancelled before the case's events are pushed, so a true result afterwards is due to
        // them.
        EXPECT_FALSE(dialog.Update(1, "frame 1"));
        for (const auto& make : c.events)
            Push(make(dialog.WindowId()));
        EXPECT_EQ(dialog.Update(2, "frame 2"), c.cancels);
        EXPECT_EQ(dialog.Update(3, "frame 3"), c.cancels); // a cancel holds
        // Escape on the game's window is the game's, never the dialog's cancel.
        Push(Key(SDL_GetWindowID(game_), SDLK_ESCAPE));
        // For the cases that don't cancel, this must still be false. The game's Escape stays
        // queued, so the queue is emptied below before the next case opens its dialog.
        EXPECT_EQ(dialog.Update(4, "frame 4"), c.cancels);
        dialog.Close();
        (void)TakeQueued();
    }
}

} // namespace
