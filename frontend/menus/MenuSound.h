#pragma once

#include "engine/sound/SoundMgr.h"

namespace frontend {

// A menu's sound by its key: played at once, deleted when it ends.
inline void PlayMenuSound(const char* key)
{
    engine::SoundManager().PlaySound(key, 0, true, true);
}

} // namespace frontend
