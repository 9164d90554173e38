/*
 * Runs a table of file sizes through the index size check, with a recording message box in place
 * of a real one, and compares status, title and text on both sides of the warning limit and the
 * refusal limit.
 */
#include "video/seek/IndexSizeLimit.h"

#include "RecordingMessageBox.h"
#include "video/api/Status.h"

#include <gtest/gtest.h>

namespace video {
namespace {

using test::RecordingMessageBox;

TEST(IndexSizeLimit, RefusesTwoGigabytesAndWarnsJustBelow)
{
    struct Case {
        std::uint64_t size;
        std::int32_t status;
        const char* title; // null: no box
        const char* text;
    };
    // The M figure counts whole units of 2^20 bytes: 0x79C00000 is 0x79C = 1948 of them. The last
    // size needs more than 32 bits; cut to its low 32 it would be 705'032'704 and pass without a
    // box.
    const Case cases[] = {
        { 0x79BFFFFF, status::kSuccess, nullptr, nullptr },
        { 0x79C00000, status::kSuccess, "MPEG rather large!",
            "WARNING: File M.MPG is 1948M long.\nThis is almost too large to support indexes, which only\nhandle "
            "files up to 2047M.  Be careful.\n" },
        { 2'147'483'647, status::kSuccess, "MPEG rather large!", nullptr },
        { 2'147'483'648, status::kNoFrameIndex, "MPEG too large!",
            "ERROR: File M.MPG is 2048M long.\nThis is too large to support indexes, which onlyhandle files up to "
            "2047M.\n" },
        { 5'000'000'000, status::kNoFrameIndex, "MPEG too large!", nullptr },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        RecordingMessageBox box;
        EXPECT_EQ(CheckIndexableSize(c.size, "M.MPG", &box), c.status);
        if (!c.title) {
            EXPECT_TRUE(box.titles.empty());
            continue;
        }
        ASSERT_EQ(box.titles.size(), 1u);
        EXPECT_EQ(box.titles[0], c.title);
        if (c.text) {
            EXPECT_EQ(box.texts[0], c.text);
        }
    }
    // A long path is shown whole.
    RecordingMessageBox box;
    const std::string path(600, 'x');
    EXPECT_EQ(CheckIndexableSize(3'000'000'000, path, &box), status::kNoFrameIndex);
    // 3'000'000'000 / 1'048'576 is 2861.02, rounded down to 2861.
    EXPECT_NE(box.texts.at(0).find(path + " is 2861M"), std::string::npos);
}

} // namespace
} // namespace video
