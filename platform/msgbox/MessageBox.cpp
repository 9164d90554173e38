/*
 * Holds two rules about button sets: which answer stands in when nobody chooses, and which answers
 * a set offers. Both are plain switches without state, and the default of each listed set is
 * itself one of that set's answers.
 */
#include "platform/msgbox/MessageBox.h"

namespace platform {

MessageAnswer DefaultAnswer(MessageButtons buttons)
{
    switch (buttons) {
    case MessageButtons::OkCancel:
    case MessageButtons::YesNoCancel:
    case MessageButtons::RetryCancel:
        return MessageAnswer::Cancel;
    case MessageButtons::AbortRetryIgnore:
        return MessageAnswer::Abort;
    case MessageButtons::YesNo:
        return MessageAnswer::No;
    case MessageButtons::Ok:
    default:
        return MessageAnswer::Ok;
    }
}

bool IsAnswerOf(MessageButtons buttons, MessageAnswer answer)
{
    using A = MessageAnswer;
    switch (buttons) {
    case MessageButtons::Ok:
        return answer == A::Ok;
    case MessageButtons::OkCancel:
        return answer == A::Ok || answer == A::Cancel;
    case MessageButtons::AbortRetryIgnore:
        return answer == A::Abort || answer == A::Retry || answer == A::Ignore;
    case MessageButtons::YesNoCancel:
        return answer == A::Yes || answer == A::No || answer == A::Cancel;
    case MessageButtons::YesNo:
        return answer == A::Yes || answer == A::No;
    case MessageButtons::RetryCancel:
        return answer == A::Retry || answer == A::Cancel;
    }
    // Reached only for a value outside the enum, which offers no answer, not even the Ok that
    // DefaultAnswer gives for it.
    return false;
}

} // namespace platform
