#pragma once

#include <string>
#include <unistd.h>

namespace testing_support {

// An IPC namespace of this test process alone, so that shared objects of test processes running
// at the same time never meet.
inline std::string TestIpcNamespace(const std::string& suffix = {})
{
    return "videotest-" + std::to_string(getpid()) + suffix;
}

} // namespace testing_support
