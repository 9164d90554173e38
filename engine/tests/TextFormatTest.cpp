/*
 * Checks FormatText by table, where a row gives a format, its values and the exact text expected.
 */
#include "engine/core/TextFormat.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(TextFormat, FillsOnlyStringDirectives)
{
    struct Case {
        const char* format;
        std::initializer_list<std::string_view> values;
        const char* expected;
    };
    // A %s with no value left becomes empty text, so the blank after "one" remains; a lone % at
    // the end stays.
    const Case cases[] = {
        { "Can't find registry entry %s", { "PATH" }, "Can't find registry entry PATH" },
        { "%s and %s", { "%s", "%n%x" }, "%s and %n%x" }, // values are never read as directives
        { "100%% %s", { "done" }, "100% done" },
        { "%s %s", { "one" }, "one " },
        { "trailing %", {}, "trailing %" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(FormatText(c.format, c.values), c.expected);
    }
}

} // namespace
} // namespace engine
