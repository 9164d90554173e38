#pragma once

#include "platform/msgbox/MessageBox.h"

namespace platform {

// The box for code that runs where nobody can answer, such as a library whose host gave it no
// box: it writes the box to standard error and gives the box's default answer (DefaultAnswer).
// One box for the whole process; it may be shown from any thread.
MessageBox& UnattendedMessageBox();

} // namespace platform
