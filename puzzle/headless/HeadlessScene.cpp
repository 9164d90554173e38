/*
 * Keeps the scene's state in plain arrays, so that it can be inspected without rendering. A
 * created gem gets a fresh id, and an animation remembers that id rather than the cell, so it
 * follows its gem through MoveGem. Hover is worked out from the pointer in RefreshHover; between
 * refreshes, moving or releasing a gem adjusts the gem hover alone.
 */
#include "puzzle/headless/HeadlessScene.h"

namespace puzzle {

bool HeadlessScene::CreateGem(int cell, int colour)
{
    // After FailCreateAfter(2), two calls succeed and count down to 0; later calls then fail and
    // leave the cell unchanged.
    if (createsBeforeFailure_) {
        if (*createsBeforeFailure_ == 0)
            return false;
        --*createsBeforeFailure_;
    }
    gems_[cell] = Gem { colour, 1, 0.5f, nextId_++ };
    return true;
}

void HeadlessScene::ReleaseGem(int cell)
{
    gems_[cell].reset();
    if (hoveredGem_ == cell)
        hoveredGem_.reset();
}

void HeadlessScene::MoveGem(int from, int to)
{
    // A gem already at `to` is replaced. The two cells must differ, because the source is emptied
    // after the copy.
    gems_[to] = gems_[from];
    gems_[from].reset();
    if (hoveredGem_ == from)
        hoveredGem_ = to;
}

void HeadlessScene::SetGemColour(int cell, int colour)
{
    if (gems_[cell])
        gems_[cell]->colour = colour;
}

void HeadlessScene::SetGemFade(int cell, float gemAlpha, float shadowAlpha)
{
    if (!gems_[cell])
        return;
    gems_[cell]->gemAlpha = gemAlpha;
    gems_[cell]->shadowAlpha = shadowAlpha;
}

void HeadlessScene::SetAnimationTime(int index, float seconds)
{
    animations_[index].time = seconds;
}

void HeadlessScene::ClearAnimation(int index)
{
    animations_[index] = AnimationSlot {};
}

void HeadlessScene::SetAnimation(int index, const Animation& animation)
{
    AnimationSlot& slot = animations_[index];
    slot.animation = animation;
    slot.set = true;
    // Ids start at 1, so 0 matches no gem: an animation set on an empty cell stays without one
    // even if a gem is created there later.
    slot.gemId = gems_[animation.cell] ? gems_[animation.cell]->id : 0;
    slot.time = 0;
}

std::optional<int> HeadlessScene::AnimatedCell(int index) const
{
    const AnimationSlot& slot = animations_[index];
    if (!slot.set)
        return std::nullopt;
    for (int cell = 0; cell < kCellCount; ++cell)
        if (gems_[cell] && gems_[cell]->id == slot.gemId)
            return cell;
    return std::nullopt;
}

void HeadlessScene::ClearHover()
{
    hoveredGem_.reset();
    hoveredTile_.reset();
}

void HeadlessScene::RefreshHover()
{
    ClearHover();
    if (!pointer_)
        return;
    if (gems_[*pointer_])
        hoveredGem_ = pointer_;
    else
        hoveredTile_ = pointer_;
}

void HeadlessScene::PointAt(std::optional<int> cell)
{
    pointer_ = cell;
    RefreshHover();
}

} // namespace puzzle
