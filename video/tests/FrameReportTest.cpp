/*
 * Round-trips a work report through a raw 20-byte buffer, checking which byte each field takes and
 * that a null buffer is tolerated both ways.
 */
#include "video/api/FrameReport.h"

#include <array>
#include <gtest/gtest.h>

namespace {

using video::FrameReport;
using video::WorkReport;

TEST(FrameReport, WritesEachFieldAtItsOffsetAndLeavesTheGapsAlone)
{
    std::array<std::uint8_t, 20> info;
    // The 0xEE fill makes a stray write visible: bytes 4, 6, 7 and 12 to 19 must still hold it
    // after Write.
    info.fill(0xEE);
    WorkReport report;
    report.frameNumber = -2; // a 32-bit field, little-endian
    report.queueDepth = 5;
    report.type = 3;
    report.bestLevel = 9;
    report.currentLevel = 17;
    report.audioBlocks = 255;
    FrameReport::Write(info.data(), report);
    const std::array<std::uint8_t, 20> expected { 0xFE, 0xFF, 0xFF, 0xFF, 0xEE, 5, 0xEE, 0xEE, 3, 9, 17, 255, 0xEE,
        0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE };
    EXPECT_EQ(info, expected);

    const WorkReport read = FrameReport::Read(info.data());
    EXPECT_EQ(read.frameNumber, -2);
    EXPECT_EQ(read.queueDepth, 5);
    EXPECT_EQ(read.type, 3);
    EXPECT_EQ(read.bestLevel, 9);
    EXPECT_EQ(read.currentLevel, 17);
    EXPECT_EQ(read.audioBlocks, 255);
}

TEST(FrameReport, ANullReportReadsAsZerosAndTakesNothing)
{
    const WorkReport read = FrameReport::Read(nullptr);
    EXPECT_EQ(read.frameNumber, 0);
    EXPECT_EQ(read.type, 0);
    // Nothing is checked afterwards: the call passes by returning without touching memory.
    FrameReport::Write(nullptr, read);
}

} // namespace
