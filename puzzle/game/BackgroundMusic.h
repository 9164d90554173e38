#pragma once

namespace puzzle {

// The background music as the view switches it.
class BackgroundMusic {
public:
    virtual ~BackgroundMusic() = default;
    // 0, or an error code after the failure was shown; the music is off then.
    virtual int StartMusic() = 0;
    virtual void StopMusic() = 0;
};

} // namespace puzzle
