/*
 * Records the texts it is given and turns one chosen frame into a cancel.
 */
#include "platform/progress/CancellingProgressDialog.h"

namespace platform {

void CancellingProgressDialog::Open(const std::string& heading)
{
    cancelled_ = false;
    texts_.push_back(heading);
}

bool CancellingProgressDialog::Update(std::int64_t frame, const std::string& text)
{
    if (cancelled_)
        return true;
    // Open must come before a text: back() needs the heading in the list.
    if (!text.empty() && texts_.back() != text)
        texts_.push_back(text);
    cancelled_ = frame >= cancelAtFrame_;
    return cancelled_;
}

} // namespace platform
