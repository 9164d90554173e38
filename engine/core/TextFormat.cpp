/*
 * Expands a format in one pass from left to right, appending values without rescanning them.
 */
#include "engine/core/TextFormat.h"

namespace engine {

std::string FormatText(std::string_view format, std::initializer_list<std::string_view> values)
{
    std::string out;
    auto next = values.begin();
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '%' && i + 1 < format.size()) {
            if (format[i + 1] == 's') {
                // Once the values are used up, a "%s" is dropped and leaves nothing in the output.
                if (next != values.end())
                    out += *next++;
                ++i;
                continue;
            }
            if (format[i + 1] == '%') {
                out += '%';
                ++i;
                continue;
            }
        }
        // Other directives such as "%d" and a lone "%" at the end are copied unchanged.
        out += format[i];
    }
    return out;
}

} // namespace engine
