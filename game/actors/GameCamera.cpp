/*
 * Turns a view mode into an eye position and a view matrix. SetViewMode stores the mode with the
 * numbers it needs, and Update adds any spin to the heading and lets one Place function build the
 * matrix from them. The Place functions do not ask the session again, so SetViewMode has to run
 * once more when the maze's size or the local character changes. Positions are kept as maze x,
 * maze y and height, but go into the matrix as x, height and minus y.
 */
#include "game/actors/GameCamera.h"

#include "engine/core/GlobalState.h"
#include "game/actors/Character.h"
#include "game/actors/SessionCharacters.h"
#include "game/maze/GameSession.h"

#include <cmath>
#include <iterator>

namespace game {

GameCamera* TheGameCamera = nullptr;

namespace {
[[maybe_unused]] const bool kGameCameraRegistered = engine::globals::RegisterValue("TheGameCamera", TheGameCamera);

struct ModeView {
    float height;
    float radius;
};

// The follow views and the view from the character, by mode 1 to 3.
constexpr ModeView kCharacterViews[] = { { 80.0f, 100.5f }, { 40.0f, 59.5f }, { 15.0f, 60.5f } };

// The overview by maze width: 8, 12 and every other width.
constexpr ModeView kOverviews[] = { { 150.0f, 150.5f }, { 200.5f, 170.0f }, { 240.0f, 280.5f } };
constexpr std::uint8_t kOverviewTilt = 224;

// The shot flag that allows each mode 0 to 3.
constexpr std::uint8_t kModeFlags[] = { Maze::kShot0, Maze::kShot1, Maze::kShot2, Maze::kShot3 };

// The followed views aim 10 units above the floor; the view from the character aims 30 below its
// eye.
constexpr float kFollowAimHeight = 10.0f;
constexpr float kCharacterAimDrop = 30.0f;
// A byte angle to radians as the view from the character turns it (slightly more than 2 pi / 256).
constexpr float kCharacterHeadingToRadians = 0.024639811f;

const engine::Vector3 kUp { 0.0f, 1.0f, 0.0f };

} // namespace

GameCamera::GameCamera()
{
    Init();
}

void GameCamera::Init()
{
    heading = kStartHeading;
    centreX_ = centreY_ = overviewHeight_ = 0.0f;
    height_ = radius_ = 0.0f;
    targetPoint_ = {};
    // Comes last because it fills height_ and radius_, which the lines above clear. Called from
    // the constructor, it runs this class's version even for a derived camera.
    SetViewMode(kHighFollow);
}

void GameCamera::SetViewMode(std::uint32_t mode)
{
    viewMode_ = mode;
    if (mode == kOverview) {
        const Maze& session = GameSession();
        // The halving is done in whole cells before the scaling by 10: width 12 gives 60, width 9
        // gives 40.
        centreX_ = 10.0f * static_cast<float>(session.rules.width / 2);
        centreY_ = 10.0f * static_cast<float>(session.rules.height / 2);
        const ModeView& view = kOverviews[session.rules.width == 8 ? 0 : session.rules.width == 12 ? 1 : 2];
        overviewHeight_ = view.height;
        radius_ = view.radius;
        SetAngles(0, kOverviewTilt, 0);
    } else if (mode <= kFromCharacter) {
        followed_ = LocalCharacter();
        height_ = kCharacterViews[mode - 1].height;
        radius_ = kCharacterViews[mode - 1].radius;
    }
}

void GameCamera::Update()
{
    if (HasError())
        return;
    const Character* local = LocalCharacter();
    // The spin is added before the eye is placed, so it shows in the same frame. It is a fixed
    // step per call, not scaled by time: twelve calls make a full circle.
    if (local && (local->kindFlags & Character::kCameraCursed) && (GameSession().rules.playFlags & Maze::kCameraKeys))
        heading += kCurseSpin;
    switch (viewMode_) {
    case kOverview:
        PlaceOverview();
        break;
    case kHighFollow:
    case kLowFollow:
        PlaceFollowing();
        break;
    case kFromCharacter:
        PlaceFromCharacter();
        break;
    default:
        break;
    }
}

void GameCamera::PlaceOverview()
{
    // Heading pi/2 puts the eye on the +x side: an 8 by 8 maze has its centre at (40, 40), so the
    // eye starts at (190.5, 40), 150 high.
    const float eyeX = centreX_ + radius_ * std::sin(heading);
    const float eyeY = centreY_ + radius_ * std::cos(heading);
    position = { eyeX, eyeY, overviewHeight_ };
    view = engine::BuildLookAtMatrix({ eyeX, overviewHeight_, -eyeY }, { centreX_, 0.0f, -centreY_ }, kUp);
}

void GameCamera::PlaceFollowing()
{
    if (!followed_)
        return;
    // The third coordinate is stored for TargetPoint but does not steer the view: eye and aim
    // heights are fixed, so a character that rises or falls leaves the picture level.
    targetPoint_ = { followed_->position[0], followed_->position[1], followed_->position[2] };
    const float eyeX = targetPoint_.x + radius_ * std::sin(heading);
    const float eyeY = targetPoint_.y + radius_ * std::cos(heading);
    position = { eyeX, eyeY, height_ };
    view = engine::BuildLookAtMatrix(
        { eyeX, height_, -eyeY }, { targetPoint_.x, kFollowAimHeight, -targetPoint_.y }, kUp);
}

void GameCamera::PlaceFromCharacter()
{
    if (!followed_)
        return;
    targetPoint_ = { followed_->position[0], followed_->position[1], followed_->position[2] };
    const std::uint8_t characterHeading = followed_->Heading();
    // The added quarter turn of 64 wraps in the byte (200 becomes 8) and fits the sine and cosine
    // below to the character's heading: heading 0 gives about pi/2, so the aim lies along +x.
    const float a = static_cast<float>(static_cast<std::uint8_t>(characterHeading + 64)) * kCharacterHeadingToRadians;
    position = { targetPoint_.x, targetPoint_.y, height_ };
    view = engine::BuildLookAtMatrix({ targetPoint_.x, height_, -targetPoint_.y },
        { targetPoint_.x + radius_ * std::sin(a), height_ - kCharacterAimDrop,
            -(targetPoint_.y - radius_ * std::cos(a)) },
        kUp);
}

bool GameCamera::ModeAllowed(std::uint32_t mode, std::uint8_t shotFlags)
{
    return mode < std::size(kModeFlags) && (shotFlags & kModeFlags[mode]) != 0;
}

void GameCamera::TakeStoredMode(std::uint8_t& shotFlags, std::uint32_t storedMode)
{
    for (std::uint32_t n = 0; n < std::size(kModeFlags); ++n) {
        // A stored mode 2 with only modes 0 and 1 allowed tries 2 and 3, then takes 0.
        const std::uint32_t mode = (storedMode + n) % std::size(kModeFlags);
        if (ModeAllowed(mode, shotFlags)) {
            SetViewMode(mode);
            return;
        }
    }
    // The flags are the caller's own, so ModeAllowed accepts the overview from here on too.
    shotFlags |= Maze::kShot0;
    SetViewMode(kOverview);
}

std::uint32_t GameCamera::StoredViewMode() const
{
    return viewMode_ >= kFromCharacter ? kOverview : viewMode_;
}

} // namespace game
