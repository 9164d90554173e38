#pragma once

#include "engine/input/InputAI.h"
#include "game/actors/Player.h"

#include <cstdint>
#include <memory>

namespace game {

// What steers a program-driven player each frame: the buttons it presses and the world heading
// it wants.
class PlayerDriver {
public:
    virtual ~PlayerDriver() = default;
    // Presses buttons on `buttons` (current from the player's next frame) and writes the wanted
    // heading (a byte angle in the world); false when no heading is wanted.
    virtual bool Steer(const Character& character, engine::InputAI& buttons, std::uint8_t& heading) = 0;
};

// A player steered by program logic the way a computer player is: its buttons come from an input
// of its own that the driver presses, and the driver answers the player's steering query. It
// counts as a computer player for the session and the character pool.
class DrivenPlayer : public Player {
public:
    explicit DrivenPlayer(std::unique_ptr<PlayerDriver> driver);

    bool IsComputerPlayer() const override { return true; }
    // Its own input moves on to the buttons pressed last frame, then the player's frame.
    void Update() override;
    bool Think(std::uint8_t& heading) override;

private:
    // Ticked by the player itself, so it is never in the device list.
    engine::InputAI buttons_;
    std::unique_ptr<PlayerDriver> driver_;
};

} // namespace game
