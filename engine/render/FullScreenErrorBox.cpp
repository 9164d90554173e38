/*
 * Brackets the default error box with turning the cursor on and off. Without a display the cursor
 * calls are skipped and the box is still shown.
 */
#include "engine/render/FullScreenErrorBox.h"

#include "engine/core/Engine.h"
#include "engine/core/ErrorBox.h"

namespace engine {
namespace {

void ShowCursor(bool visible)
{
    if (Engine::HasDisplay())
        Engine::Platform().display->ShowCursor(visible);
}

} // namespace

int FullScreenErrorBox(std::uint32_t type, std::uint32_t flags, const std::string& text)
{
    ShowCursor(true);
    const int answer = ErrorBox::ShowDefault(type, flags, text);
    ShowCursor(false);
    return answer;
}

} // namespace engine
