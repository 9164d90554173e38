#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>

namespace platform {

// What a progress dialog on its worker thread shares with the thread doing the work: the worker
// posts lines and asks the dialog to close; the dialog reads them and may cancel.
class ProgressState {
public:
    struct Snapshot {
        std::uint64_t version = 0; // grows with every post and with the close request
        std::string text;
        std::int64_t frame = 0;
        bool closeRequested = false;
    };

    // A state in lock step makes Post wait until the dialog has taken the line (or cancelled), so
    // that a scripted dialog cancels at an exact frame.
    explicit ProgressState(bool lockStep = false)
        : lockStep_(lockStep)
    {
    }

    // The work side: a new progress line for the given frame.
    void Post(std::int64_t frame, const std::string& text);
    // The work side: the dialog is to close as soon as it can.
    void RequestClose();
    // The dialog side: the user asked to stop.
    void Cancel();
    bool Cancelled() const;

    // The dialog side: waits until something newer than `seen` was posted or the close requested.
    Snapshot WaitForChange(std::uint64_t seen);
    // The dialog side: what was posted last, without waiting (a dialog that also polls its window).
    Snapshot Peek() const;

private:
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    Snapshot current_;
    std::uint64_t taken_ = 0; // the newest version the dialog has handled
    bool cancelled_ = false;
    bool lockStep_;
};

} // namespace platform
