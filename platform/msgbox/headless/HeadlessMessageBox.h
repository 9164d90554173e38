#pragma once

#include "platform/msgbox/MessageBox.h"

#include <cstdio>
#include <deque>

namespace platform::headless {

// Prints the box to standard error and answers from a script: the next listed answer that the box
// offers, else the box's default answer. The script is a comma-separated list of words
// (ok, cancel, abort, retry, ignore, yes, no), usually from PLATFORM_MESSAGEBOX_ANSWERS.
class HeadlessMessageBox final : public MessageBox {
public:
    explicit HeadlessMessageBox(const std::string& script, std::FILE* out = stderr);
    MessageAnswer Show(
        const std::string& title, const std::string& text, MessageButtons buttons, MessageIcon icon) override;

private:
    std::deque<MessageAnswer> answers_;
    std::FILE* out_;
};

} // namespace platform::headless
