/*
 * Reads a file with no practical size limit and turns a failed read into an empty vector.
 */
#include "tests/support/FileBytes.h"

#include "platform/fs/WholeFile.h"

#include <limits>

namespace testsupport {

std::vector<std::uint8_t> ReadFileBytes(const std::string& path)
{
    return platform::fs::ReadWholeFile(path, std::numeric_limits<std::int64_t>::max())
        .value_or(std::vector<std::uint8_t> {});
}

} // namespace testsupport
