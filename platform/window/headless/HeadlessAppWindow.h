#pragma once

#include "platform/clock/Clock.h"
#include "platform/input/headless/InputScript.h"
#include "platform/window/AppWindow.h"

#include <cstdio>

namespace platform::headless {

// A window that is never shown: its events come from the input script at their times on the
// program's clock, counted from the window's construction, and what happens to the window is printed to `log`
// ("[window] ...").
class HeadlessAppWindow final : public AppWindow {
public:
    HeadlessAppWindow(Clock& clock, InputScript script, std::FILE* log = stderr)
        : clock_(clock)
        , script_(std::move(script))
        , log_(log)
        , start_(clock.Milliseconds())
    {
    }

    std::uint32_t RegisterClass(const std::string& className) override;
    bool Create(const std::string& caption, int width, int height) override;
    void Destroy() override;
    void Raise() override;

protected:
    void Pump(std::deque<WindowMessage>& incoming) override;

private:
    void Log(const std::string& text);

    Clock& clock_;
    InputScript script_;
    std::FILE* log_;
    std::uint32_t start_;
    bool open_ = false;
};

} // namespace platform::headless
