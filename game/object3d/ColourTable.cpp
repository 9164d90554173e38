/*
 * Holds the changeable colour table, which starts as a copy of kColourRgb, and reads it with a
 * bounds check that never fails.
 */
#include "game/object3d/ColourTable.h"

#include "engine/core/GlobalState.h"

namespace game {

std::array<Rgb, kColourCount> ColourTable = kColourRgb;

namespace {
[[maybe_unused]] const bool kColourTableRegistered = engine::globals::RegisterValue("ColourTable", ColourTable);
} // namespace

const Rgb& TableColour(std::uint32_t index)
{
    return ColourTable[index < kColourCount ? index : kNeutralColour];
}

} // namespace game
