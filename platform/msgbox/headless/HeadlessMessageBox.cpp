/*
 * Answers message boxes without a user. The constructor turns the script into a queue of answers,
 * and Show takes one from the front, checks it against the box's buttons and logs the box with the
 * answer given. Once the queue is empty, DefaultAnswer decides.
 */
#include "platform/msgbox/headless/HeadlessMessageBox.h"

#include <string_view>

namespace platform::headless {
namespace {

bool ParseAnswer(std::string_view text, MessageAnswer& answer)
{
    // Blanks are dropped wherever they stand and capitals lowered, so " Yes" matches yes.
    std::string word;
    for (char c : text) {
        if (c != ' ' && c != '\t')
            word += static_cast<char>((c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c);
    }
    struct Name {
        std::string_view word;
        MessageAnswer answer;
    };
    static constexpr Name kNames[] = { { "ok", MessageAnswer::Ok }, { "cancel", MessageAnswer::Cancel },
        { "abort", MessageAnswer::Abort }, { "retry", MessageAnswer::Retry }, { "ignore", MessageAnswer::Ignore },
        { "yes", MessageAnswer::Yes }, { "no", MessageAnswer::No } };
    for (const Name& n : kNames) {
        if (n.word == word) {
            answer = n.answer;
            return true;
        }
    }
    return false;
}

const char* AnswerName(MessageAnswer answer)
{
    switch (answer) {
    case MessageAnswer::Ok:
        return "ok";
    case MessageAnswer::Cancel:
        return "cancel";
    case MessageAnswer::Abort:
        return "abort";
    case MessageAnswer::Retry:
        return "retry";
    case MessageAnswer::Ignore:
        return "ignore";
    case MessageAnswer::Yes:
        return "yes";
    case MessageAnswer::No:
        return "no";
    }
    return "?";
}

} // namespace

HeadlessMessageBox::HeadlessMessageBox(const std::string& script, std::FILE* out)
    : out_(out)
{
    std::size_t start = 0;
    while (start < script.size()) {
        // With "yes,no" the first comma is at 3, giving yes, and start becomes 4; no further comma
        // is found, so the rest up to 6 gives no.
        std::size_t comma = script.find(',', start);
        if (comma == std::string::npos)
            comma = script.size();
        MessageAnswer answer {};
        // Unknown and empty words are skipped and hold no place in the queue.
        if (ParseAnswer(std::string_view(script).substr(start, comma - start), answer))
            answers_.push_back(answer);
        start = comma + 1;
    }
}

MessageAnswer HeadlessMessageBox::Show(
    const std::string& title, const std::string& text, MessageButtons buttons, MessageIcon)
{
    MessageAnswer answer = DefaultAnswer(buttons);
    if (!answers_.empty()) {
        if (IsAnswerOf(buttons, answers_.front()))
            answer = answers_.front();
        // Used up even when the box does not offer it: a scripted yes at an Ok box gives Ok and is
        // gone for the next box.
        answers_.pop_front();
    }
    if (out_) {
        std::fprintf(out_, "[message box] %s\n%s\n[answer] %s\n", title.c_str(), text.c_str(), AnswerName(answer));
        std::fflush(out_);
    }
    return answer;
}

} // namespace platform::headless
