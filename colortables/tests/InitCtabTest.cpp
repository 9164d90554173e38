/*
 * Loads each built library from the folder named by ZORBY_DIST, lets its InitCtab export fill a
 * table and compares that with the table ComputeColourTable yields for the same pixel format. A
 * second call on a fresh table then shows that the fill happens once per load.
 */
#include "platform/Environment.h"
#include "platform/dynlib/DynamicLibrary.h"
#include "video/display/ColourFormula.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

using InitCtabFunction = int (*)(std::uint16_t*);

TEST(InitCtab, BuiltLibrariesFillTheComputedTableOncePerLoad)
{
    const std::string dist = platform::Environment::FromProcess().Get("ZORBY_DIST");
    ASSERT_FALSE(dist.empty());
    struct Case {
        const char* name;
        video::PixelFormat16 format;
    };
    const Case cases[] = {
        { "quils555", video::PixelFormat16::Rgb555 },
        { "quils565", video::PixelFormat16::Rgb565 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::DynamicLibrary library;
        // A failed ASSERT leaves the whole test, so the library after it is not tried.
        ASSERT_TRUE(library.OpenInFolder(dist, c.name));
        auto init = reinterpret_cast<InitCtabFunction>(library.Symbol("InitCtab"));
        ASSERT_NE(init, nullptr);

        std::vector<std::uint16_t> computed(video::kColourTableEntries);
        video::ComputeColourTable(c.format, std::span<std::uint16_t, video::kColourTableEntries>(computed));
        std::vector<std::uint16_t> table(video::kColourTableEntries);
        init(table.data());
        EXPECT_EQ(table, computed);

        // While the library stays loaded, a second call writes nothing.
        std::vector<std::uint16_t> again(video::kColourTableEntries);
        // The library's flag does not depend on the pointer, so a different table stays zero too.
        init(again.data());
        EXPECT_EQ(again, std::vector<std::uint16_t>(video::kColourTableEntries));
    }
}

} // namespace
