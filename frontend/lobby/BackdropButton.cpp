/*
 * Builds the file list and the animation table of a button side by side, because the frame names
 * "0", "1" and "2" refer to positions in that list.
 */
#include "frontend/lobby/BackdropButton.h"

#include "engine/ui/MenuBuilder.h"
#include "engine/ui/gadget/Button.h"

namespace frontend {

engine::Button* MakeBackdropButton(
    const char* name, std::int32_t x, std::int32_t y, const char* rollover, const char* pressed, const char* dimmed)
{
    std::vector<const char*> files = { rollover, pressed };
    std::vector<engine::AnimSpec> anims = { { engine::Button::kNormalAnim, -1, { { "NONE", x, y } } },
        { engine::Button::kHighlightAnim, -1, { { "0", x, y } } },
        { engine::Button::kPressedAnim, -1, { { "1", x, y } } } };
    if (dimmed) {
        files.push_back(dimmed);
        // The dimmed file is pushed third, hence "2"; without it no disabled animation is defined.
        anims.push_back({ engine::Button::kDisabledAnim, -1, { { "2", x, y } } });
    }
    return engine::MakeButton(name, files, true, anims);
}

} // namespace frontend
