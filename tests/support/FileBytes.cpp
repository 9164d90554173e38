#include "tests/support/FileBytes.h"

#include <fstream>
#include <iterator>

namespace testsupport {

std::vector<std::uint8_t> ReadFileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

} // namespace testsupport
