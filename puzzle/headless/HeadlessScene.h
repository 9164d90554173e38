#pragma once

#include "puzzle/board/BoardGeometry.h"
#include "puzzle/game/BoardScene.h"

#include <array>
#include <optional>

namespace puzzle {

// A scene without pictures for tests and the command-line player: it keeps the gem objects of
// every cell, the six animations with their times, and a pointer that rests on one cell. Over a
// cell with a gem the gem is hovered, otherwise the cell's tile.
class HeadlessScene final : public BoardScene {
public:
    struct Gem {
        int colour = 0;
        float gemAlpha = 1;
        float shadowAlpha = 0.5f;
        int id = 0; // tells the gem objects apart when they move between cells
    };
    struct AnimationSlot {
        Animation animation;
        bool set = false;
        int gemId = 0; // the gem objects the animation drives
        float time = 0;
    };

    bool CreateGem(int cell, int colour) override;
    void ReleaseGem(int cell) override;
    void MoveGem(int from, int to) override;
    void SetGemColour(int cell, int colour) override;
    void SetGemFade(int cell, float gemAlpha, float shadowAlpha) override;
    void SetAnimationTime(int index, float seconds) override;
    void ClearAnimation(int index) override;
    void SetAnimation(int index, const Animation& animation) override;
    std::optional<int> HoveredGem() const override { return hoveredGem_; }
    std::optional<int> HoveredTile() const override { return hoveredTile_; }
    void ClearHover() override;
    void RefreshHover() override;

    // Moves the pointer onto a cell (or off the board) and picks the hover there.
    void PointAt(std::optional<int> cell);
    // Makes CreateGem fail once this many more gems have been created.
    void FailCreateAfter(int successes) { createsBeforeFailure_ = successes; }

    const std::optional<Gem>& GemAt(int cell) const { return gems_[cell]; }
    const AnimationSlot& AnimationAt(int index) const { return animations_[index]; }
    // The cell whose gem objects an animation drives now, if they still exist.
    std::optional<int> AnimatedCell(int index) const;

private:
    std::array<std::optional<Gem>, kCellCount> gems_;
    std::array<AnimationSlot, kAnimationCount> animations_;
    std::optional<int> pointer_;
    std::optional<int> hoveredGem_;
    std::optional<int> hoveredTile_;
    std::optional<int> createsBeforeFailure_;
    int nextId_ = 1;
};

} // namespace puzzle
