#pragma once

#include <cstdint>

namespace engine {
class Button;
}

namespace frontend {

// A button of a screen whose backdrop paints it at rest: nothing drawn at rest, its rollover and
// pressed pictures at (x, y) under the pointer and while pressed, and its dimmed picture (when it
// has one) while disabled; every picture keyed transparent.
engine::Button* MakeBackdropButton(const char* name, std::int32_t x, std::int32_t y, const char* rollover,
    const char* pressed, const char* dimmed = nullptr);

} // namespace frontend
