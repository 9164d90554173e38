#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

// The whole file's bytes; empty when it cannot be read.
std::vector<std::uint8_t> ReadFileBytes(const std::string& path);

} // namespace testsupport
