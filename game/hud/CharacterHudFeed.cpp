/*
 * Answers each question by casting the slot character to Character and reading its state at that
 * moment, so nothing is stored that could go stale.
 */
#include "game/hud/CharacterHudFeed.h"

#include "game/actors/Character.h"

namespace game {

CharacterHudFeed::CharacterHudFeed(std::function<double()> cameraHeading)
    : cameraHeading_(std::move(cameraHeading))
{
}

double CharacterHudFeed::CameraHeading() const
{
    // Calling an empty std::function would throw, so a feed made without a camera reports heading
    // 0.
    return cameraHeading_ ? cameraHeading_() : 0.0;
}

std::uint8_t CharacterHudFeed::HeadingOf(const SlotCharacter& character) const
{
    const auto* hero = dynamic_cast<const Character*>(&character);
    return hero ? hero->Heading() : 0;
}

std::uint16_t CharacterHudFeed::CarriedClass(const SlotCharacter& character) const
{
    const auto* hero = dynamic_cast<const Character*>(&character);
    // 0 means nothing is carried; Hud tests for it before drawing a carried icon.
    return hero && hero->powerUps.carried ? static_cast<std::uint16_t>(hero->powerUps.carried->GetClassId()) : 0;
}

bool CharacterHudFeed::HoldsPowerUp(const SlotCharacter& character, std::uint16_t classId) const
{
    const auto* hero = dynamic_cast<const Character*>(&character);
    return hero && hero->FindPowerUpById(classId);
}

} // namespace game
