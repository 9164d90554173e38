/*
 * Reaches SDL through function pointers that are filled in at run time. One macro list names the
 * functions, and both the struct of pointers and the code that looks up the symbols are expanded
 * from it, so the two cannot drift apart. The first call of any accessor opens the library and
 * fills the table, once for the process; Sdl() then hands out that same table by const reference.
 * A caller asks SdlLoaded() first: after a failed load the table still has at least one null
 * pointer in it, and SdlLoadError() holds the reason.
 */
#pragma once

#include <SDL.h>
#include <string>

namespace platform::sdl {

// The SDL functions that the SDL backend calls, each named as in SDL without "SDL_".
#define PLATFORM_SDL_FUNCTIONS(X)                                                                                      \
    X(AddEventWatch)                                                                                                   \
    X(CloseAudioDevice)                                                                                                \
    X(CreateRenderer)                                                                                                  \
    X(CreateTexture)                                                                                                   \
    X(CreateWindow)                                                                                                    \
    X(DelEventWatch)                                                                                                   \
    X(DestroyRenderer)                                                                                                 \
    X(DestroyTexture)                                                                                                  \
    X(DestroyWindow)                                                                                                   \
    X(FilterEvents)                                                                                                    \
    X(FlushEvents)                                                                                                     \
    X(GetCurrentVideoDriver)                                                                                           \
    X(GetError)                                                                                                        \
    X(GetKeyboardFocus)                                                                                                \
    X(GetMouseFocus)                                                                                                   \
    X(GetMouseState)                                                                                                   \
    X(GetNumAudioDevices)                                                                                              \
    X(GetRelativeMouseMode)                                                                                            \
    X(GetRelativeMouseState)                                                                                           \
    X(GetTicks)                                                                                                        \
    X(GetWindowData)                                                                                                   \
    X(GetWindowFlags)                                                                                                  \
    X(GetWindowFromID)                                                                                                 \
    X(GetWindowGrab)                                                                                                   \
    X(GetWindowID)                                                                                                     \
    X(GetWindowPosition)                                                                                               \
    X(GetWindowSize)                                                                                                   \
    X(GetWindowTitle)                                                                                                  \
    X(InitSubSystem)                                                                                                   \
    X(JoystickClose)                                                                                                   \
    X(JoystickGetAttached)                                                                                             \
    X(JoystickGetAxis)                                                                                                 \
    X(JoystickGetButton)                                                                                               \
    X(JoystickGetDeviceInstanceID)                                                                                     \
    X(JoystickGetHat)                                                                                                  \
    X(JoystickIsHaptic)                                                                                                \
    X(JoystickName)                                                                                                    \
    X(JoystickNumAxes)                                                                                                 \
    X(JoystickNumButtons)                                                                                              \
    X(JoystickNumHats)                                                                                                 \
    X(JoystickOpen)                                                                                                    \
    X(JoystickUpdate)                                                                                                  \
    X(LockAudioDevice)                                                                                                 \
    X(LockTexture)                                                                                                     \
    X(NumJoysticks)                                                                                                    \
    X(OpenAudioDevice)                                                                                                 \
    X(PauseAudioDevice)                                                                                                \
    X(PeepEvents)                                                                                                      \
    X(PollEvent)                                                                                                       \
    X(PumpEvents)                                                                                                      \
    X(PushEvent)                                                                                                       \
    X(QuitSubSystem)                                                                                                   \
    X(RaiseWindow)                                                                                                     \
    X(RenderClear)                                                                                                     \
    X(RenderCopy)                                                                                                      \
    X(RenderDrawRect)                                                                                                  \
    X(RenderFillRect)                                                                                                  \
    X(RenderPresent)                                                                                                   \
    X(RestoreWindow)                                                                                                   \
    X(SetHint)                                                                                                         \
    X(SetRelativeMouseMode)                                                                                            \
    X(SetRenderDrawColor)                                                                                              \
    X(SetWindowData)                                                                                                   \
    X(SetWindowSize)                                                                                                   \
    X(SetWindowTitle)                                                                                                  \
    X(ShowCursor)                                                                                                      \
    X(ShowMessageBox)                                                                                                  \
    X(ShowWindow)                                                                                                      \
    X(UnlockAudioDevice)                                                                                               \
    X(UnlockTexture)                                                                                                   \
    X(UpdateTexture)                                                                                                   \
    X(WarpMouseInWindow)

// The members are pointers named like the SDL functions, so a call reads as Sdl().PumpEvents(). To
// use one more SDL function, add a line to the list above: the struct gains the pointer and the
// loader starts to look up the symbol. Each entry is mandatory, because a single missing symbol
// makes SdlLoaded() answer false, so a function that only newer SDL2 libraries export raises the
// requirement for the whole backend. The pointers stay usable because the loader keeps the table
// and the opened library together in one static object.
struct SdlFunctions {
// The pointer type comes from SDL's own declaration, so arguments and results are checked as in a
// direct call: GetTicks becomes a pointer to a function that takes nothing and returns Uint32. The
// operand of decltype is not evaluated, so naming the function here creates no link-time reference
// to SDL. A misspelt name fails to compile, and so does one that the headers define only as a
// macro, such as SDL_LoadWAV. The null default gives each pointer a defined value even when the
// library cannot be opened and no symbol is looked up.
#define PLATFORM_SDL_POINTER(name) decltype(&::SDL_##name) name = nullptr;
    // Expands to one member declaration for each name in the list. The helper macro supplies the
    // semicolons, so none follows here, and it is undefined again straight away to keep it out of
    // the files that include this header. The list macro itself has to stay defined, since the
    // loader expands it a second time with a helper that assigns the symbols. Members are reached
    // by name, so the order of the list carries no meaning.
    PLATFORM_SDL_FUNCTIONS(PLATFORM_SDL_POINTER)
#undef PLATFORM_SDL_POINTER
};

// Whether the system's SDL2 can be loaded with every function of the table: SDL is loaded when
// the SDL backend is chosen rather than linked, so that a headless program never loads it nor
// the many libraries it needs. Loads it at the first call.
bool SdlLoaded();
// Why SdlLoaded() answered false.
std::string SdlLoadError();
// The table; SdlLoaded() must have answered true (it does wherever an SDL platform was made).
const SdlFunctions& Sdl();

} // namespace platform::sdl
