#pragma once

namespace video {

// The player's chance to show a due picture, given after every decoded audio frame so that
// audio decoding paces the display.
class DisplayAttempt {
public:
    virtual ~DisplayAttempt() = default;
    virtual void AttemptToDisplay() = 0;
};

} // namespace video
