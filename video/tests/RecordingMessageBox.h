#pragma once

#include "platform/msgbox/MessageBox.h"

#include <string>
#include <vector>

namespace video::test {

// A message box that keeps every title and text it is shown and answers Ok.
class RecordingMessageBox final : public platform::MessageBox {
public:
    platform::MessageAnswer Show(
        const std::string& title, const std::string& text, platform::MessageButtons, platform::MessageIcon) override
    {
        titles.push_back(title);
        texts.push_back(text);
        return platform::MessageAnswer::Ok;
    }
    std::vector<std::string> titles;
    std::vector<std::string> texts;
};

} // namespace video::test
