/*
 * Looks for the latest point in a read plan from which decoding can go on with pictures the player
 * still holds, and answers the index of the first entry still to be decoded. That index can equal
 * the plan's size when the target itself is held.
 */
#include "video/seek/HeldPictures.h"

#include "video/seek/SeekPorts.h"

#include <algorithm>

namespace video {

std::optional<std::size_t> ResumeFromHeldPictures(
    SeekPorts& ports, const std::vector<ReadPlanItem>& plan, std::size_t targetAt, std::uint8_t type)
{
    if (type == kPictureI)
        return ports.TakeCachedNewest(plan[targetAt].pictureNumber) ? std::optional(targetAt + 1) : std::nullopt;
    std::size_t from = targetAt + 1; // a P picture may be held itself
    if (type == kPictureB) {
        if (targetAt < 2)
            return std::nullopt;
        // Its references: the anchor before it in the stream, and the one before that.
        const std::size_t forward = targetAt - 1;
        // The older reference is taken first, so the newer one ends up newest. For a target at 5,
        // entry 3 held gives 5 if entry 4 is held too, else 4.
        if (ports.TakeCachedNewest(plan[forward - 1].pictureNumber))
            return ports.TakeCachedNewest(plan[forward].pictureNumber) ? forward + 1 : forward;
        from = forward - 1;
    } else if (type != kPictureP) {
        return std::nullopt;
    }
    // Runs from entry from - 1 down to 0.
    for (std::size_t k = from; k-- > 0;)
        if (ports.TakeCachedNewest(plan[k].pictureNumber))
            return k + 1;
    return std::nullopt;
}

std::optional<std::size_t> PlanPosition(const std::vector<ReadPlanItem>& plan, std::int32_t target)
{
    const auto at = std::find_if(
        plan.begin(), plan.end(), [target](const ReadPlanItem& item) { return item.pictureNumber == target; });
    if (at == plan.end())
        return std::nullopt;
    return static_cast<std::size_t>(at - plan.begin());
}

} // namespace video
