#pragma once

#include "game/hud/HudFeed.h"

#include <functional>

namespace game {

// What the head-up display reads of the game's own characters: the local hero's heading, the
// power-up it carries and those it holds are the Character's; the camera's heading comes from
// whoever holds the camera. A slot character of another kind reads as heading 0 holding nothing.
class CharacterHudFeed : public HudFeed {
public:
    explicit CharacterHudFeed(std::function<double()> cameraHeading);

    double CameraHeading() const override;
    std::uint8_t HeadingOf(const SlotCharacter& character) const override;
    std::uint16_t CarriedClass(const SlotCharacter& character) const override;
    bool HoldsPowerUp(const SlotCharacter& character, std::uint16_t classId) const override;

private:
    std::function<double()> cameraHeading_;
};

} // namespace game
