#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace engine {

// The one place where errors are shown. The handler is replaceable (the screen installs a variant
// that works while it owns a full-screen display). Callers hand over finished text: it is shown as
// it stands, never read as a format.
class ErrorBox {
public:
    // Types are message-box icons, flags are button sets, with the Windows numbers.
    static constexpr std::uint32_t kStop = 16;
    static constexpr std::uint32_t kExclamation = 0x30;
    static constexpr std::uint32_t kOk = 0;
    static constexpr std::uint32_t kRetryCancel = 5;
    // Answers: 1 OK, Retry or Yes; 0 Ignore or No; 2 Cancel, Abort or a box that could not be shown.
    static constexpr int kAnswerGoOn = 1;
    static constexpr int kAnswerNo = 0;
    static constexpr int kAnswerGiveUp = 2;
    // The longest text a box shows, in bytes.
    static constexpr std::size_t kMaxText = 2047;
    // The exit status of a program ended by a stop box.
    static constexpr int kFatalExitStatus = 1;

    using Handler = std::function<int(std::uint32_t type, std::uint32_t flags, const std::string& text)>;

    // Shows the text through the current handler and returns its answer.
    static int Show(std::uint32_t type, std::uint32_t flags, const std::string& text);
    // Installs a handler; null puts the default back.
    static void SetHandler(Handler handler);
    // The default: the platform's message box with the program's title as caption. A stop box
    // answered with its only button OK, or with Cancel or Abort, ends the program with
    // kFatalExitStatus.
    static int ShowDefault(std::uint32_t type, std::uint32_t flags, const std::string& text);
};

} // namespace engine
