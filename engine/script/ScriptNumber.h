#pragma once

#include <cstdint>
#include <string_view>

namespace engine {

class File;

// Numbers of the script language, from one token: an optional sign, decimal digits and, for a
// real, a point and more digits. A real is kept in thousandths, rounded to the nearest (halves away
// from zero). A token that is no such number reports "Expected a number", one outside 32 bits
// "Number is too large", through the file's syntax error; the result is then not written.
bool ReadScriptInteger(File& file, std::string_view token, std::int32_t& result);
bool ReadScriptNumber(File& file, std::string_view token, std::int32_t& result);

} // namespace engine
