/*
 * Creates a directory under the system's temporary directory, named from the process id and the
 * running test, and deletes it with its contents on destruction; it must be built inside a running
 * test, where current_test_info() is not null.
 */
#pragma once

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace video::testing {

// A folder of its own for each test, removed afterwards.
class TempFolder {
public:
    TempFolder()
        : root_(std::filesystem::temp_directory_path()
            / ("qst_" + std::to_string(::getpid()) + "_"
                + ::testing::UnitTest::GetInstance()->current_test_info()->name()))
    {
        std::filesystem::create_directories(root_);
    }
    ~TempFolder() { std::filesystem::remove_all(root_); }
    // A copy's destructor would remove the folder while the original still uses it.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    std::string Path(const std::string& name) const { return (root_ / name).string(); }

private:
    std::filesystem::path root_;
};

} // namespace video::testing
