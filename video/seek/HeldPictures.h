#pragma once

#include "video/index/FrameIndex.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace video {

class SeekPorts;

// Where decoding can resume to rebuild the plan's target from pictures the player still holds:
// the plan entry after the latest held anchor the target can lean on (a B target needs both its
// references). The held pictures found become the references. Nothing when none is of use.
std::optional<std::size_t> ResumeFromHeldPictures(
    SeekPorts& ports, const std::vector<ReadPlanItem>& plan, std::size_t targetAt, std::uint8_t type);

// The place of the target picture in a plan, or nothing.
std::optional<std::size_t> PlanPosition(const std::vector<ReadPlanItem>& plan, std::int32_t target);

} // namespace video
