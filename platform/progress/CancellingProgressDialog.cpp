#include "platform/progress/CancellingProgressDialog.h"

namespace platform {

void CancellingProgressDialog::Run(const std::string& heading, ProgressState& state)
{
    texts_.push_back(heading);
    std::uint64_t seen = 0;
    for (;;) {
        const ProgressState::Snapshot now = state.WaitForChange(seen);
        seen = now.version;
        if (!now.text.empty() && texts_.back() != now.text)
            texts_.push_back(now.text);
        if (now.closeRequested)
            return;
        if (now.frame >= cancelAtFrame_) {
            state.Cancel();
            return;
        }
    }
}

} // namespace platform
