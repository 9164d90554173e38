/*
 * Holds the fixed table that ties each key's name to its scan code and virtual key, and looks
 * entries up by name. The scan codes come from ScanCode.h, so the same number indexes a keyboard
 * state. The table is constant data and nothing here changes it, so there is no order of calls to
 * keep.
 */
#include "platform/input/KeyTable.h"

#include "platform/input/ScanCode.h"
#include "platform/text/AsciiCase.h"
#include "platform/window/WindowMessage.h"

#include <algorithm>

namespace platform {
namespace {

// Entries stand in rising scan code order, but the lookup does not rely on it. Names must stay
// distinct even when case is ignored, since a search stops at the first match. Digits and letters
// use their character as the virtual key, which for letters has to be the capital: 'Q' is 0x51.
// The function keys count up from vk::kF1, so F11 is kF1 + 10 although its scan code does not
// follow that of F10.
constexpr KeyName kKeys[] = {
    { "ESCAPE", dik::kEscape, vk::kEscape },
    { "1", dik::kDigit1, '1' },
    { "2", dik::kDigit2, '2' },
    { "3", dik::kDigit3, '3' },
    { "4", dik::kDigit4, '4' },
    { "5", dik::kDigit5, '5' },
    { "6", dik::kDigit6, '6' },
    { "7", dik::kDigit7, '7' },
    { "8", dik::kDigit8, '8' },
    { "9", dik::kDigit9, '9' },
    { "0", dik::kDigit0, '0' },
    { "MINUS", dik::kMinus, 0 },
    { "EQUALS", dik::kEquals, 0 },
    { "BACK", dik::kBack, 0 },
    { "TAB", dik::kTab, 0 },
    { "Q", dik::kQ, 'Q' },
    { "W", dik::kW, 'W' },
    { "E", dik::kE, 'E' },
    { "R", dik::kR, 'R' },
    { "T", dik::kT, 'T' },
    { "Y", dik::kY, 'Y' },
    { "U", dik::kU, 'U' },
    { "I", dik::kI, 'I' },
    { "O", dik::kO, 'O' },
    { "P", dik::kP, 'P' },
    { "LBRACKET", dik::kLBracket, 0 },
    { "RBRACKET", dik::kRBracket, 0 },
    { "RETURN", dik::kReturn, 0 },
    { "LCONTROL", dik::kLControl, 0 },
    { "A", dik::kA, 'A' },
    { "S", dik::kS, 'S' },
    { "D", dik::kD, 'D' },
    { "F", dik::kF, 'F' },
    { "G", dik::kG, 'G' },
    { "H", dik::kH, 'H' },
    { "J", dik::kJ, 'J' },
    { "K", dik::kK, 'K' },
    { "L", dik::kL, 'L' },
    { "SEMICOLON", dik::kSemicolon, 0 },
    { "APOSTROPHE", dik::kApostrophe, 0 },
    { "GRAVE", dik::kGrave, 0 },
    { "LSHIFT", dik::kLShift, 0 },
    { "BACKSLASH", dik::kBackslash, 0 },
    { "Z", dik::kZ, 'Z' },
    { "X", dik::kX, 'X' },
    { "C", dik::kC, 'C' },
    { "V", dik::kV, 'V' },
    { "B", dik::kB, 'B' },
    { "N", dik::kN, 'N' },
    { "M", dik::kM, 'M' },
    { "COMMA", dik::kComma, 0 },
    { "PERIOD", dik::kPeriod, 0 },
    { "SLASH", dik::kSlash, 0 },
    { "RSHIFT", dik::kRShift, 0 },
    { "MULTIPLY", dik::kMultiply, 0 },
    { "LMENU", dik::kLMenu, 0 },
    { "SPACE", dik::kSpace, vk::kSpace },
    { "CAPITAL", dik::kCapital, 0 },
    { "F1", dik::kF1, vk::kF1 + 0 },
    { "F2", dik::kF2, vk::kF1 + 1 },
    { "F3", dik::kF3, vk::kF1 + 2 },
    { "F4", dik::kF4, vk::kF1 + 3 },
    { "F5", dik::kF5, vk::kF1 + 4 },
    { "F6", dik::kF6, vk::kF1 + 5 },
    { "F7", dik::kF7, vk::kF1 + 6 },
    { "F8", dik::kF8, vk::kF1 + 7 },
    { "F9", dik::kF9, vk::kF1 + 8 },
    { "F10", dik::kF10, vk::kF1 + 9 },
    { "NUMLOCK", dik::kNumLock, 0 },
    { "SCROLL", dik::kScroll, 0 },
    { "NUMPAD7", dik::kNumpad7, 0 },
    { "NUMPAD8", dik::kNumpad8, 0 },
    { "NUMPAD9", dik::kNumpad9, 0 },
    { "SUBTRACT", dik::kSubtract, 0 },
    { "NUMPAD4", dik::kNumpad4, 0 },
    { "NUMPAD5", dik::kNumpad5, 0 },
    { "NUMPAD6", dik::kNumpad6, 0 },
    { "ADD", dik::kAdd, 0 },
    { "NUMPAD1", dik::kNumpad1, 0 },
    { "NUMPAD2", dik::kNumpad2, 0 },
    { "NUMPAD3", dik::kNumpad3, 0 },
    { "NUMPAD0", dik::kNumpad0, 0 },
    { "DECIMAL", dik::kDecimal, 0 },
    { "F11", dik::kF11, vk::kF1 + 10 },
    { "F12", dik::kF12, vk::kF1 + 11 },
    { "NUMPADENTER", dik::kNumpadEnter, 0 },
    { "RCONTROL", dik::kRControl, 0 },
    { "DIVIDE", dik::kDivide, 0 },
    { "SYSRQ", dik::kSysRq, 0 },
    { "RMENU", dik::kRMenu, 0 },
    { "PAUSE", dik::kPause, 0 },
    { "HOME", dik::kHome, 0 },
    { "UP", dik::kUp, 0 },
    { "PRIOR", dik::kPrior, 0 },
    { "LEFT", dik::kLeft, 0 },
    { "RIGHT", dik::kRight, 0 },
    { "END", dik::kEnd, 0 },
    { "DOWN", dik::kDown, 0 },
    { "NEXT", dik::kNext, 0 },
    { "INSERT", dik::kInsert, 0 },
    { "DELETE", dik::kDelete, 0 },
    { "LWIN", dik::kLWin, 0 },
    { "RWIN", dik::kRWin, 0 },
    { "APPS", dik::kApps, 0 },
};

} // namespace

std::span<const KeyName> KeyTable()
{
    // The span refers to the static table itself, so it stays valid for the whole run and the
    // caller frees nothing.
    return kKeys;
}

// Searches the table from the start and returns a pointer into it, never a copy, so the result may
// be kept. The name has to be one the table spells out: "return" finds the RETURN entry with scan
// code 28, while "ENTER" gives null, as does "UNDERLINE", whose scan code has no entry.
const KeyName* FindKey(std::string_view name)
{
    const auto sameName = [name](const KeyName& key) { return EqualsIgnoreCase(key.name, name); };
    const auto found = std::find_if(std::begin(kKeys), std::end(kKeys), sameName);
    // std::end is one past the last entry and must not be read, so a failed search is turned into
    // null here.
    return found == std::end(kKeys) ? nullptr : found;
}

} // namespace platform
