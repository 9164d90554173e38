#pragma once

#include <array>
#include <string_view>

namespace game {

// Copies at most N - 1 characters into a fixed text field and ends the text there.
template <std::size_t N> void CopyField(std::array<char, N>& field, std::string_view text)
{
    field.fill('\0');
    text.substr(0, text.find('\0')).substr(0, N - 1).copy(field.data(), N - 1);
}

} // namespace game
