/*
 * Shows a box through SDL. The button set becomes a list of answers and labels, then SDL button
 * data whose ids are the answer numbers, so the chosen id converts straight back to an answer.
 */
#include "platform/msgbox/sdl/SdlMessageBox.h"

#include "platform/sdl/SdlLibrary.h"

#include <vector>

namespace platform::sdl {

MessageAnswer SdlMessageBox::Show(
    const std::string& title, const std::string& text, MessageButtons buttons, MessageIcon icon)
{
    struct Button {
        MessageAnswer answer;
        const char* label;
    };
    std::vector<Button> list;
    using A = MessageAnswer;
    switch (buttons) {
    case MessageButtons::Ok:
        list = { { A::Ok, "OK" } };
        break;
    case MessageButtons::OkCancel:
        list = { { A::Ok, "OK" }, { A::Cancel, "Cancel" } };
        break;
    case MessageButtons::AbortRetryIgnore:
        list = { { A::Abort, "Abort" }, { A::Retry, "Retry" }, { A::Ignore, "Ignore" } };
        break;
    case MessageButtons::YesNoCancel:
        list = { { A::Yes, "Yes" }, { A::No, "No" }, { A::Cancel, "Cancel" } };
        break;
    case MessageButtons::YesNo:
        list = { { A::Yes, "Yes" }, { A::No, "No" } };
        break;
    case MessageButtons::RetryCancel:
        list = { { A::Retry, "Retry" }, { A::Cancel, "Cancel" } };
        break;
    }
    std::vector<SDL_MessageBoxButtonData> data;
    for (const Button& b : list)
        data.push_back({ 0, static_cast<int>(b.answer), b.label });
    // Return picks the first button; the loop below gives Escape to the default answer. Flags are
    // or-ed because one button can have both, as in Ok and AbortRetryIgnore boxes, while YesNo
    // splits them between Yes and No.
    data.front().flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
    const MessageAnswer fallback = DefaultAnswer(buttons);
    for (auto& d : data) {
        if (d.buttonid == static_cast<int>(fallback))
            d.flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
    }
    // Question, Information and None all keep the information style.
    Uint32 flags = SDL_MESSAGEBOX_INFORMATION;
    if (icon == MessageIcon::Stop)
        flags = SDL_MESSAGEBOX_ERROR;
    else if (icon == MessageIcon::Exclamation)
        flags = SDL_MESSAGEBOX_WARNING;
    const SDL_MessageBoxData box { flags, nullptr, title.c_str(), text.c_str(), static_cast<int>(data.size()),
        data.data(), nullptr };
    // Answers start at 1, so a negative id can only mean that no button was chosen, as when the
    // window is closed.
    int chosen = -1;
    if (Sdl().ShowMessageBox(&box, &chosen) != 0 || chosen < 0)
        return fallback;
    return static_cast<MessageAnswer>(chosen);
}

} // namespace platform::sdl
