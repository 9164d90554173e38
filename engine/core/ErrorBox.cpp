/*
 * Sends every error text through one replaceable handler, or through the platform's message box
 * when none is installed. Show first appends the file named by the innermost living ErrorContext,
 * so both ways get the same text. ShowDefault maps the button pressed to an answer and may end the
 * program instead of returning.
 */
#include "engine/core/ErrorBox.h"

#include "engine/core/Engine.h"
#include "engine/core/ErrorContext.h"
#include "engine/core/GlobalState.h"
#include "engine/core/ProgramGlobals.h"
#include "engine/core/TextFormat.h"

#include <utility>

namespace engine {
namespace {

ErrorBox::Handler& CurrentHandler()
{
    // Built on first use, so it is ready even when called during static initialisation.
    static ErrorBox::Handler handler;
    return handler;
}

[[maybe_unused]] const bool kErrorBoxRegistered
    = globals::Register({ "CurrentHandler()::handler" }, [] { CurrentHandler() = nullptr; });

constexpr const char* kReadingFormat = "While reading %s\r\n";

// The file that the boxes name while an ErrorContext lives.
std::string& ContextFile()
{
    static std::string file;
    return file;
}

[[maybe_unused]] const bool kErrorContextRegistered
    = globals::Register({ "ContextFile()::file" }, [] { ContextFile().clear(); });

} // namespace

// Keeps the outer file name for the destructor to put back, so contexts nest and must end in
// reverse order: inside "a", a context "b" is named until it ends, then "a" again.
ErrorContext::ErrorContext(std::string file)
    : previous_(std::exchange(ContextFile(), std::move(file)))
{
}

ErrorContext::~ErrorContext()
{
    ContextFile() = std::move(previous_);
}

std::string ErrorContext::Line()
{
    return ContextFile().empty() ? std::string() : FormatText(kReadingFormat, { ContextFile() });
}

int ErrorBox::Show(std::uint32_t type, std::uint32_t flags, const std::string& text)
{
    const Handler& handler = CurrentHandler();
    const std::string context = ErrorContext::Line();
    if (context.empty())
        return handler ? handler(type, flags, text) : ShowDefault(type, flags, text);
    // The context needs a line of its own: "Bad data" gets a line break first, while a text from
    // Base::GetErrorText normally has one.
    const bool endsLine = !text.empty() && text.back() == '\n';
    const std::string full = text + (endsLine ? "" : "\r\n") + context;
    return handler ? handler(type, flags, full) : ShowDefault(type, flags, full);
}

void ErrorBox::SetHandler(Handler handler)
{
    CurrentHandler() = std::move(handler);
}

int ErrorBox::ShowDefault(std::uint32_t type, std::uint32_t flags, const std::string& text)
{
    using platform::MessageAnswer;
    using platform::MessageButtons;
    // Buttons come from the low four bits of flags and the icon from bits 4 to 7 of type, so kStop
    // gives 0x10.
    const auto buttons = static_cast<MessageButtons>(flags & 0xF);
    const auto icon = static_cast<platform::MessageIcon>(type & 0xF0);
    const bool stop = type == kStop;

    // Giving up is the starting answer, so it also covers button sets above RetryCancel, for which
    // no box is shown, and answers not listed below.
    int answer = kAnswerGiveUp;
    if (flags <= static_cast<std::uint32_t>(MessageButtons::RetryCancel)) {
        switch (Engine::Platform().messageBox->Show(ProgramTitle, text.substr(0, kMaxText), buttons, icon)) {
        case MessageAnswer::Ok:
            // OK ends the program only where it is the sole button; a stop box with Retry and
            // Cancel goes on after Retry.
            if (stop && flags == kOk)
                ShutDownApplication(kFatalExitStatus);
            answer = kAnswerGoOn;
            break;
        case MessageAnswer::Retry:
        case MessageAnswer::Yes:
            answer = kAnswerGoOn;
            break;
        case MessageAnswer::Ignore:
        case MessageAnswer::No:
            answer = kAnswerNo;
            break;
        default:
            break;
        }
    }
    if (answer == kAnswerGiveUp && stop)
        ShutDownApplication(kFatalExitStatus);
    return answer;
}

} // namespace engine
