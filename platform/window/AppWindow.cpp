/*
 * Hands out queued messages one at a time, and looks for raise requests and new backend events
 * only once the queue is empty.
 */
#include "platform/window/AppWindow.h"

#include "platform/process/SingleInstance.h"

namespace platform {

bool AppWindow::PeekMessage(WindowMessage& message)
{
    if (posted_.empty()) {
        if (instance_ && instance_->RaiseRequested())
            Raise();
        Pump(posted_);
    }
    if (posted_.empty())
        return false;
    message = posted_.front();
    posted_.pop_front();
    // Key state changes when a message is taken, not when it is queued; codes of 256 and above
    // have no slot.
    if ((message.message == wm::kKeyDown || message.message == wm::kKeyUp) && message.wParam < keys_.size())
        keys_[message.wParam] = message.message == wm::kKeyDown;
    return true;
}

} // namespace platform
