#pragma once

namespace engine {
class Anim3D;
}

namespace engine::fuzz {

// Lets every error box go on, as a test handler does, so that a missing snippet is not a crash.
void LetBoxesGoOn();
// Plays each snippet from its start, then arms and runs each transition, for a bounded number of
// steps at several frame factors.
void PlayEverySnippet(Anim3D& anim);

} // namespace engine::fuzz
