#pragma once

#include "platform/registry/RegistryStore.h"
#include "tests/support/TempFolder.h"
#include "video/player/DebuggerText.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <mutex>
#include <string>
#include <unistd.h>
#include <vector>

namespace video::test {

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
        : store_(dir_.File("registry.txt"))
    {
    }
    platform::RegistryStore& Store() { return store_; }
    bool Exists() const { return std::filesystem::exists(store_.Path()); }

private:
    testsupport::TempFolder dir_;
    platform::RegistryStore store_;
};

} // namespace video::test
