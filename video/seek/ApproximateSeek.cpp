#include "video/seek/ApproximateSeek.h"

#include "video/api/Status.h"
#include "video/index/FrameIndexData.h"
#include "video/player/PlayerPorts.h"
#include "video/seek/ExactSeek.h"
#include "video/seek/IndexHooks.h"
#include "video/seek/SeekPorts.h"

#include <algorithm>

namespace video {
namespace {

// How far to move back, in frames, when the jump ran into the end of the stream.
constexpr double kBackOffFrames = 10.0;

} // namespace

std::int32_t ApproximateSeek::Run(std::int32_t target)
{
    exact_.ForgetCachedPictures();
    const std::int32_t count = ports_.FrameCount();
    const double size = static_cast<double>(ports_.SourceSize());
    // Without a frame count there is no proportion to jump by: the seek starts from the beginning.
    target = std::max(0, std::min(target, count));
    double at = count > 0 ? std::min(size, static_cast<double>(target) / count * size) : 0.0;
    const double backOff = count > 0 ? kBackOffFrames / count * size : size;

    const auto jump = [&] {
        ports_.ResetInput();
        ports_.ReadAt(ports_.StartOffset() + static_cast<std::uint64_t>(at), 1);
        hooks_.SetCurrentPicture(target);
        ports_.ResetAfterSeek();
    };
    jump();
    bool anchorSeen = false;
    for (;;) {
        ports_.NumberNextFromIndex();
        WorkReport report;
        const std::uint32_t stepped = ports_.Step(&report);
        if ((stepped & 0xFFFF) == status::kEndOfStreamCode) {
            // Every backing off moves towards the start, so this ends at the latest there.
            if (at <= 0.0)
                return status::kSuccess;
            at = std::max(0.0, at - backOff);
            jump();
            continue;
        }
        if (static_cast<std::int32_t>(stepped) < 0)
            return static_cast<std::int32_t>(stepped);
        // The first I picture after the jump may lean on pictures before it; one after another
        // anchor starts a group that decodes whole.
        if (report.type == kPictureI && anchorSeen)
            return status::kSuccess;
        if (report.type == kPictureI || report.type == kPictureP)
            anchorSeen = true;
    }
}

} // namespace video
