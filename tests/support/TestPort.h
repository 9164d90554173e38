#pragma once

#include <cstdint>
#include <unistd.h>

namespace testsupport {

// A session port of this test process's own, so that parallel test runs keep apart.
inline std::uint16_t TestPort()
{
    return static_cast<std::uint16_t>(30000 + getpid() % 20000);
}

} // namespace testsupport
