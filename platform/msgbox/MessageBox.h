#pragma once

#include <cstdint>
#include <string>

namespace platform {

// Button sets and answers with the Windows numbers, so that callers can keep their tests on them.
enum class MessageButtons : std::uint32_t {
    Ok = 0,
    OkCancel = 1,
    AbortRetryIgnore = 2,
    YesNoCancel = 3,
    YesNo = 4,
    RetryCancel = 5,
};
enum class MessageIcon : std::uint32_t {
    None = 0,
    Stop = 0x10,
    Question = 0x20,
    Exclamation = 0x30,
    Information = 0x40
};
enum class MessageAnswer : std::uint32_t { Ok = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };

// A modal message box. Show blocks until it is answered.
class MessageBox {
public:
    virtual ~MessageBox() = default;
    virtual MessageAnswer Show(
        const std::string& title, const std::string& text, MessageButtons buttons, MessageIcon icon)
        = 0;
};

// The answer a box gives when nobody can answer it: the button that gives up or declines
// (Ok for an Ok box, Cancel, Abort or No otherwise), so that an unattended run never loops.
MessageAnswer DefaultAnswer(MessageButtons buttons);

// Whether an answer is one of the box's buttons.
bool IsAnswerOf(MessageButtons buttons, MessageAnswer answer);

} // namespace platform
