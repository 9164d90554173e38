/*
 * Looks up a wall kind by its number in a fixed table and returns a copy of its row, or nothing.
 */
#include "game/files/WallKinds.h"

#include <algorithm>
#include <iterator>

namespace game {
namespace {

constexpr const char* kPortalInAnimation = "PortlIn.uva";
constexpr const char* kPortalOutAnimation = "PortlOut.uva";

// Portal numbers are made of bits: 71 is 64 + 4 + 2 + 1, so it has kPortalOutBit and kTurnedBit.
// Each turned row repeats the row above with 128 added to both headings, 0 and 64 becoming 128 and
// 192.
constexpr WallKindInfo kWallKinds[] = {
    { kPlainWall, 1, 2, 0, 0, nullptr, 0, 192 },
    { kFixedWall, 3, 4, 0, 0, nullptr, 0, 192 },
    { kFalseWall, 9, 10, 9, 10, nullptr, 0, 192 },
    { 70, 7, 8, 5, 8, kPortalOutAnimation, 0, 64 },
    { 71, 7, 8, 5, 8, kPortalOutAnimation, 128, 192 },
    { 74, 13, 14, 11, 14, nullptr, 0, 64 },
    { 75, 13, 14, 11, 14, nullptr, 128, 192 },
    { 132, 5, 6, 5, 8, kPortalInAnimation, 0, 64 },
    { 133, 5, 6, 5, 8, kPortalInAnimation, 128, 192 },
    { 136, 11, 12, 11, 14, nullptr, 0, 64 },
    { 137, 11, 12, 11, 14, nullptr, 128, 192 },
};

} // namespace

std::optional<WallKindInfo> FindWallKind(std::uint16_t kind)
{
    const auto* found = std::ranges::find(kWallKinds, kind, &WallKindInfo::kind);
    if (found == std::end(kWallKinds))
        return std::nullopt;
    return *found;
}

} // namespace game
