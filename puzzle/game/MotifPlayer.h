#pragma once

namespace puzzle {

// The short musical phrases played over the background music, by number.
enum class Motif : int { Drop = 0, Select = 1, Move = 2, RemoveLines = 3 };

class MotifPlayer {
public:
    virtual ~MotifPlayer() = default;
    // Plays the motif on the next beat; nothing when the music is off or has no such motif.
    virtual void PlayMotif(Motif motif) = 0;
};

} // namespace puzzle
