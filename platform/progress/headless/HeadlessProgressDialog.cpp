#include "platform/progress/headless/HeadlessProgressDialog.h"

#include <iostream>

namespace platform::headless {

HeadlessProgressDialog::HeadlessProgressDialog(std::ostream& out)
    : out_(out)
{
}

HeadlessProgressDialog::HeadlessProgressDialog()
    : out_(std::cerr)
{
}

void HeadlessProgressDialog::Run(const std::string& heading, ProgressState& state)
{
    out_ << heading << '\n';
    std::uint64_t seen = 0;
    std::string shown;
    for (;;) {
        const ProgressState::Snapshot now = state.WaitForChange(seen);
        seen = now.version;
        // Lines posted faster than they are written merge, but the last one is always written.
        if (now.text != shown) {
            shown = now.text;
            out_ << shown << '\n' << std::flush;
        }
        if (now.closeRequested)
            return;
    }
}

} // namespace platform::headless
