/*
 * Advances an animation through its snippets, then its transitions, then a copy of it, for a fixed
 * number of steps at each frame factor.
 */
#include "engine/fuzz/CharacterPlayback.h"

#include "engine/anim3d/Anim3D.h"
#include "engine/core/ErrorBox.h"
#include "engine/core/FrameClock.h"

#include <string>

namespace engine::fuzz {
namespace {

constexpr int kSteps = 48;
constexpr float kFactors[] = { 1.0f, 1.7f, 2.5f };

void Run(Anim3D& anim)
{
    // One run makes 3 * 48 = 144 calls of Advance; nothing is reset between factors, and the
    // global FrameFactor is left at 2.5.
    for (const float factor : kFactors) {
        FrameFactor = factor;
        for (int step = 0; step < kSteps; ++step)
            anim.Advance();
    }
}

} // namespace

void LetBoxesGoOn()
{
    ErrorBox::SetHandler([](std::uint32_t, std::uint32_t, const std::string&) { return ErrorBox::kAnswerGoOn; });
}

void PlayEverySnippet(Anim3D& anim)
{
    for (std::size_t i = 0; i < anim.snippets.size(); ++i) {
        anim.PlaySnippet(std::string(anim.snippets[i].GetName()));
        Run(anim);
    }
    for (std::size_t i = 0; i < anim.transitions.size(); ++i) {
        // No snippet is chosen here: the transition is armed by setting the fields directly, with
        // the frame at its start.
        anim.pendingTransition = &anim.transitions[i];
        anim.transitionRunning = 1;
        anim.frame = anim.transitions[i].start;
        Run(anim);
    }
    // Copied only after all the runs, then advanced without selecting a snippet or arming a
    // transition first.
    Anim3D copy;
    copy.CopyFrom(anim);
    Run(copy);
}

} // namespace engine::fuzz
