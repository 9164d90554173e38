/*
 * Prints progress as lines of text, leaving out a text equal to the last one printed.
 */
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

void HeadlessProgressDialog::Open(const std::string& heading)
{
    // Forgetting the last text lets a new run print its first line even when the previous run
    // ended on the same one.
    shown_.clear();
    out_ << heading << '\n' << std::flush;
}

bool HeadlessProgressDialog::Update(std::int64_t, const std::string& text)
{
    if (text != shown_) {
        shown_ = text;
        out_ << shown_ << '\n' << std::flush;
    }
    return false;
}

} // namespace platform::headless
