#pragma once

#include "platform/Platform.h"
#include "tests/support/TempFolder.h"

#include <filesystem>
#include <string>
#include <unistd.h>

namespace testing_support {

// A platform for library tests: a private registry file and shared-object names of its own,
// debugger output collected in a string.
class TestPlatform {
public:
    explicit TestPlatform(const std::string& name)
        : platform_(MakeEnvironment(folder_.Path(), name))
    {
        platform_.debugOutput.SetSink([this](std::string_view text) { debugText += text; });
    }
    TestPlatform(const TestPlatform&) = delete;
    TestPlatform& operator=(const TestPlatform&) = delete;

    platform::Platform& Get() { return platform_; }
    const std::filesystem::path& Folder() const { return folder_.Path(); }
    std::string debugText;

private:
    static platform::Environment MakeEnvironment(const std::filesystem::path& folder, const std::string& name)
    {
        return platform::Environment({ { "PLATFORM_REGISTRY", (folder / "registry.txt").string() },
            { "PLATFORM_IPC_NAMESPACE", "qsttest-" + std::to_string(getpid()) + "-" + name },
            { "PLATFORM_DEBUG_OUTPUT", "1" } });
    }

    testsupport::TempFolder folder_;
    platform::Platform platform_;
};

} // namespace testing_support
