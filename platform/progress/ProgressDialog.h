#pragma once

#include "platform/progress/ProgressState.h"

#include <string>

namespace platform {

// A modeless-looking, always-on-top progress window with a heading, one progress text and a
// Cancel button. Run is called on a worker thread of its own and returns when the state asks it
// to close or the user cancels (it then calls state.Cancel()).
class ProgressDialog {
public:
    virtual ~ProgressDialog() = default;
    virtual void Run(const std::string& heading, ProgressState& state) = 0;
    // Whether the work must wait for each line to be taken (scripted dialogs in tests).
    virtual bool WantsLockStep() const { return false; }
};

} // namespace platform
