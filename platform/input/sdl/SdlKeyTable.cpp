/*
 * Translates SDL's key numbers into the scan codes the keyboard state uses. The pairs are written
 * as a readable list, which BuildTable spreads once into an array indexed by SDL's number, so each
 * later lookup is a single read. WatchEvent in the SDL input calls ScanCodeFromSdl for every key
 * event and drops those that come back as 0.
 */
#include "platform/input/sdl/SdlKeyTable.h"

#include "platform/input/ScanCode.h"

#include <SDL.h>
#include <array>

namespace platform::sdl {
namespace {

// One translation. No entry may use scan code 0, because 0 is the answer for a key that has none.
struct KeyPair {
    SDL_Scancode sdl;
    std::uint8_t scanCode;
};

// The order of the entries has no effect on lookups, and a new key needs just one more line. If an
// SDL key were listed twice, the later entry would win. SDL scancodes name positions on the
// keyboard and not the characters printed there, so the A entry means the same physical key on
// every layout. Keypad keys have entries of their own: the keypad's Enter and the main Return stay
// distinct.
constexpr KeyPair kKeyPairs[] = {
    { SDL_SCANCODE_ESCAPE, dik::kEscape },
    { SDL_SCANCODE_1, dik::kDigit1 },
    { SDL_SCANCODE_2, dik::kDigit2 },
    { SDL_SCANCODE_3, dik::kDigit3 },
    { SDL_SCANCODE_4, dik::kDigit4 },
    { SDL_SCANCODE_5, dik::kDigit5 },
    { SDL_SCANCODE_6, dik::kDigit6 },
    { SDL_SCANCODE_7, dik::kDigit7 },
    { SDL_SCANCODE_8, dik::kDigit8 },
    { SDL_SCANCODE_9, dik::kDigit9 },
    { SDL_SCANCODE_0, dik::kDigit0 },
    { SDL_SCANCODE_MINUS, dik::kMinus },
    { SDL_SCANCODE_EQUALS, dik::kEquals },
    { SDL_SCANCODE_BACKSPACE, dik::kBack },
    { SDL_SCANCODE_TAB, dik::kTab },
    { SDL_SCANCODE_Q, dik::kQ },
    { SDL_SCANCODE_W, dik::kW },
    { SDL_SCANCODE_E, dik::kE },
    { SDL_SCANCODE_R, dik::kR },
    { SDL_SCANCODE_T, dik::kT },
    { SDL_SCANCODE_Y, dik::kY },
    { SDL_SCANCODE_U, dik::kU },
    { SDL_SCANCODE_I, dik::kI },
    { SDL_SCANCODE_O, dik::kO },
    { SDL_SCANCODE_P, dik::kP },
    { SDL_SCANCODE_LEFTBRACKET, dik::kLBracket },
    { SDL_SCANCODE_RIGHTBRACKET, dik::kRBracket },
    { SDL_SCANCODE_RETURN, dik::kReturn },
    { SDL_SCANCODE_LCTRL, dik::kLControl },
    { SDL_SCANCODE_A, dik::kA },
    { SDL_SCANCODE_S, dik::kS },
    { SDL_SCANCODE_D, dik::kD },
    { SDL_SCANCODE_F, dik::kF },
    { SDL_SCANCODE_G, dik::kG },
    { SDL_SCANCODE_H, dik::kH },
    { SDL_SCANCODE_J, dik::kJ },
    { SDL_SCANCODE_K, dik::kK },
    { SDL_SCANCODE_L, dik::kL },
    { SDL_SCANCODE_SEMICOLON, dik::kSemicolon },
    { SDL_SCANCODE_APOSTROPHE, dik::kApostrophe },
    { SDL_SCANCODE_GRAVE, dik::kGrave },
    { SDL_SCANCODE_LSHIFT, dik::kLShift },
    { SDL_SCANCODE_BACKSLASH, dik::kBackslash },
    { SDL_SCANCODE_Z, dik::kZ },
    { SDL_SCANCODE_X, dik::kX },
    { SDL_SCANCODE_C, dik::kC },
    { SDL_SCANCODE_V, dik::kV },
    { SDL_SCANCODE_B, dik::kB },
    { SDL_SCANCODE_N, dik::kN },
    { SDL_SCANCODE_M, dik::kM },
    { SDL_SCANCODE_COMMA, dik::kComma },
    { SDL_SCANCODE_PERIOD, dik::kPeriod },
    { SDL_SCANCODE_SLASH, dik::kSlash },
    { SDL_SCANCODE_RSHIFT, dik::kRShift },
    { SDL_SCANCODE_KP_MULTIPLY, dik::kMultiply },
    { SDL_SCANCODE_LALT, dik::kLMenu },
    { SDL_SCANCODE_SPACE, dik::kSpace },
    { SDL_SCANCODE_CAPSLOCK, dik::kCapital },
    { SDL_SCANCODE_F1, dik::kF1 },
    { SDL_SCANCODE_F2, dik::kF2 },
    { SDL_SCANCODE_F3, dik::kF3 },
    { SDL_SCANCODE_F4, dik::kF4 },
    { SDL_SCANCODE_F5, dik::kF5 },
    { SDL_SCANCODE_F6, dik::kF6 },
    { SDL_SCANCODE_F7, dik::kF7 },
    { SDL_SCANCODE_F8, dik::kF8 },
    { SDL_SCANCODE_F9, dik::kF9 },
    { SDL_SCANCODE_F10, dik::kF10 },
    { SDL_SCANCODE_NUMLOCKCLEAR, dik::kNumLock },
    { SDL_SCANCODE_SCROLLLOCK, dik::kScroll },
    { SDL_SCANCODE_KP_7, dik::kNumpad7 },
    { SDL_SCANCODE_KP_8, dik::kNumpad8 },
    { SDL_SCANCODE_KP_9, dik::kNumpad9 },
    { SDL_SCANCODE_KP_MINUS, dik::kSubtract },
    { SDL_SCANCODE_KP_4, dik::kNumpad4 },
    { SDL_SCANCODE_KP_5, dik::kNumpad5 },
    { SDL_SCANCODE_KP_6, dik::kNumpad6 },
    { SDL_SCANCODE_KP_PLUS, dik::kAdd },
    { SDL_SCANCODE_KP_1, dik::kNumpad1 },
    { SDL_SCANCODE_KP_2, dik::kNumpad2 },
    { SDL_SCANCODE_KP_3, dik::kNumpad3 },
    { SDL_SCANCODE_KP_0, dik::kNumpad0 },
    { SDL_SCANCODE_KP_PERIOD, dik::kDecimal },
    { SDL_SCANCODE_F11, dik::kF11 },
    { SDL_SCANCODE_F12, dik::kF12 },
    { SDL_SCANCODE_KP_ENTER, dik::kNumpadEnter },
    { SDL_SCANCODE_RCTRL, dik::kRControl },
    { SDL_SCANCODE_KP_DIVIDE, dik::kDivide },
    { SDL_SCANCODE_PRINTSCREEN, dik::kSysRq },
    { SDL_SCANCODE_RALT, dik::kRMenu },
    { SDL_SCANCODE_PAUSE, dik::kPause },
    { SDL_SCANCODE_HOME, dik::kHome },
    { SDL_SCANCODE_UP, dik::kUp },
    { SDL_SCANCODE_PAGEUP, dik::kPrior },
    { SDL_SCANCODE_LEFT, dik::kLeft },
    { SDL_SCANCODE_RIGHT, dik::kRight },
    { SDL_SCANCODE_END, dik::kEnd },
    { SDL_SCANCODE_DOWN, dik::kDown },
    { SDL_SCANCODE_PAGEDOWN, dik::kNext },
    { SDL_SCANCODE_INSERT, dik::kInsert },
    { SDL_SCANCODE_DELETE, dik::kDelete },
    { SDL_SCANCODE_LGUI, dik::kLWin },
    { SDL_SCANCODE_RGUI, dik::kRWin },
    { SDL_SCANCODE_APPLICATION, dik::kApps },
};

// The array starts zeroed, so SDL keys without a pair, such as F13, keep 0. For the F11 pair, the
// slot numbered SDL_SCANCODE_F11 receives dik::kF11. An SDL number serves directly as the index,
// so the array needs a slot for every number below SDL_NUM_SCANCODES.
std::array<std::uint8_t, SDL_NUM_SCANCODES> BuildTable()
{
    std::array<std::uint8_t, SDL_NUM_SCANCODES> table {};
    for (const KeyPair& pair : kKeyPairs)
        table[pair.sdl] = pair.scanCode;
    return table;
}

} // namespace

std::uint8_t ScanCodeFromSdl(int sdlScancode)
{
    // Built on the first call and kept for the rest of the run. The language guarantees that this
    // happens once even if two threads arrive together, which matters because SDL may run event
    // watches on another thread.
    static const std::array<std::uint8_t, SDL_NUM_SCANCODES> table = BuildTable();
    // The number comes in as a plain int, so both ends are checked before it is used as an index.
    // Anything outside gives 0, the same answer as an unlisted key, and callers need only one
    // test.
    return sdlScancode >= 0 && sdlScancode < SDL_NUM_SCANCODES ? table[sdlScancode] : 0;
}

} // namespace platform::sdl
