/*
 * Maps window messages to application calls: destroy and close lead to shutdown, activation to
 * Resume or Pause. It also works while TheApplication is null, acting on the window directly.
 */
#include "engine/app/MainWindowProc.h"

#include "engine/app/Application.h"
#include "engine/app/ApplicationState.h"
#include "engine/core/Engine.h"

namespace engine {

std::int64_t MainWindowProc(const platform::WindowMessage& message)
{
    platform::AppWindow& window = *Engine::Platform().window;
    switch (message.message) {
    case platform::wm::kDestroy:
        // The teardown clears TheApplication first, so a destroy message handled during it posts
        // quit instead of starting another shutdown.
        if (TheApplication)
            ShutDownApplication(0);
        else
            window.PostQuitMessage(0);
        return 0;
    case platform::wm::kClose:
        if (TheApplication) {
            if (TheApplication->ConfirmClose())
                ShutDownApplication(0);
        } else {
            window.Destroy();
        }
        return 0;
    case platform::wm::kActivateApp:
        if (TheApplication) {
            if ((message.wParam & 0xFFFF) != 0)
                TheApplication->Resume();
            else
                TheApplication->Pause();
        }
        return 0;
    default:
        return 0;
    }
}

} // namespace engine
