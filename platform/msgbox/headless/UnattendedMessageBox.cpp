#include "platform/msgbox/UnattendedMessageBox.h"

#include "platform/msgbox/headless/HeadlessMessageBox.h"

namespace platform {

MessageBox& UnattendedMessageBox()
{
    // No script: every box gets its default answer, so showing one only reads the box's state.
    static headless::HeadlessMessageBox box("");
    return box;
}

} // namespace platform
