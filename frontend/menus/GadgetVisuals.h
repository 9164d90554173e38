#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace engine {
class Button;
class Object2D;
} // namespace engine

namespace frontend {

// One frame of a visual's animation: the cel it shows ("NONE" for none), where and how long.
struct FrameSpec {
    const char* cel;
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t ticks = 1;
};

// One animation of a visual; its frames are named "0", "1", ... in order.
struct AnimSpec {
    const char* name;
    std::int32_t loopCount;
    std::vector<FrameSpec> frames;
};

// A named 2D object whose cels, named "0", "1", ... in order, read the given bitmaps, all drawn
// transparent (colour key) or all opaque.
engine::Object2D* MakeVisual(const char* name, std::initializer_list<const char*> celFiles, bool transparent,
    std::initializer_list<AnimSpec> anims);

// A button of that name over a visual of the same name.
engine::Button* MakeButton(const char* name, std::initializer_list<const char*> celFiles, bool transparent,
    std::initializer_list<AnimSpec> anims);

} // namespace frontend
