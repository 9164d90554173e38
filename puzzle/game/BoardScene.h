#pragma once

#include <optional>
#include <vector>

namespace puzzle {

// Scene coordinates: x along the columns, z along the rows, y up.
struct Vector3 {
    float x = 0;
    float y = 0;
    float z = 0;
    friend bool operator==(const Vector3&, const Vector3&) = default;
};

struct AnimationKey {
    float time = 0; // seconds
    Vector3 value;
    friend bool operator==(const AnimationKey&, const AnimationKey&) = default;
};

// How a keyframe animation plays; combined as bits.
enum AnimationOption : unsigned {
    kAnimationOpen = 0x01, // holds the last key after the end
    kAnimationClosed = 0x02, // loops
    kAnimationLinearPosition = 0x04,
    kAnimationScaleAndRotation = 0x10,
    kAnimationPosition = 0x20,
};

enum class GemPart { Gem, Shadow };

// A keyframe animation of one frame of a gem: the gem itself or its shadow.
struct Animation {
    int cell = 0; // the cell whose gem objects are driven, at the time the animation is set
    GemPart part = GemPart::Gem;
    unsigned options = 0;
    std::vector<AnimationKey> scaleKeys;
    std::vector<AnimationKey> positionKeys;
};

inline constexpr int kAnimationCount = 6;

// What the game board needs of the 3D scene: the gem objects of each cell, the six keyframe
// animations, and the hover under the mouse pointer. Cells are board indices (row * 9 + column).
class BoardScene {
public:
    virtual ~BoardScene() = default;

    // Creates the gem and its shadow on an empty cell, at rest, with the colour's texture.
    // False when the scene could not build them; nothing is left on the cell then.
    [[nodiscard]] virtual bool CreateGem(int cell, int colour) = 0;
    // Removes and releases the gem objects of a cell (nothing when it has none); a hover on that
    // gem ends with it.
    virtual void ReleaseGem(int cell) = 0;
    // Hands the gem objects of `from` (and any animation driving them) to the empty cell `to`.
    virtual void MoveGem(int from, int to) = 0;
    virtual void SetGemColour(int cell, int colour) = 0;
    // The gem's and its shadow's opacity (the shadow rests at 0.5).
    virtual void SetGemFade(int cell, float gemAlpha, float shadowAlpha) = 0;

    // Animations 0..5. Setting a time moves the frames it drives to that time's keys.
    virtual void SetAnimationTime(int index, float seconds) = 0;
    // Releases the animation and puts an empty one in its place.
    virtual void ClearAnimation(int index) = 0;
    // Gives the empty animation its frame, options and keys; it starts at time 0.
    virtual void SetAnimation(int index, const Animation& animation) = 0;

    // The cell whose gem, or whose tile, is under the pointer.
    virtual std::optional<int> HoveredGem() const = 0;
    virtual std::optional<int> HoveredTile() const = 0;
    virtual void ClearHover() = 0;
    // Picks the hover again at the pointer's current position.
    virtual void RefreshHover() = 0;
};

} // namespace puzzle
