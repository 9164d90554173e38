#pragma once

#include <array>
#include <cstdint>

namespace game {

// Where a character is in its action: the state that runs every frame while the action's snippet
// plays, the snippet and the one asked for next, and what a state reads on its frames (its ticks,
// `entered` on its first frame, the stamp of its start).
struct CharacterAction {
    // The action states, dispatched to the character's virtual operations of the same names.
    enum class State {
        Transition,
        Wait,
        Break,
        Build,
        Fall,
        Idle,
        Jump,
        Leap,
        PowerUp,
        Push,
        Move,
        Slip,
        Oil,
        Spool,
        Glue,
        Skid,
        TileBomb,
        Grenade,
        Turn,
        Zap,
    };

    State state = State::Idle;
    State pendingState = State::Idle;
    std::array<char, 40> snippet {};
    std::array<char, 32> pendingSnippet {};
    std::uint8_t snippetChanged = 0;
    // An action began this frame.
    std::uint8_t started = 0;
    float ticks = 0.0f;
    float prevTicks = 0.0f;
    std::uint8_t entered = 1;
    std::uint32_t stamp = 0;
    // The turn of TurnState: where it ends and the whole turn, a sixteenth of which it makes a frame.
    std::uint8_t turnTarget = 0;
    std::int32_t turnDifference = 0;
};

} // namespace game
