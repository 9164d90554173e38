/*
 * Recognises cheats in typed digits and carries them out. CheckArmCode must succeed before
 * CheckTriggerCode matches anything; both clear the digits on a match, so one entry cannot count
 * twice. Perform handles two effects itself and hands the rest to the callback.
 */
#include "frontend/app/CheatCodeEntry.h"

#include "game/maze/GameSession.h"
#include "game/settings/PlayerPrefs.h"

#include <algorithm>

namespace frontend {

CheatCodeEntry::CheatCodeEntry(std::function<void(CheatEffect)> perform)
    : perform_(std::move(perform))
{
}

bool CheatCodeEntry::CheckArmCode()
{
    if (game::GameSession().rules.goalFlags & game::Maze::kMultiplayerModes)
        return false;
    if (!Contains(kArmCode))
        return false;
    Arm();
    ClearDigits();
    return true;
}

bool CheatCodeEntry::CheckTriggerCode()
{
    if (!IsArmed())
        return false;
    for (std::size_t i = 0; i < kEffectCodes.size(); ++i) {
        if (!Contains(kEffectCodes[i]))
            continue;
        // The position in kEffectCodes is the enum value, so both lists must keep the same order:
        // "4563" is at index 9, kFourthCamera.
        const auto effect = static_cast<CheatEffect>(i);
        ClearDigits();
        if (effect == CheatEffect::kNone)
            return false;
        Perform(effect);
        return true;
    }
    return false;
}

void CheatCodeEntry::Perform(CheatEffect effect)
{
    switch (effect) {
    case CheatEffect::kFourthCamera:
        game::GameSession().rules.playFlags |= kFourthCameraFlag;
        break;
    case CheatEffect::kAllMazesOpen: {
        // A player who has come further keeps the progress.
        game::PlayerPrefs& player = game::PlayerPreferences();
        // std::max keeps a stored 60 at 60 and raises 10 to 53.
        player.lastMazeCompleted = std::max(player.lastMazeCompleted, kAllMazesProgress);
        player.SaveFile();
        break;
    }
    default:
        if (perform_)
            perform_(effect);
        break;
    }
}

} // namespace frontend
