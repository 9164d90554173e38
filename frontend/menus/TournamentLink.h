#pragma once

#include <cstdint>

namespace frontend {

// What the character choice asks of the tournament process, which is built above the menus (the
// menus reach it through MenuHost::Tournament).
class TournamentLink {
public:
    virtual ~TournamentLink() = default;

    // The process takes the lobby's messages while the screen is shown.
    virtual void EnablePump() = 0;
    // The host sends every player's slot, colour and readiness to the joiners.
    virtual void SendRoster() = 0;
    // A joiner asks the host for its hero and the colour; 255 keeps the colour it has.
    virtual void SendCharacter(std::uint8_t colour) = 0;
    // The net dialog when one is up, else the roster panel.
    virtual void DrawRoster() = 0;
};

} // namespace frontend
