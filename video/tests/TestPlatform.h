#pragma once

#include "platform/Platform.h"

#include <filesystem>
#include <string>
#include <unistd.h>

namespace testing_support {

// A platform for library tests: a private registry file and shared-object names of its own,
// debugger output collected in a string.
class TestPlatform {
public:
    explicit TestPlatform(const std::string& name)
        : folder_(std::filesystem::temp_directory_path() / ("qsttest-" + std::to_string(getpid()) + "-" + name))
        , platform_(MakeEnvironment(folder_, name))
    {
        platform_.debugOutput.SetSink([this](std::string_view text) { debugText += text; });
    }
    ~TestPlatform() { std::filesystem::remove_all(folder_); }
    TestPlatform(const TestPlatform&) = delete;
    TestPlatform& operator=(const TestPlatform&) = delete;

    platform::Platform& Get() { return platform_; }
    const std::filesystem::path& Folder() const { return folder_; }
    std::string debugText;

private:
    static platform::Environment MakeEnvironment(const std::filesystem::path& folder, const std::string& name)
    {
        std::filesystem::create_directories(folder);
        return platform::Environment({ { "PLATFORM_REGISTRY", (folder / "registry.txt").string() },
            { "PLATFORM_IPC_NAMESPACE", "qsttest-" + std::to_string(getpid()) + "-" + name } });
    }

    std::filesystem::path folder_;
    platform::Platform platform_;
};

} // namespace testing_support
