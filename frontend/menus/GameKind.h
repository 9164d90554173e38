#pragma once

#include "game/maze/GameSession.h"

#include <cstdint>

namespace frontend {

// The kind of game being set up: the play-mode bits of the session's goal word (1 the series,
// 2 the single tournament, 0x10 to 0x80 a network game, 0x100 several gamepads on one machine).
inline constexpr std::uint32_t kGameKindBits = 0x1FF;
// The name entry counts every kind among the low four bits as single play; the series and the
// tournament are the two there are.
inline constexpr std::uint32_t kSinglePlayerKinds = 0x003;
inline constexpr std::uint32_t kNameEntrySingleKinds = 0x00F;
inline constexpr std::uint32_t kNetworkKinds = 0x0F0;

inline std::uint32_t GameKind()
{
    return game::GameSession().rules.goalFlags & kGameKindBits;
}

} // namespace frontend
