/*
 * Implements the window interface without a display: calls are logged, and scripted events reach
 * the queue when PeekMessage finds it empty and calls Pump.
 */
#include "platform/window/headless/HeadlessAppWindow.h"

#include "platform/WinError.h"

namespace platform::headless {

void HeadlessAppWindow::Log(const std::string& text)
{
    if (log_) {
        std::fprintf(log_, "[window] %s\n", text.c_str());
        std::fflush(log_);
    }
}

std::uint32_t HeadlessAppWindow::RegisterClass(const std::string&)
{
    return winerror::kSuccess;
}

bool HeadlessAppWindow::Create(const std::string& caption, int width, int height)
{
    open_ = true;
    Log("created \"" + caption + "\" " + std::to_string(width) + "x" + std::to_string(height));
    return true;
}

void HeadlessAppWindow::Destroy()
{
    // Only an open window posts kDestroy, so calling this twice yields one message.
    if (!open_)
        return;
    open_ = false;
    Log("destroyed");
    PostMessage({ wm::kDestroy, 0, 0 });
}

void HeadlessAppWindow::Raise()
{
    Log("raised");
}

void HeadlessAppWindow::Pump(std::deque<WindowMessage>& incoming)
{
    // With a start_ of 1000 and a clock at 1250, events up to time 250 are due.
    script_.TakeDue(clock_.Milliseconds() - start_, incoming);
}

} // namespace platform::headless
