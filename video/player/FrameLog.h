#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace video {

// One frame's timing record: every time is in milliseconds after the clock base.
struct FrameLogRecord {
    std::int32_t queue = 0; // decoded or skipped
    std::int32_t discard = 0; // dropped; 0 when shown
    std::int32_t target = 0; // the display time computed
    std::int32_t handle = 0; // shown; 0 when dropped
    std::int32_t safe = 0; // the next strategy check
    std::int32_t lastQueued = 0; // the last display time computed
    std::int16_t queueSizeParsed = 0;
    std::int16_t queueSizeHandled = 0;
    std::int16_t skip = 0; // the decoder's skipped-picture count
    std::int32_t videoStamp = 0;
    std::int32_t audioStamp = 0;
    const char* strategy = nullptr; // name of the level in force
    std::int32_t audioBlocks = 0;
    std::uint8_t type = 0; // 0: nothing logged
};

// The timing log of the first 1,400 frames of a movie, for the dump. Later frames and frames
// without a valid number are not logged.
class FrameLog {
public:
    static constexpr int kRecords = 1400;
    static constexpr const char* kHeader = "Action\tFrame\tType\t   VPTS\t   APTS\t Target\t  Queue\t Handle\t "
                                           "QSizeC\t QsizeH\t Audio#\t Skip\t Strat \t   Safe\t  LastQ\n";
    static constexpr const char* kLineFormat
        = "%s\t%5d\t   %c\t%7d\t%7d\t%7d\t%7d\t%7d\t%7d\t%7d\t%7d\t%5d\t %6.6s\t%7d\t%7d\n";
    static constexpr const char* kDiscardedFormat = "%d Frames Discarded\n";
    static constexpr const char* kTypeLetters = "?IPBD";

    // The record of a frame; null outside 0..1399.
    FrameLogRecord* Record(std::int32_t frame);
    // The record that receives values that belong to no frame yet.
    FrameLogRecord& Spare() { return spare_; }

    // The log as the dump writes it: a header, one line per logged frame, and the discard count.
    std::string Format() const;

private:
    std::array<FrameLogRecord, kRecords> records_ {};
    FrameLogRecord spare_;
};

} // namespace video
