#pragma once

namespace video {

// Where the player and the strategy manager send their debugger texts. The library routes it to
// its debug channel; tests record the texts.
class DebuggerText {
public:
    virtual ~DebuggerText() = default;
    // May be called from the audio completion thread as well as the host thread.
    virtual void Write(const char* text) = 0;
};

} // namespace video
