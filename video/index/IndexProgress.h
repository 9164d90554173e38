#pragma once

#include "platform/progress/ProgressDialog.h"

#include <cstdint>
#include <string>

namespace video {

// The progress dialog of an index build, shown from the thread that builds the index (the host's
// thread, which owns its windows). Destroying it closes the dialog.
class IndexProgress {
public:
    IndexProgress(platform::ProgressDialog& dialog, std::string moviePath, std::int32_t target);
    ~IndexProgress();
    IndexProgress(const IndexProgress&) = delete;
    IndexProgress& operator=(const IndexProgress&) = delete;

    // Shows the frame reached and takes the dialog's events.
    void Update(std::int32_t current);
    // Whether the user pressed Cancel.
    bool Cancelled() const { return cancelled_; }

private:
    platform::ProgressDialog& dialog_;
    std::string moviePath_;
    std::int32_t target_;
    bool cancelled_ = false;
};

} // namespace video
