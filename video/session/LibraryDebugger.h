#pragma once

#include "video/player/DebuggerText.h"

namespace video {

// The player's and the strategy manager's debugger texts, sent through the library's debug
// channel (and so to a capture callback when the host set one).
class LibraryDebugger final : public DebuggerText {
public:
    void Write(const char* text) override;
};

} // namespace video
