#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

// Fills each "%s" of a fixed format with the next value, as printf would, and "%%" with "%".
// The values are copied as they stand: a "%" inside a value (a message-file text, a file name) is
// never read as a directive.
std::string FormatText(std::string_view format, std::initializer_list<std::string_view> values);

} // namespace engine
