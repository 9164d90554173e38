#include "engine/core/ErrorBox.h"

#include "engine/core/Engine.h"
#include "engine/core/GlobalState.h"
#include "engine/core/ProgramGlobals.h"

namespace engine {
namespace {

ErrorBox::Handler& CurrentHandler()
{
    static ErrorBox::Handler handler;
    return handler;
}

[[maybe_unused]] const bool kErrorBoxRegistered
    = globals::Register({ "CurrentHandler()::handler" }, [] { CurrentHandler() = nullptr; });

} // namespace

int ErrorBox::Show(std::uint32_t type, std::uint32_t flags, const std::string& text)
{
    const Handler& handler = CurrentHandler();
    return handler ? handler(type, flags, text) : ShowDefault(type, flags, text);
}

void ErrorBox::SetHandler(Handler handler)
{
    CurrentHandler() = std::move(handler);
}

int ErrorBox::ShowDefault(std::uint32_t type, std::uint32_t flags, const std::string& text)
{
    using platform::MessageAnswer;
    using platform::MessageButtons;
    const auto buttons = static_cast<MessageButtons>(flags & 0xF);
    const auto icon = static_cast<platform::MessageIcon>(type & 0xF0);
    const bool stop = type == kStop;

    int answer = kAnswerGiveUp;
    if (flags <= static_cast<std::uint32_t>(MessageButtons::RetryCancel)) {
        switch (Engine::Platform().messageBox->Show(ProgramTitle, text.substr(0, kMaxText), buttons, icon)) {
        case MessageAnswer::Ok:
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
