/*
 * Names the keys' scan codes, the numbers that index the 256 bytes of a keyboard state and that
 * the key table pairs with key names. Each value fits a byte, so it can be used as an index there
 * without a range check.
 */
#pragma once

#include <cstdint>

namespace platform {

// Scan codes of the keyboard snapshot (a set-1 code, 0x80 added for the extended keys), in the
// order of the keyboard rows. Underline (0x93) belongs to keyboards that have such a key; no PC
// keyboard here produces it.
namespace dik {
inline constexpr std::uint8_t kEscape = 1;
// The digits 1 to 9 have the code digit + 1, but 0 comes after 9 on the row and has 11, not 1.
inline constexpr std::uint8_t kDigit1 = 2;
inline constexpr std::uint8_t kDigit2 = 3;
inline constexpr std::uint8_t kDigit3 = 4;
inline constexpr std::uint8_t kDigit4 = 5;
inline constexpr std::uint8_t kDigit5 = 6;
inline constexpr std::uint8_t kDigit6 = 7;
inline constexpr std::uint8_t kDigit7 = 8;
inline constexpr std::uint8_t kDigit8 = 9;
inline constexpr std::uint8_t kDigit9 = 10;
inline constexpr std::uint8_t kDigit0 = 11;
inline constexpr std::uint8_t kMinus = 12;
inline constexpr std::uint8_t kEquals = 13;
inline constexpr std::uint8_t kBack = 14;
inline constexpr std::uint8_t kTab = 15;
// Letters are numbered by their place on the keyboard and not by the alphabet: Q, W, E are 16, 17,
// 18, while A starts the next row at 30. A code therefore cannot be worked out from the character;
// go through the key table.
inline constexpr std::uint8_t kQ = 16;
inline constexpr std::uint8_t kW = 17;
inline constexpr std::uint8_t kE = 18;
inline constexpr std::uint8_t kR = 19;
inline constexpr std::uint8_t kT = 20;
inline constexpr std::uint8_t kY = 21;
inline constexpr std::uint8_t kU = 22;
inline constexpr std::uint8_t kI = 23;
inline constexpr std::uint8_t kO = 24;
inline constexpr std::uint8_t kP = 25;
inline constexpr std::uint8_t kLBracket = 26;
inline constexpr std::uint8_t kRBracket = 27;
inline constexpr std::uint8_t kReturn = 28;
inline constexpr std::uint8_t kLControl = 29;
inline constexpr std::uint8_t kA = 30;
inline constexpr std::uint8_t kS = 31;
inline constexpr std::uint8_t kD = 32;
inline constexpr std::uint8_t kF = 33;
inline constexpr std::uint8_t kG = 34;
inline constexpr std::uint8_t kH = 35;
inline constexpr std::uint8_t kJ = 36;
inline constexpr std::uint8_t kK = 37;
inline constexpr std::uint8_t kL = 38;
inline constexpr std::uint8_t kSemicolon = 39;
inline constexpr std::uint8_t kApostrophe = 40;
inline constexpr std::uint8_t kGrave = 41;
inline constexpr std::uint8_t kLShift = 42;
inline constexpr std::uint8_t kBackslash = 43;
inline constexpr std::uint8_t kZ = 44;
inline constexpr std::uint8_t kX = 45;
inline constexpr std::uint8_t kC = 46;
inline constexpr std::uint8_t kV = 47;
inline constexpr std::uint8_t kB = 48;
inline constexpr std::uint8_t kN = 49;
inline constexpr std::uint8_t kM = 50;
inline constexpr std::uint8_t kComma = 51;
inline constexpr std::uint8_t kPeriod = 52;
inline constexpr std::uint8_t kSlash = 53;
inline constexpr std::uint8_t kRShift = 54;
inline constexpr std::uint8_t kMultiply = 55;
inline constexpr std::uint8_t kLMenu = 56;
inline constexpr std::uint8_t kSpace = 57;
inline constexpr std::uint8_t kCapital = 58;
// F1 to F10 run on from 59 to 68. F11 and F12 do not continue the run: 59 + 10 would be 69, which
// is Num Lock.
inline constexpr std::uint8_t kF1 = 59;
inline constexpr std::uint8_t kF2 = 60;
inline constexpr std::uint8_t kF3 = 61;
inline constexpr std::uint8_t kF4 = 62;
inline constexpr std::uint8_t kF5 = 63;
inline constexpr std::uint8_t kF6 = 64;
inline constexpr std::uint8_t kF7 = 65;
inline constexpr std::uint8_t kF8 = 66;
inline constexpr std::uint8_t kF9 = 67;
inline constexpr std::uint8_t kF10 = 68;
inline constexpr std::uint8_t kNumLock = 69;
inline constexpr std::uint8_t kScroll = 70;
// The keypad is numbered row by row from the top, with the minus and plus keys in between: 7, 8, 9
// are 71 to 73, 4, 5, 6 are 75 to 77, and 1, 2, 3 are 79 to 81.
inline constexpr std::uint8_t kNumpad7 = 71;
inline constexpr std::uint8_t kNumpad8 = 72;
inline constexpr std::uint8_t kNumpad9 = 73;
inline constexpr std::uint8_t kSubtract = 74;
inline constexpr std::uint8_t kNumpad4 = 75;
inline constexpr std::uint8_t kNumpad5 = 76;
inline constexpr std::uint8_t kNumpad6 = 77;
inline constexpr std::uint8_t kAdd = 78;
inline constexpr std::uint8_t kNumpad1 = 79;
inline constexpr std::uint8_t kNumpad2 = 80;
inline constexpr std::uint8_t kNumpad3 = 81;
inline constexpr std::uint8_t kNumpad0 = 82;
inline constexpr std::uint8_t kDecimal = 83;
// 84 to 86 have no name here, so the codes are not contiguous and a loop over them meets unnamed
// values.
inline constexpr std::uint8_t kF11 = 87;
inline constexpr std::uint8_t kF12 = 88;
// From here on the codes are extended ones. Many are a key above plus 128: keypad Enter is Return,
// 28 + 128 = 156, and the right Control is the left one, 29 + 128 = 157. Dropping the top bit
// would merge the two keys.
inline constexpr std::uint8_t kNumpadEnter = 156;
inline constexpr std::uint8_t kRControl = 157;
inline constexpr std::uint8_t kDivide = 181;
inline constexpr std::uint8_t kSysRq = 183;
inline constexpr std::uint8_t kRMenu = 184;
inline constexpr std::uint8_t kPause = 197;
// The navigation keys are the extended twins of the keypad keys: Home is keypad 7, 71 + 128 = 199,
// and Delete is the keypad's decimal key, 83 + 128 = 211.
inline constexpr std::uint8_t kHome = 199;
inline constexpr std::uint8_t kUp = 200;
inline constexpr std::uint8_t kPrior = 201;
inline constexpr std::uint8_t kLeft = 203;
inline constexpr std::uint8_t kRight = 205;
inline constexpr std::uint8_t kEnd = 207;
inline constexpr std::uint8_t kDown = 208;
inline constexpr std::uint8_t kNext = 209;
inline constexpr std::uint8_t kInsert = 210;
inline constexpr std::uint8_t kDelete = 211;
inline constexpr std::uint8_t kLWin = 219;
inline constexpr std::uint8_t kRWin = 220;
inline constexpr std::uint8_t kApps = 221;
// This is 147 in decimal, so it stands outside the rising order of the others.
inline constexpr std::uint8_t kUnderline = 0x93;
} // namespace dik

} // namespace platform
