/*
 * Ticks the player's own buttons before its frame and passes steering queries to the driver, if it
 * has one.
 */
#include "game/modes/DrivenPlayer.h"

namespace game {

DrivenPlayer::DrivenPlayer(std::unique_ptr<PlayerDriver> driver)
    : driver_(std::move(driver))
{
    input = &buttons_;
}

void DrivenPlayer::Update()
{
    buttons_.Update();
    Player::Update();
}

bool DrivenPlayer::Think(std::uint8_t& heading)
{
    return driver_ && driver_->Steer(*this, buttons_, heading);
}

} // namespace game
