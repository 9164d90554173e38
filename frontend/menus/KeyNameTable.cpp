/*
 * The table pairs each scan code the keyboard set-up can bind with its short display name. One
 * linear search serves the label text, and the capture screen walks the same table to find a
 * pressed key, so an entry's place decides both which name a code gets and which key wins.
 */
#include "frontend/menus/KeyNameTable.h"

#include <cstdio>

namespace frontend {

// The order matters only between keys pressed in the same frame or entries sharing a code. Codes
// above 127 are the extended keys, often 128 above their plain twin: left control is 29 and right
// control 157.
const std::array<KeyName, 93> KeyNameTable = { {
    { 11, "0" },
    { 2, "1" },
    { 3, "2" },
    { 4, "3" },
    { 5, "4" },
    { 6, "5" },
    { 7, "6" },
    { 8, "7" },
    { 9, "8" },
    { 10, "9" },
    { 30, "A" },
    { 48, "B" },
    { 46, "C" },
    { 32, "D" },
    { 18, "E" },
    { 33, "F" },
    { 34, "G" },
    { 35, "H" },
    { 23, "I" },
    { 36, "J" },
    { 37, "K" },
    { 38, "L" },
    { 50, "M" },
    { 49, "N" },
    { 24, "O" },
    { 25, "P" },
    { 16, "Q" },
    { 19, "R" },
    { 31, "S" },
    { 20, "T" },
    { 22, "U" },
    { 47, "V" },
    { 17, "W" },
    { 45, "X" },
    { 21, "Y" },
    { 44, "Z" },
    { 12, "-" },
    { 13, "=" },
    { 51, "," },
    { 52, "." },
    { 43, "\\" },
    { 1, "Escape" },
    { 14, "Back" },
    { 15, "Tab" },
    { 26, "[" },
    { 27, "]" },
    { 28, "Return" },
    { 29, "L Ctl" },
    { 157, "R Ctl" },
    { 39, ";" },
    { 40, "'" },
    { 41, "`" },
    { 42, "L Shft" },
    { 54, "R Shft" },
    { 53, "/" },
    { 56, "L Alt" },
    { 184, "R Alt" },
    { 59, "F1" },
    { 60, "F2" },
    { 61, "F3" },
    { 62, "F4" },
    { 63, "F5" },
    { 64, "F6" },
    { 65, "F7" },
    { 66, "F8" },
    { 67, "F9" },
    { 68, "F10" },
    { 87, "F11" },
    { 88, "F12" },
    { 57, "Space" },
    { 82, "Pad 0" },
    { 79, "Pad 1" },
    { 80, "Pad 2" },
    { 81, "Pad 3" },
    { 75, "Pad 4" },
    { 76, "Pad 5" },
    { 77, "Pad 6" },
    { 71, "Pad 7" },
    { 72, "Pad 8" },
    { 73, "Pad 9" },
    { 78, "Pad +" },
    { 74, "Pad -" },
    { 181, "Pad /" },
    { 55, "Pad *" },
    { 83, "Pad ." },
    { 199, "Home" },
    { 200, "Up" },
    { 208, "Down" },
    { 203, "Left" },
    { 205, "Right" },
    { 207, "End" },
    { 201, "Pg Up" },
    { 209, "Pg Down" },
} };

std::optional<std::size_t> FindKeyName(std::uint32_t scanCode)
{
    // The first match wins, and the result is an index, which stays valid because the table is
    // constant.
    for (std::size_t i = 0; i < KeyNameTable.size(); ++i) {
        if (KeyNameTable[i].scanCode == scanCode)
            return i;
    }
    return std::nullopt;
}

std::string KeyLabel(std::uint32_t scanCode)
{
    if (const auto index = FindKeyName(scanCode))
        return KeyNameTable[*index].name;
    char label[8];
    // The remainder keeps the number to three digits, so the text is seven characters and its
    // terminator just fits the eight bytes: code 1234 gives "KEY234", code 7 gives "KEY007".
    std::snprintf(label, sizeof label, "KEY%03u", scanCode % 1000);
    return label;
}

} // namespace frontend
