/*
 * Brings the stream to a given picture by way of the frame index. Run has Extend decode forward
 * and record when the index is too short, then gets a read plan and tries ReuseBuffers before a
 * Replay from the first entry. Extend in turn calls Run to get back to the last indexed picture.
 * The session's unique_ptr owns the index and DropIndex can empty it in the middle of a Run, so a
 * pointer to the index must be fetched again after Extend.
 */
#include "video/seek/ExactSeek.h"

#include "video/api/Status.h"
#include "video/index/IndexProgress.h"
#include "video/index/IndexProgressText.h"
#include "video/seek/HeldPictures.h"
#include "video/seek/IndexHooks.h"
#include "video/seek/IndexSizeLimit.h"
#include "video/seek/SeekPorts.h"

#include <algorithm>

namespace video {
namespace {

// Extend steps over the last indexed picture only when it is neither of these two types.
bool IsAnchorType(std::uint8_t flags)
{
    const std::uint8_t type = flags & kPictureTypeMask;
    return type == kPictureI || type == kPictureP;
}

bool EndsBuild(std::uint32_t status)
{
    // The end of the stream is matched on the low 16 bits alone, the other status on its whole
    // value.
    return (status & 0xFFFF) == status::kEndOfStreamCode || status == static_cast<std::uint32_t>(status::kPackInVideo);
}

} // namespace

std::int32_t IndexedPictures(const FrameIndex& index)
{
    const auto& sequences = index.Data().sequences;
    return sequences.empty() ? 0 : static_cast<std::int32_t>(sequences.front().pictures.size());
}

bool IndexComplete(const FrameIndex& index)
{
    const std::uint32_t both = FrameIndex::kPresent | FrameIndex::kReadOnly;
    return (index.Flags() & both) == both;
}

std::int32_t ExactSeek::Run(std::int32_t target)
{
    FrameIndex* index = session_.index.get();
    if (!index)
        return status::kNoFrameIndex;
    if (!aggregateLoaded_ && index->AggregateSubFile() >= 0) {
        aggregateLoaded_ = true;
        // A sub-file that is missing or not a sound index is refused: the stream has no index.
        if (index->LoadFromAggregate(index->AggregateSubFile()) != status::kSuccess
            || !(index->Flags() & FrameIndex::kPresent)) {
            DropIndex();
            return status::kNoFrameIndex;
        }
    }
    SeekPorts& ports = session_.ports;
    std::int32_t last = IndexedPictures(*index) - 1;
    // The test for last >= 0 matters on an empty index: a target of -1 would otherwise count as
    // reached, since last is -1 too.
    if ((last >= target && last >= 0) || IndexComplete(*index)) {
        if (target == last)
            ports.InvalidateAfter(last);
    } else {
        const std::int32_t extended = Extend(target, last);
        if (extended != status::kSuccess)
            return extended;
        // Extend also answers success after dropping the index, and the old pointer would then
        // dangle.
        index = session_.index.get();
        if (!index)
            return status::kSuccess; // the build failed and the index is gone
        last = IndexedPictures(*index) - 1;
    }
    // Extend sets this option on a cancel. A complete index is still used for exact seeking.
    if ((ports.Options() & SeekPorts::kNoExactSeek) && !IndexComplete(*index))
        return status::kSuccess;

    std::int32_t answer = status::kSuccess;
    // With 100 pictures in a complete index, a target of 150 becomes 99 and the answer tells the
    // caller so.
    if (IndexComplete(*index) && last < target) {
        target = last;
        answer = status::kSeekPastEnd;
    }
    PictureCursor cursor;
    std::vector<ReadPlanItem> plan;
    if (const std::int32_t found = index->GetPicture(target, cursor); found != status::kSuccess)
        return found;
    if (const std::int32_t planned = index->PlanRead(plan, false, cursor); planned != status::kSuccess)
        return planned;
    // Plan offsets count from the start of the stream, while reads need positions in the source.
    for (ReadPlanItem& item : plan) {
        item.offset += ports.StartOffset();
        item.gopHeaderOffset += ports.StartOffset();
    }
    lastTarget_ = target;
    if (reuseAllowed_ && ReuseBuffers(target, plan))
        return answer;
    ports.ResetInput();
    Replay(plan, 0);
    return answer;
}

std::int32_t ExactSeek::Extend(std::int32_t target, std::int32_t last)
{
    SeekPorts& ports = session_.ports;
    FrameIndex& index = *session_.index;
    if (const std::int32_t size = CheckIndexableSize(ports.SourceSize(), session_.moviePath, session_.messageBox);
        size != status::kSuccess)
        return size;
    ports.InvalidateAfter(last);
    if (last < 0) {
        ports.RestartAtStart();
        session_.hooks.SetCurrentPicture(0);
        ports.SetOptions(SeekPorts::kSilent, SeekPorts::kSilent);
    } else {
        const std::int32_t lastInStream = index.LastInStream();
        // The picture is already indexed, so this nested Run has no need to extend. Its status is
        // not used.
        static_cast<void>(Run(lastInStream));
        ports.SetOptions(SeekPorts::kSilent, SeekPorts::kSilent);
        // Positioned at the last indexed picture in stream order: decode it, so that recording
        // starts behind it. When the plan ends at the closing start code instead, nothing is
        // stepped over: that start code opens the pictures still to be recorded.
        PictureCursor cursor;
        if (index.GetPicture(lastInStream, cursor) == status::kSuccess && !IsAnchorType(cursor.flags))
            ports.Step(nullptr);
    }

    std::unique_ptr<IndexProgress> progress;
    if (session_.dialog && !(ports.Options() & SeekPorts::kNoIndexDialog))
        progress = std::make_unique<IndexProgress>(*session_.dialog, session_.moviePath, target);
    index.SetBuilding(true);
    for (;;) {
        const std::uint32_t stepped = ports.Step(nullptr);
        // DropIndex destroys the object that index refers to, so nothing may touch it afterwards.
        // Run learns of the failure from the empty pointer, not from the status.
        if (static_cast<std::int32_t>(stepped) < 0) {
            progress.reset();
            DropIndex();
            return status::kSuccess;
        }
        if (EndsBuild(stepped))
            break;
        last = IndexedPictures(index) - 1;
        if (progress)
            progress->Update(last);
        const bool cancelled = progress && progress->Cancelled();
        // The min keeps the unsigned difference from wrapping when the position is past the size.
        // With the default limit, a size of 2,000,000 and a position of 1,600,000 leave 400,000
        // bytes, so the build runs on to the end.
        const bool nearEnd
            = ports.SourceSize() - std::min(ports.SourceSize(), ports.SourcePosition()) < session_.runToEndBytes;
        const bool atBoundary = (index.Flags() & FrameIndex::kAtBoundary) != 0;
        // Without a cancel, the build stops only once the target is indexed, the end is not near
        // and the index is at a boundary. A cancel stops it at once, wherever it stands.
        if (cancelled || !(last < target || nearEnd || !atBoundary))
            break;
    }
    // Read before the reset, which destroys the object that knows the answer.
    const bool cancelled = progress && progress->Cancelled();
    progress.reset();
    index.SetBuilding(false);
    if (cancelled)
        ports.SetOptions(SeekPorts::kNoExactSeek, SeekPorts::kNoExactSeek);
    return status::kSuccess;
}

void ExactSeek::DropIndex()
{
    session_.index->SetBuilding(false);
    session_.index->ClearChanged();
    // The hooks let go of the index before it is destroyed, so that later parser events do not
    // reach freed memory.
    session_.hooks.Bind(nullptr);
    session_.index.reset();
}

void ExactSeek::Reposition(const ReadPlanItem& entry)
{
    SeekPorts& ports = session_.ports;
    const FrameIndex* index = session_.index.get();
    std::uint32_t length = entry.length;
    // A system stream's run is the picture's payload in its packet, when the index kept it.
    if (ports.HasSystemLayer() && index && entry.pictureNumber >= 0
        && static_cast<std::size_t>(entry.pictureNumber) < index->Data().values.size())
        length = index->Data().values[static_cast<std::size_t>(entry.pictureNumber)];
    ports.ReadAt(entry.offset, length);
    session_.hooks.SetCurrentPicture(entry.pictureNumber);
    ports.ResetAfterSeek();
}

void ExactSeek::Replay(const std::vector<ReadPlanItem>& plan, std::size_t first)
{
    if (plan.empty())
        return;
    SeekPorts& ports = session_.ports;
    // The last entry is left for the caller's next step. With five entries and first at 2, entries
    // 2 and 3 are decoded and 4 is only positioned at. A first equal to the plan's size decodes
    // nothing.
    for (std::size_t n = first; n + 1 < plan.size(); ++n) {
        ports.NumberNextFromIndex();
        Reposition(plan[n]);
        // A failed step ends the decoding, but the stream is still positioned at the last entry
        // below.
        if (static_cast<std::int32_t>(ports.Step(nullptr)) < 0)
            break;
    }
    // A sequence end code numbers nothing of its own: the picture it makes the decoder show is the
    // newest reference, the last anchor of the plan. (A group start code closing the index is
    // followed by the picture that takes the entry's number.)
    ReadPlanItem last = plan.back();
    const FrameIndex* index = session_.index.get();
    const bool sequenceEnded = index && (IndexComplete(*index) || (index->Flags() & FrameIndex::kExpectSequence) != 0);
    if (sequenceEnded && last.pictureNumber >= IndexedPictures(*index)) {
        // Searches backwards from the entry before the last. In an index of 300 pictures, a
        // closing entry numbered 300 takes 297 when that is the nearest numbered entry before it.
        for (std::size_t n = plan.size() - 1; n-- > 0;)
            if (plan[n].pictureNumber >= 0) {
                last.pictureNumber = plan[n].pictureNumber;
                break;
            }
    }
    ports.NumberNextFromIndex();
    Reposition(last);
}

bool ExactSeek::ReuseBuffers(std::int32_t target, const std::vector<ReadPlanItem>& plan)
{
    const FrameIndex* index = session_.index.get();
    PictureCursor cursor;
    if (!index || index->GetPicture(target, cursor) != status::kSuccess)
        return false;
    const std::optional<std::size_t> targetAt = PlanPosition(plan, target);
    if (!targetAt)
        return false;
    const std::optional<std::size_t> resumeAt
        = ResumeFromHeldPictures(session_.ports, plan, *targetAt, cursor.flags & kPictureTypeMask);
    if (!resumeAt)
        return false;
    // The input is reset only once a resume point is known; on false, Run does its own reset and
    // replays the whole plan.
    session_.ports.ResetInput();
    Replay(plan, *resumeAt);
    return true;
}

} // namespace video
