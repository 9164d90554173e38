#include "video/seek/StepBack.h"

#include "video/api/Status.h"
#include "video/player/PlayerPorts.h"
#include "video/seek/ExactSeek.h"
#include "video/seek/HeldPictures.h"
#include "video/seek/SeekPorts.h"

namespace video {
namespace {

constexpr std::uint8_t kSkippedType = 3;

} // namespace

std::uint32_t StepBack::Run(std::int32_t& next, WorkReport* report)
{
    SeekPorts& ports = session_.ports;
    const FrameIndex* index = session_.index.get();
    if (!index || (ports.Options() & SeekPorts::kNoExactSeek) || !(index->Flags() & FrameIndex::kReadOnly))
        return static_cast<std::uint32_t>(status::kNoFrameIndex);
    if (next <= 0)
        return static_cast<std::uint32_t>(status::kEndOfStream);
    const std::int32_t before = next;
    const std::int32_t target = next - 1;
    PictureCursor cursor;
    std::vector<ReadPlanItem> plan;
    std::int32_t planned = index->GetPicture(target, cursor);
    if (planned == status::kSuccess)
        planned = index->PlanRead(plan, false, cursor);
    // A plan that does not contain its own target counts as a damaged index.
    const std::optional<std::size_t> targetAt = PlanPosition(plan, target);
    if (planned != status::kSuccess || !targetAt)
        return static_cast<std::uint32_t>(planned != status::kSuccess ? planned : status::kFrameIndexDamaged);
    // Index offsets count from the start offset, read positions from the source's beginning: with
    // a start offset of 12, entry 1000 is read at 1012.
    for (ReadPlanItem& item : plan) {
        item.offset += ports.StartOffset();
        item.gopHeaderOffset += ports.StartOffset();
    }
    // Moved before the drop check, so a skipped picture also takes it back, from 10 to 9 for
    // example; a failed decode below restores it.
    next = target;

    const std::uint8_t type = cursor.flags & kPictureTypeMask;
    const std::uint32_t options = ports.Options();
    if (type != kPictureI && type != kPictureP && type != kPictureB)
        return static_cast<std::uint32_t>(status::kInvalidState);
    // Dropping P pictures drops B pictures as well, since those may be predicted from them.
    if ((type == kPictureP && (options & SeekPorts::kDropP))
        || (type == kPictureB && (options & (SeekPorts::kDropB | SeekPorts::kDropP)))) {
        if (report) {
            report->frameNumber = target;
            report->type = kSkippedType;
        }
        return static_cast<std::uint32_t>(status::kPictureSkipped);
    }
    const bool held = type == kPictureB ? ports.TakeCachedTarget(target) : ports.TakeCachedPrevious(target);
    if (held)
        return static_cast<std::uint32_t>(status::kPictureDecoded);

    // From the latest held pictures the target leans on, else from the group's I picture.
    std::size_t first = *targetAt;
    if (type != kPictureI)
        first = ResumeFromHeldPictures(ports, plan, *targetAt, type).value_or(0);
    ports.ResetInput();
    std::uint32_t stepped = static_cast<std::uint32_t>(status::kPictureDecoded);
    // Each planned picture gets its own reposition and index numbering, as the plan need not be
    // contiguous in the file. Only the target fills the caller's report.
    for (std::size_t n = first; n <= *targetAt; ++n) {
        ports.NumberNextFromIndex();
        exact_.Reposition(plan[n]);
        stepped = ports.Step(n == *targetAt ? report : nullptr);
        if (static_cast<std::int32_t>(stepped) < 0)
            break;
    }
    // A last step that ends without an error but also without a decoded picture counts as a
    // failure too.
    if (stepped != static_cast<std::uint32_t>(status::kPictureDecoded)) {
        next = before;
        return stepped;
    }
    if (type != kPictureB)
        ports.TakeCachedPrevious(target);
    return stepped;
}

} // namespace video
