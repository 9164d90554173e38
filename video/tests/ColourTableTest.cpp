/*
 * Checks the table that maps a cr, cb, y triple to a 16-bit pixel, in 555 or 565 layout. Load
 * fills it from a helper library in an absolute folder, or computes it when given no usable
 * folder; the debug texts, sent only when computing, tell the two apart. The format must be known
 * before filling, through SetPixelFormat555 or a probe. Once filled, a table keeps its entries, so
 * each test starts with a new ColourTable.
 */
#include "video/display/ColourTable.h"

#include "platform/Environment.h"
#include "video/api/HelperLibrary.h"
#include "video/display/ColourFormula.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using video::ColourTable;
using video::PixelFormat16;

TEST(ColourFormula, KnownEntries)
{
    struct Case {
        int cr, cb, y;
        std::uint16_t rgb555, rgb565;
    };
    // In the first case red and blue are clamped to 0 and green remains: 17 << 5 = 0x0220 in five
    // bits, 34 << 5 = 0x0440 in six.
    const Case cases[] = {
        { 0, 0, 0, 0x0220, 0x0440 },
        { 128, 128, 235, 0x7FFF, 0xFFFF },
        { 128, 128, 16, 0, 0 },
        { 240, 90, 82, 0x7C00, 0xF800 },
        { 110, 240, 41, 0x001F, 0x001F },
        { 34, 54, 145, 0x03E0, 0x07E0 },
    };
    for (const Case& c : cases) {
        // Packs the triple into one readable number: 240, 90, 82 is traced as 240090082.
        SCOPED_TRACE(c.cr * 1000000 + c.cb * 1000 + c.y);
        EXPECT_EQ(video::ComputeColourEntry(PixelFormat16::Rgb555, c.cr, c.cb, c.y), c.rgb555);
        EXPECT_EQ(video::ComputeColourEntry(PixelFormat16::Rgb565, c.cr, c.cb, c.y), c.rgb565);
    }
    // Both chroma values lose their two low bits, 128 / 4 = 32, while y keeps all eight.
    EXPECT_EQ(video::ColourTableIndex(128, 128, 235), (32u * 64 + 32) * 256 + 235);
}

std::string Dist()
{
    return platform::Environment::FromProcess().Get("ZORBY_DIST");
}

std::vector<std::uint16_t> Copy(const ColourTable& t)
{
    return { t.Entries(), t.Entries() + video::kColourTableEntries };
}

TEST(ColourTable, LibraryAndComputedTablesAgree)
{
    ASSERT_FALSE(Dist().empty());
    for (bool rgb555 : { true, false }) {
        SCOPED_TRACE(rgb555);
        ColourTable fromLibrary;
        std::vector<std::string> texts;
        auto debug = [&](const char* text) { texts.emplace_back(text); };
        fromLibrary.Load(
            Dist(), [&] { return rgb555; }, debug);
        EXPECT_TRUE(texts.empty()); // only computing says so

        ColourTable computed;
        // With no probe passed to Load, the format has to be set beforehand.
        computed.SetPixelFormat555(rgb555);
        computed.Load("", nullptr, debug);
        ASSERT_EQ(texts.size(), 2u);
        EXPECT_EQ(
            texts[0], rgb555 ? "Start 555 color table initialization\n" : "Start 565 color table initialization\n");
        EXPECT_EQ(texts[1], rgb555 ? "End 555 color table initialization\n" : "End 565 color table initialization\n");
        EXPECT_EQ(Copy(fromLibrary), Copy(computed));
        EXPECT_EQ(fromLibrary.Entries()[0], rgb555 ? 0x0220 : 0x0440);
    }
}

TEST(ColourTable, LibraryWithoutExportLeavesTheTableBlackForGood)
{
    const std::string folder = Dist() + "/../tests/fixtures/noexport";
    ColourTable table;
    table.SetPixelFormat555(false);
    table.Load(folder, nullptr, nullptr);
    EXPECT_TRUE(table.Filled());
    // A new vector is all zeros, so this demands that no entry was written although the table
    // counts as filled.
    EXPECT_EQ(Copy(table), std::vector<std::uint16_t>(video::kColourTableEntries));
    table.Load(Dist(), nullptr, nullptr); // filled once per process: not again
    EXPECT_EQ(table.Entries()[0], 0);
}

TEST(ColourTable, LibrariesAreLoadedOnlyByAbsolutePath)
{
    // A relative folder would depend on the current directory: it is never searched, and the
    // table is computed instead.
    ColourTable table;
    table.SetPixelFormat555(false);
    std::vector<std::string> texts;
    table.Load("dist", nullptr, [&](const char* text) { texts.emplace_back(text); });
    // The start and end texts show that the table was computed.
    EXPECT_EQ(texts.size(), 2u);
    EXPECT_EQ(table.Entries()[0], 0x0440);
}

TEST(ColourTable, OwnFolderIsTheFolderOfTheLoadedModule)
{
    // Linked into this test program, the library's folder is the program's own folder.
    const std::string folder = video::OwnFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.front(), '/');
    EXPECT_EQ(folder.substr(folder.rfind('/') + 1), "tests");
}

TEST(ColourTable, FormatIsProbedOnceWhenUnknownAndSetFormatDoesNotRefill)
{
    ColourTable table;
    int probes = 0;
    auto probe = [&] {
        ++probes;
        return true;
    };
    EXPECT_TRUE(table.IsRgb555(probe));
    EXPECT_TRUE(table.IsRgb555(probe));
    EXPECT_EQ(probes, 1);
    table.Load("", probe, nullptr);
    const std::uint16_t white555 = table.Entries()[video::ColourTableIndex(128, 128, 235)];
    // A refill in the new format would turn white from 0x7FFF into 0xFFFF, so the unchanged entry
    // shows that the second Load did nothing.
    table.SetPixelFormat555(false);
    table.Load("", probe, nullptr);
    EXPECT_EQ(table.Entries()[video::ColourTableIndex(128, 128, 235)], white555);
    EXPECT_EQ(white555, 0x7FFF);
}

} // namespace
