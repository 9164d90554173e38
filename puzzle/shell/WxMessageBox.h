#pragma once

#include "platform/msgbox/MessageBox.h"

namespace puzzle {

// Message boxes of the program's own: wxWidgets' modal message dialog.
class WxMessageBox final : public platform::MessageBox {
public:
    platform::MessageAnswer Show(const std::string& title, const std::string& text, platform::MessageButtons buttons,
        platform::MessageIcon icon) override;
};

} // namespace puzzle
