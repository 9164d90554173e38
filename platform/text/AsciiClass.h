#pragma once

namespace platform {

// Character classes of the data files' text, whatever the locale.
constexpr bool IsAsciiDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Space, tab, line feed, vertical tab, form feed and carriage return.
constexpr bool IsAsciiBlank(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

} // namespace platform
