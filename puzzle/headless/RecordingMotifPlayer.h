#pragma once

#include "puzzle/game/MotifPlayer.h"

#include <vector>

namespace puzzle {

// Plays nothing and remembers which motifs were asked for, in order.
class RecordingMotifPlayer final : public MotifPlayer {
public:
    void PlayMotif(Motif motif) override { played_.push_back(motif); }
    const std::vector<Motif>& Played() const { return played_; }
    void Clear() { played_.clear(); }

private:
    std::vector<Motif> played_;
};

} // namespace puzzle
