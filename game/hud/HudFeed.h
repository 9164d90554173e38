#pragma once

#include <cstdint>

namespace game {

class SlotCharacter;

// What the head-up display reads each frame beyond the session object: the camera's heading and,
// of the local player's character, its heading and the power-ups it holds. Whoever runs the maze
// with its characters and camera answers it.
class HudFeed {
public:
    virtual ~HudFeed() = default;

    // The camera's heading in radians.
    virtual double CameraHeading() const = 0;
    // The character's heading byte (256 to a turn, 0 towards the next row).
    virtual std::uint8_t HeadingOf(const SlotCharacter& character) const = 0;
    // The class of the power-up that the character carries; 0 when it carries none.
    virtual std::uint16_t CarriedClass(const SlotCharacter& character) const = 0;
    // Whether the character holds a power-up of the class (running effects and the carried one).
    virtual bool HoldsPowerUp(const SlotCharacter& character, std::uint16_t classId) const = 0;
};

} // namespace game
