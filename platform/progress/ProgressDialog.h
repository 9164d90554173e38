#pragma once

#include <cstdint>
#include <string>

namespace platform {

// A progress window with a heading, one progress text and a Cancel button, shown while a long
// piece of work runs (the frame index's build). The work drives it from its own thread, which
// must be the thread that owns the program's windows: Open before the work, Update after each
// step, Close at the end. Window and event calls thus stay on that thread and nothing is shared
// with another one. A dialog handles only its own window's events and leaves every other window's
// events queued, untouched, for their owner.
class ProgressDialog {
public:
    virtual ~ProgressDialog() = default;
    // Shows the dialog; a dialog that cannot show itself lets the work go on without one.
    virtual void Open(const std::string& heading) = 0;
    // Shows the progress text reached at `frame` and takes the dialog's own events. True once
    // the user has cancelled, and on every later call until the next Open.
    [[nodiscard]] virtual bool Update(std::int64_t frame, const std::string& text) = 0;
    // Takes the dialog down; nothing happens without an Open.
    virtual void Close() = 0;
};

} // namespace platform
