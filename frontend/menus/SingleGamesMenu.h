#pragma once

#include "engine/ui/kaMenu.h"

#include <array>
#include <cstdint>

namespace engine {
class Button;
}

namespace frontend {

// The choice of single-player game after the name entry: the series of levels (to the level
// list), the tournament against computer players (to their set-up) or Back to the name entry.
class SingleGamesMenu : public engine::kaMenu {
public:
    SingleGamesMenu();

    // The menu cursor, then the screen.
    void Activate() override;
    // The screen and a flip; then, in the order series, tournament, Back, the first button whose
    // click was taken over acts, and the roll sounds of the buttons before it play.
    void Update() override;

    engine::Button* SeriesButton() const { return buttons_[kSeries]; }
    engine::Button* TournamentButton() const { return buttons_[kTournament]; }
    engine::Button* BackButton() const { return buttons_[kBack]; }

private:
    enum Which { kSeries, kTournament, kBack, kButtonCount };

    std::array<engine::Button*, kButtonCount> buttons_ {};
};

} // namespace frontend
