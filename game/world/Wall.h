#pragma once

#include "game/object3d/GameObject3D.h"

#include <array>
#include <cstdint>

namespace engine {
class AnimUVController;
}

namespace game {

// A wall piece on one cell edge. Its kind (the object kind) says what it is: a plain wall that
// characters push and break, a fixed wall, a false wall, or one side of a portal pair whose
// portal-in sends a character to the portal-out of the same id. All pieces share the models of
// the wall template.
class Wall : public GameObject3D {
public:
    static constexpr engine::ClassId kClassId = 0x2810;
    static constexpr const char* kModelFile = "Wall2.x";
    static constexpr const char* kTemplateName = "WallTemplate1";
    static constexpr const char* kPortalInAnimation = "PortlIn.uva";
    static constexpr const char* kPortalOutAnimation = "PortlOut.uva";
    static constexpr const char* kShader2 = "Shader_2A";
    static constexpr const char* kShader3 = "Shader_3A";
    static constexpr const char* kStartSound = "pw10a030.wav";
    static constexpr float kPortalInRate = 15.0f;
    static constexpr float kPortalOutRate = 10.0f;
    // A portal animation started on demand runs this long.
    static constexpr std::uint32_t kPortalAnimationMs = 2000;
    // The theme texture that a stopped portal shows.
    static constexpr std::size_t kStoppedPortalTexture = 3;
    static constexpr std::uint32_t kAtRest = 0;
    static constexpr std::uint32_t kSliding = 1;

    Wall();

    bool IsKindOf(std::uint32_t id) const override;
    engine::ClassId GetClassId() const override;
    // Loads the kind's theme textures, shares the template's models, puts the theme textures on the
    // two wall materials and starts a type-1 portal's looping animation.
    void Activate() override;
    // Slides, animates, plays the start sound once and stops an on-demand portal animation after
    // two seconds.
    void Update() override;

    virtual void StartSliding() { slideState = kSliding; }
    // Kinds 74 and 75 start the portal-out animation, 136 and 137 the portal-in animation.
    virtual void StartPortalAnimation();
    // While sliding: arrives exactly on the target once within one step of it, else moves on.
    virtual void SlideStep();

    std::uint8_t GetPortalInId() const;
    std::uint8_t GetPortalOutId() const;
    void StartPortalInAnimation();
    void StartPortalOutAnimation();
    void StopPortalAnimation();
    // Starts the named snippet (BUILD or BREAK) from its first frame and keeps its name.
    void StartSnippet(const char* name);
    // True once the BREAK snippet has ended: the piece then leaves its grid.
    bool IsBroken() const { return broken_; }

    std::uint32_t slideState = kAtRest;
    std::uint8_t portalId = 0;
    std::uint32_t portalAnimationStart = 0;
    std::array<float, 3> targetPosition {};
    std::array<float, 3> velocity {};
    std::uint32_t targetColumn = 0;
    std::uint32_t targetRow = 0;
    engine::AnimUVController* uvController = nullptr;

protected:
    bool broken_ = false;

private:
    void StartPortalLoop(const char* animation, float rate);
};

// A piece on a column edge, kept in grid A.
class WallA : public Wall {
public:
    static constexpr engine::ClassId kClassId = 0x2811;
    bool IsKindOf(std::uint32_t id) const override;
    engine::ClassId GetClassId() const override;
    void Update() override;
};

// A piece on a row edge, kept in grid B.
class WallB : public Wall {
public:
    static constexpr engine::ClassId kClassId = 0x2812;
    bool IsKindOf(std::uint32_t id) const override;
    engine::ClassId GetClassId() const override;
    void Update() override;
};

// The template whose models every wall piece shares; made by the level build.
extern Wall* WallTemplate;
// Keeps the wall start sound from playing more than once; constructing a wall clears it.
extern bool WallStartSoundPlayed;

// The template: "Wall2.x" in the art folder, kind 2, activated and reset.
void CreateWallTemplate();
void DeleteWallTemplate();
// A new piece of the kind for its grid, turned to the kind's heading; null for a kind that makes
// no wall piece.
std::unique_ptr<WallA> CreateWallA(std::uint16_t kind);
std::unique_ptr<WallB> CreateWallB(std::uint16_t kind);

} // namespace game
