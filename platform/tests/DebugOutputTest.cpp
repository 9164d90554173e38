/*
 * Checks that debug text reaches the sink only when PLATFORM_DEBUG_OUTPUT is "1"; unset, empty and
 * "0" keep it silent.
 */
#include "platform/process/DebugOutput.h"

#include <gtest/gtest.h>
#include <map>
#include <string>

namespace {

TEST(DebugOutput, AProgramWritesOnlyWhenAskedTo)
{
    struct Case {
        const char* value; // null: not set
        bool writes;
    };
    const Case cases[] = { { nullptr, false }, { "0", false }, { "", false }, { "1", true } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value ? c.value : "not set");
        std::map<std::string, std::string> values;
        // A null value leaves the map empty, which sets the unset variable apart from the empty
        // one.
        if (c.value)
            values["PLATFORM_DEBUG_OUTPUT"] = c.value;
        platform::DebugOutput output = platform::DebugOutput::FromEnvironment(platform::Environment(values));
        std::string written;
        output.SetSink([&](std::string_view text) { written += text; });
        output.Write("Improving strategy...\n");
        EXPECT_EQ(!written.empty(), c.writes);
    }
}

} // namespace
