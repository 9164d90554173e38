#pragma once

#include "platform/msgbox/MessageBox.h"

namespace platform::sdl {

// A message box in a window of its own, with the box's buttons.
class SdlMessageBox final : public MessageBox {
public:
    MessageAnswer Show(
        const std::string& title, const std::string& text, MessageButtons buttons, MessageIcon icon) override;
};

} // namespace platform::sdl
