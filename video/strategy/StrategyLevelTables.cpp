/*
 * Supplies the two constant level tables, in which each row names the rows a better or worse step
 * leads to. The start bit gives the length of the skip pattern and the mask the pictures dropped
 * in it: at level 12, 0x200 spans ten positions and 0x35D sets seven of them, hence 7/10B. The
 * fast table is derived from the normal one.
 */
#include "video/strategy/StrategyLevelTables.h"

namespace video {

namespace {

// clang-format off
constexpr StrategyLevelTable kNormal = {{
    // better, worse, B-skip mask, B-skip start bit, cost, name
    { 0,  1, 0x0,     0x1,     2,  "None0" }, // 0
    { 0,  2, 0x0,     0x1,     2,  "None1" }, // 1
    { 1,  3, 0x80000, 0x80000, 3,  "1/20B" }, // 2
    { 2,  4, 0x200,   0x200,   3,  "1/10B" }, // 3
    { 3,  5, 0x80200, 0x80000, 4,  "3/20B" }, // 4
    { 4,  6, 0x10,    0x10,    4,  "1/5 B" }, // 5
    { 5,  7, 0x8,     0x8,     6,  "1/4 B" }, // 6
    { 6,  8, 0x4,     0x4,     8,  "1/3 B" }, // 7
    { 7,  9, 0x12,    0x10,    9,  "2/5 B" }, // 8
    { 8, 10, 0x2,     0x2,     10, "1/2 B" }, // 9
    { 9, 11, 0x15,    0x10,    11, "3/5 B" }, // 10
    { 10, 12, 0x5,    0x4,     12, "2/3 B" }, // 11
    { 11, 13, 0x35D,  0x200,   13, "7/10B" }, // 12
    { 12, 14, 0xD,    0x8,     14, "3/4 B" }, // 13
    { 13, 15, 0x1B,   0x10,    16, "4/5 B" }, // 14
    { 14, 16, 0x77,   0x40,    18, "6/7 B" }, // 15
    { 15, 17, 0x3DF,  0x200,   19, "9/10B" }, // 16
    { 16, 18, 0x1,    0x1,     20, "SkipB" }, // 17
    { 17, 18, 0x1,    0x1,     24, "4th P" }, // 18
    { 18, 18, 0x1,    0x1,     26, "3rd P" }, // 19
    { 18, 18, 0x1,    0x1,     28, "2nd P" }, // 20
    { 18, 18, 0x1,    0x1,     28, "2nd P" }, // 21
    { 18, 18, 0x1,    0x1,     28, "2nd P" }, // 22
}};
// clang-format on

// Fast play shares levels 0 to 17; from 18 on every worse step climbs one level further.
constexpr StrategyLevelTable MakeFast()
{
    // Level 17 already leads to 18, so replacing rows 18 to 22 is enough. A worse step from 18
    // stays at 18 in the normal table but reaches 19 here; 22 leads to itself and ends the climb.
    StrategyLevelTable table = kNormal;
    table[18] = { 17, 19, 0x1, 0x1, 24, "4th P" };
    table[19] = { 18, 20, 0x1, 0x1, 26, "3rd P" };
    table[20] = { 19, 21, 0x1, 0x1, 28, "2nd P" };
    table[21] = { 20, 22, 0x1, 0x1, 30, "SkipP" };
    table[22] = { 21, 22, 0x1, 0x1, 35, "1/2 I" };
    return table;
}

} // namespace

const StrategyLevelTable kNormalStrategyLevels = kNormal;
const StrategyLevelTable kFastStrategyLevels = MakeFast();

} // namespace video
