/*
 * Hands progress from the working thread to the dialog thread under one mutex and one condition
 * variable, with a version number to tell news from what was already seen.
 */
#include "platform/progress/ProgressState.h"

namespace platform {

void ProgressState::Post(std::int64_t frame, const std::string& text)
{
    std::unique_lock lock(mutex_);
    current_.frame = frame;
    current_.text = text;
    const std::uint64_t version = ++current_.version;
    changed_.notify_all();
    // The wait releases the mutex so that the dialog can take the line; a cancel ends it too.
    if (lockStep_)
        changed_.wait(lock, [&] { return taken_ >= version || cancelled_; });
}

void ProgressState::RequestClose()
{
    {
        std::lock_guard lock(mutex_);
        current_.closeRequested = true;
        ++current_.version;
    }
    changed_.notify_all();
}

void ProgressState::Cancel()
{
    {
        std::lock_guard lock(mutex_);
        cancelled_ = true;
    }
    changed_.notify_all();
}

bool ProgressState::Cancelled() const
{
    std::lock_guard lock(mutex_);
    return cancelled_;
}

ProgressState::Snapshot ProgressState::WaitForChange(std::uint64_t seen)
{
    std::unique_lock lock(mutex_);
    // Asking for news beyond `seen` means that version is handled, which frees a Post waiting in
    // lock step.
    taken_ = seen;
    changed_.notify_all();
    // Returns at once if the version has already moved on; of several posts in between only the
    // last is seen.
    changed_.wait(lock, [&] { return current_.version != seen; });
    return current_;
}

ProgressState::Snapshot ProgressState::Peek() const
{
    std::lock_guard lock(mutex_);
    return current_;
}

} // namespace platform
