/*
 * Acts as a window without showing one: creating, raising and destroying only change a flag or
 * print to the log, and Pump supplies messages from the script.
 */
#include "platform/win/headless/HeadlessWindow.h"

#include "platform/WinError.h"

namespace platform::headless {

void HeadlessWindow::Log(const std::string& text)
{
    if (log_) {
        std::fprintf(log_, "[window] %s\n", text.c_str());
        std::fflush(log_);
    }
}

std::uint32_t HeadlessWindow::RegisterClass(const std::string&)
{
    return winerror::kSuccess;
}

bool HeadlessWindow::Create(const std::string& caption, int width, int height)
{
    open_ = true;
    Log("created \"" + caption + "\" " + std::to_string(width) + "x" + std::to_string(height));
    return true;
}

void HeadlessWindow::Destroy()
{
    // A repeated call, or one before Create, logs nothing and posts no second kDestroy.
    if (!open_)
        return;
    open_ = false;
    Log("destroyed");
    PostMessage({ wm::kDestroy, 0, 0 });
}

void HeadlessWindow::Raise()
{
    Log("raised");
}

void HeadlessWindow::Pump(std::deque<WindowMessage>& incoming)
{
    // The script's times count from start_, so the clock reading is made relative to it first.
    script_.TakeDue(clock_.Milliseconds() - start_, incoming);
}

} // namespace platform::headless
