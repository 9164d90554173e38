#pragma once

#include "platform/progress/ProgressDialog.h"
#include "platform/progress/ProgressState.h"

#include <cstdint>
#include <string>
#include <thread>

namespace video {

// The progress dialog of an index build, run on a worker thread of its own while the index is
// built on the calling thread. Destroying it closes the dialog and waits for the thread.
class IndexProgress {
public:
    IndexProgress(platform::ProgressDialog& dialog, std::string moviePath, std::int32_t target);
    ~IndexProgress();
    IndexProgress(const IndexProgress&) = delete;
    IndexProgress& operator=(const IndexProgress&) = delete;

    // Shows the frame reached.
    void Update(std::int32_t current);
    // Whether the user pressed Cancel.
    bool Cancelled() const { return state_.Cancelled(); }

private:
    platform::ProgressState state_;
    std::string moviePath_;
    std::int32_t target_;
    std::thread worker_;
};

} // namespace video
