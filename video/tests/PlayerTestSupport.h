#pragma once

#include "platform/registry/RegistryStore.h"
#include "video/player/DebuggerText.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <mutex>
#include <string>
#include <unistd.h>
#include <vector>

namespace video::testing {

// Collects the debugger texts, from any thread.
class RecordingDebugger final : public DebuggerText {
public:
    void Write(const char* text) override
    {
        std::lock_guard lock(mutex_);
        texts_.emplace_back(text);
    }
    std::vector<std::string> Texts()
    {
        std::lock_guard lock(mutex_);
        return texts_;
    }

private:
    std::mutex mutex_;
    std::vector<std::string> texts_;
};

// A registry store in a private temporary file, removed after the test.
class TempRegistry {
public:
    TempRegistry()
        : dir_(std::filesystem::temp_directory_path()
            / ("player_reg_" + std::to_string(::getpid()) + "_"
                + ::testing::UnitTest::GetInstance()->current_test_info()->name()))
        , store_((dir_ / "registry.txt").string())
    {
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    ~TempRegistry() { std::filesystem::remove_all(dir_); }
    platform::RegistryStore& Store() { return store_; }
    bool Exists() const { return std::filesystem::exists(store_.Path()); }

private:
    std::filesystem::path dir_;
    platform::RegistryStore store_;
};

} // namespace video::testing
