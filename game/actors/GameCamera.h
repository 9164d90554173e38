#pragma once

#include "engine/render/Camera.h"

#include <cstdint>

namespace game {

class Character;

// The one camera of a maze run. Every frame it places its eye and aim from its view mode: an
// overview circling the maze's middle, two heights of a view following the local player's
// character, a low view from the character along its heading, or a still camera that keeps its
// last matrix. Its heading (radians, pi/2 at the start) turns only by the camera keys and a reset
// (the session's update and level build) and by the camera curse; the modes never change it.
class GameCamera : public engine::Camera {
public:
    static constexpr std::uint32_t kOverview = 0;
    static constexpr std::uint32_t kHighFollow = 1;
    static constexpr std::uint32_t kLowFollow = 2;
    static constexpr std::uint32_t kFromCharacter = 3;
    static constexpr std::uint32_t kStill = 4;
    static constexpr std::uint32_t kModeCount = 5;
    static constexpr float kStartHeading = 1.5707964f;
    // The camera curse turns the view by 30 degrees a frame.
    static constexpr float kCurseSpin = 0.5235988f;

    // Heading pi/2, the maze's centre and overview height cleared, high follow mode.
    GameCamera();

    void Init();
    // Stores the mode and runs its set-up: the overview takes the maze's centre, height and
    // radius from its size; the follow views and the view from the character take the local
    // player's character as it is now. Mode 4 and unknown modes set up nothing.
    virtual void SetViewMode(std::uint32_t mode);
    void ResetHeading() { heading = kStartHeading; }
    // Nothing while the error word is set. A camera-cursed local character spins the heading when
    // the maze's shot flags allow camera keys; then the mode places the eye and builds the view
    // matrix.
    void Update() override;

    // Whether the maze's shot flags allow a view mode (4 never is).
    static bool ModeAllowed(std::uint32_t mode, std::uint8_t shotFlags);
    // At a level's start, after the session chose its first mode: the mode the preferences kept, or
    // the next allowed one after it in the order 0, 1, 2, 3, 0 ...; with none allowed the overview
    // is allowed and taken.
    void TakeStoredMode(std::uint8_t& shotFlags, std::uint32_t storedMode);
    // What the game preferences keep of the mode at the maze's end: the character and still views
    // are kept as the overview.
    std::uint32_t StoredViewMode() const;

    std::uint32_t ViewMode() const { return viewMode_; }
    const Character* Followed() const { return followed_; }
    // Where the mode looks at; the follow views copy the character's position into it.
    const engine::Vector3& TargetPoint() const { return targetPoint_; }
    float Radius() const { return radius_; }
    float Height() const { return height_; }
    float OverviewHeight() const { return overviewHeight_; }
    float CentreX() const { return centreX_; }
    float CentreY() const { return centreY_; }

private:
    void PlaceOverview();
    void PlaceFollowing();
    void PlaceFromCharacter();

    std::uint32_t viewMode_ = kHighFollow;
    const Character* followed_ = nullptr;
    engine::Vector3 targetPoint_;
    float centreX_ = 0.0f;
    float centreY_ = 0.0f;
    float overviewHeight_ = 0.0f;
    float height_ = 0.0f;
    float radius_ = 0.0f;
};

// The game's one camera, which the scene draws the 3D world through: made by the game application
// when it starts, null before and after.
extern GameCamera* TheGameCamera;

} // namespace game
