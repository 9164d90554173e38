#pragma once

#include <memory>

namespace engine {
class kaMessageDialog;
}

namespace frontend {

// A message box of the network screens, active and centred on the screen: the error backdrop,
// the title and the text in `fontName`, and an OK button that starts highlighted. The caller owns
// it, updates and draws it until it is done, then deletes it.
engine::kaMessageDialog* MakeNetworkMessage(
    const char* dialogName, const char* title, const char* text, const char* fontName);

// The box that the connection and session screens show: "Session Lost Dialog" in HUDFONT.
engine::kaMessageDialog* ShowNetworkMessage(const char* title, const char* text);

// One frame of an open message box: its update, then its picture on the screen while it is not
// done. A done box is deleted, and the answer is true.
bool RunMessageFrame(std::unique_ptr<engine::kaMessageDialog>& box);

} // namespace frontend
