/*
 * Rewrites the texture coordinates of a vertex group in place and moves through the animation as
 * ModeTime advances. Apply does both: it maps and attaches with the current step and frame, and
 * what it advances afterwards shows from the next call on. The rectangles and textures belong to
 * the shared AnimUV, while step, frame, mode and time belong to the controller, so several
 * controllers can play one animation at different positions.
 */
#include "engine/model/AnimUVController.h"

#include "engine/core/FrameClock.h"
#include "engine/model/AnimUV.h"
#include "engine/render/Material.h"
#include "platform/d3d/Types3D.h"

#include <cstddef>
#include <cstring>

namespace engine {

namespace {

// Both vertex layouts the drawers hand over keep u and v in their last eight bytes.
constexpr std::size_t kVertexSize = 32;
constexpr std::size_t kUvOffset = 24;
// Apply reaches u and v through raw byte offsets, so a changed vertex layout has to stop the build
// here.
static_assert(sizeof(platform::Vertex) == kVertexSize && offsetof(platform::Vertex, tu) == kUvOffset);
static_assert(sizeof(platform::TLVertex) == kVertexSize && offsetof(platform::TLVertex, tu) == kUvOffset);

} // namespace

void AnimUVController::PlayOnce()
{
    // lastTime is kept, so after a long pause the first Apply shows step 0 and moves on at once.
    step = 0;
    frame = 0;
    mode = kPlayOnce;
}

void AnimUVController::PlayLoop()
{
    step = 0;
    frame = 0;
    mode = kLoop;
}

void AnimUVController::Reset()
{
    step = 0;
    frame = 0;
}

std::uint32_t AnimUVController::SetFrameRate(float stepsPerSecond)
{
    // 20 steps a second give 50 ms and 30 give 33; a rate above 1000 truncates to 0.
    period = stepsPerSecond == 0.0f ? kNeverPeriod : static_cast<std::uint32_t>(1000.0f / stepsPerSecond);
    return period;
}

void AnimUVController::SetKeyColor(std::uint32_t colour)
{
    if (anim)
        anim->SetKeyColor(colour);
}

void AnimUVController::Apply(
    Material* material, void* vertices, std::size_t vertexCount, const std::uint16_t* indices, std::size_t indexCount)
{
    if (mode == kStopped || (owner && material != owner) || !anim || anim->StepCount() == 0)
        return;
    auto* bytes = static_cast<std::uint8_t*>(vertices);
    // All coordinates are copied out before any is written. A vertex shared by several triangles
    // is named several times in the indices and would otherwise be mapped again from its mapped
    // values.
    scratch_.resize(2 * vertexCount);
    for (std::size_t i = 0; i < vertexCount; ++i)
        std::memcpy(&scratch_[2 * i], bytes + i * kVertexSize + kUvOffset, 2 * sizeof(float));
    // Step() does not check its index, and the public fields allow a shorter animation to be set
    // while step stands further on.
    if (step >= static_cast<std::uint32_t>(anim->StepCount()))
        step = 0;
    const AnimUV::Rect& rect = anim->Step(static_cast<std::int32_t>(step));
    for (std::size_t k = 0; k < indexCount; ++k) {
        const std::uint16_t index = indices[k];
        if (index >= vertexCount)
            continue;
        // With left 0.25 and right 0.5, a u of 0 becomes 0.25, 0.5 becomes 0.375 and 1 becomes
        // 0.5.
        const float uv[2] = { rect.left + scratch_[2 * index] * (rect.right - rect.left),
            rect.top + scratch_[2 * index + 1] * (rect.bottom - rect.top) };
        std::memcpy(bytes + index * kVertexSize + kUvOffset, uv, sizeof uv);
    }
    if (frame >= static_cast<std::uint32_t>(anim->FrameCount()))
        frame = 0;
    if (material)
        material->AttachTexture(anim->FrameTexture(static_cast<std::int32_t>(frame)));
    // One call advances at most one step however much time has passed, so a slow frame delays the
    // animation instead of skipping rectangles.
    if (ModeTime - lastTime >= period) {
        lastTime = ModeTime;
        if (mode != kHold)
            ++step;
        if (step == static_cast<std::uint32_t>(anim->StepCount())) {
            if (mode == kLoop) {
                step = 0;
                frame = 0;
            } else {
                mode = kStopped;
            }
        }
        // With frame ends 2 and 4, reaching step 3 moves frame from 0 to 1; the last frame stays.
        if (mode != kStopped && step > static_cast<std::uint32_t>(anim->FrameEnd(static_cast<std::int32_t>(frame)))
            && frame + 1 < static_cast<std::uint32_t>(anim->FrameCount()))
            ++frame;
    }
}

} // namespace engine
