/*
 * Hands out one record per frame for callers to fill, and turns the filled ones into the text of
 * the dump, choosing each line's action by which of its discard and handle times is nonzero.
 */
#include "video/player/FrameLog.h"

#include "video/player/TextFormat.h"
#include "video/strategy/StrategyLevelTables.h"

#include <cstring>

namespace video {

FrameLogRecord* FrameLog::Record(std::int32_t frame)
{
    // Negative numbers (unnumbered pictures, clip-list offsets) would index before the table.
    if (frame < 0 || frame >= kRecords)
        return nullptr;
    return &records_[static_cast<std::size_t>(frame)];
}

std::string FrameLog::Format() const
{
    std::string out = kHeader;
    int discarded = 0;
    for (int frame = 0; frame < kRecords; ++frame) {
        const FrameLogRecord& r = records_[static_cast<std::size_t>(frame)];
        if (r.type == 0)
            continue;
        const char* action = "NOPARSE";
        std::int32_t target = 0;
        std::int32_t handle = r.handle;
        // A discard time goes first: with discard 480 the line says DISCARD and shows 480 in the
        // Handle column. With both times 0 it stays NOPARSE with target 0.
        if (r.discard != 0) {
            action = "DISCARD";
            target = r.target;
            handle = r.discard;
            ++discarded;
        } else if (r.handle != 0) {
            action = "DISPLAY";
            target = r.target;
        }
        // Types past the last letter, 5 and up, print as a question mark.
        const char letter = r.type < std::strlen(kTypeLetters) ? kTypeLetters[r.type] : kTypeLetters[0];
        AppendFormatted(out, kLineFormat, action, frame, letter, r.videoStamp, r.audioStamp, target, r.queue, handle,
            int { r.queueSizeParsed }, int { r.queueSizeHandled }, r.audioBlocks, int { r.skip },
            r.strategy ? r.strategy : kUnknownStrategyName, r.safe, r.lastQueued);
    }
    AppendFormatted(out, kDiscardedFormat, discarded);
    return out;
}

} // namespace video
