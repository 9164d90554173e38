/*
 * Checks the camera's state and view matrix against eye and aim points worked out by hand. A
 * shared fixture puts one hero in the session's local slot; the tests of the views then pick a
 * mode, change a heading or a position, call Update and read the results. Game positions are (x,
 * y, height) while the matrix works in (x, height, -y), so expected points are written with that
 * swap. The camera reads the hero and the maze size from the session, so a change there is seen by
 * each camera in the test.
 */
#include "game/actors/GameCamera.h"

#include "engine/testing/TestPlatform.h"
#include "game/actors/Character.h"
#include "game/maze/GameSession.h"

#include <cmath>
#include <gtest/gtest.h>

namespace game {
namespace {

constexpr float kPi = 3.14159265f;

// A 3D point through the view matrix (row vectors).
engine::Vector3 ToView(const engine::Matrix& m, const engine::Vector3& p)
{
    // Row 3 is the translation and is added without a factor, as a point has an implied w of 1.
    return { p.x * m[0][0] + p.y * m[1][0] + p.z * m[2][0] + m[3][0],
        p.x * m[0][1] + p.y * m[1][1] + p.z * m[2][1] + m[3][1],
        p.x * m[0][2] + p.y * m[1][2] + p.z * m[2][2] + m[3][2] };
}

float Distance(const engine::Vector3& a, const engine::Vector3& b)
{
    return std::hypot(a.x - b.x, a.y - b.y, a.z - b.z);
}

// The view looks from `eye` at `aim`: the eye is the view's origin and the aim lies straight
// ahead on the view's -z axis; the view's x axis stays level.
void ExpectLooksAt(const engine::Matrix& view, const engine::Vector3& eye, const engine::Vector3& aim)
{
    const engine::Vector3 e = ToView(view, eye);
    EXPECT_NEAR(e.x, 0.0f, 1e-3f);
    EXPECT_NEAR(e.y, 0.0f, 1e-3f);
    EXPECT_NEAR(e.z, 0.0f, 1e-3f);
    const engine::Vector3 a = ToView(view, aim);
    EXPECT_NEAR(a.x, 0.0f, 1e-3f);
    EXPECT_NEAR(a.y, 0.0f, 1e-3f);
    EXPECT_NEAR(a.z, -Distance(eye, aim), 1e-3f);
    // Row 1 is where the world's up axis goes; with no x part the picture does not roll. The bound
    // is tighter than the others because no position is multiplied in.
    EXPECT_NEAR(view[1][0], 0.0f, 1e-6f);
}

struct GameCameraTest : ::testing::Test {
    GameCameraTest()
    {
        // Members are built before this body runs, so `camera` is made before the size and the
        // hero are in the session, while a camera made inside a test is made after.
        Maze& session = GameSession();
        session.rules.width = session.rules.height = 16;
        session.players.localSlot = 0;
        session.players.slots[0].character = &hero;
        hero.SetPosition(35.0f, 45.0f, 0.0f);
    }
    engine::test::TestPlatform env;
    Character hero;
    GameCamera camera;
};

TEST_F(GameCameraTest, StartsFollowingFromAQuarterTurn)
{
    GameCamera fresh;
    EXPECT_EQ(fresh.ViewMode(), GameCamera::kHighFollow);
    EXPECT_FLOAT_EQ(fresh.heading, kPi / 2);
    EXPECT_EQ(fresh.Followed(), &hero);
    EXPECT_EQ(fresh.GetHeadingByte(), 128);
}

TEST_F(GameCameraTest, OverviewCirclesTheMazeCentreBySize)
{
    struct Case {
        std::uint32_t side;
        float height;
        float radius;
    };
    const Case cases[] = { { 8, 150.0f, 150.5f }, { 12, 200.5f, 170.0f }, { 16, 240.0f, 280.5f } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.side);
        GameSession().rules.width = GameSession().rules.height = c.side;
        // The new size goes in before the mode is set, and the centre is checked before any
        // Update, so setting the mode must already be enough to find it.
        camera.SetViewMode(GameCamera::kOverview);
        // A cell is 10 units wide, so the middle lies at half of side x 10: 40, 60 and 80 for the
        // three sizes.
        const float centre = 5.0f * static_cast<float>(c.side);
        EXPECT_FLOAT_EQ(camera.CentreX(), centre);
        EXPECT_FLOAT_EQ(camera.CentreY(), centre);
        EXPECT_EQ(camera.angles[1], 224);
        // Heading 0 puts the eye on the +y side and a quarter turn on the +x side. For side 8 at
        // heading 0 the eye is at x 40, y 40 + 150.5 = 190.5.
        for (const float heading : { kPi / 2, 0.0f, 2.0f }) {
            camera.heading = heading;
            camera.Update();
            const float eyeX = centre + c.radius * std::sin(heading);
            const float eyeY = centre + c.radius * std::cos(heading);
            EXPECT_NEAR(camera.position[0], eyeX, 1e-3f);
            EXPECT_NEAR(camera.position[1], eyeY, 1e-3f);
            EXPECT_FLOAT_EQ(camera.position[2], c.height);
            ExpectLooksAt(camera.view, { eyeX, c.height, -eyeY }, { centre, 0.0f, -centre });
        }
    }
}

TEST_F(GameCameraTest, FollowViewsKeepTheirAngleAndAimAboveTheHero)
{
    struct Case {
        std::uint32_t mode;
        float height;
        float radius;
    };
    const Case cases[] = { { GameCamera::kHighFollow, 80.0f, 100.5f }, { GameCamera::kLowFollow, 40.0f, 59.5f } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        camera.heading = 0.0f;
        camera.SetViewMode(c.mode);
        for (const std::uint8_t heroHeading : { 0, 96 }) {
            // However the hero turns, the eye stays at the camera's heading (+y at heading 0).
            hero.SetHeading(heroHeading);
            camera.Update();
            EXPECT_FLOAT_EQ(camera.position[0], 35.0f);
            // From y 45 this gives 145.5 in the high view and 104.5 in the low one; the aim is 10
            // above the floor at the hero's own x and y.
            EXPECT_FLOAT_EQ(camera.position[1], 45.0f + c.radius);
            EXPECT_FLOAT_EQ(camera.position[2], c.height);
            ExpectLooksAt(camera.view, { 35.0f, c.height, -(45.0f + c.radius) }, { 35.0f, 10.0f, -45.0f });
        }
        // Eye and aim must both move with the hero in a single Update, with no lag: in the high
        // view the eye's y becomes 20 + 100.5 = 120.5.
        hero.SetPosition(60.0f, 20.0f, 0.0f);
        camera.Update();
        EXPECT_FLOAT_EQ(camera.TargetPoint().x, 60.0f);
        ExpectLooksAt(camera.view, { 60.0f, c.height, -(20.0f + c.radius) }, { 60.0f, 10.0f, -20.0f });
        // The next mode's case expects the hero back at the fixture's place.
        hero.SetPosition(35.0f, 45.0f, 0.0f);
    }
}

TEST_F(GameCameraTest, ViewFromTheHeroTurnsWithItAtOnce)
{
    camera.SetViewMode(GameCamera::kFromCharacter);
    struct Case {
        std::uint8_t heroHeading;
        float angle; // ((heading + 64) mod 256) x 0.024639811
    };
    // The third case covers the wrap: 200 + 64 = 264, which becomes 8. The factor is about 2 pi /
    // 255, so 64 steps give 1.577, slightly more than a quarter turn.
    const Case cases[] = { { 0, 64 * 0.024639811f }, { 64, 128 * 0.024639811f }, { 200, 8 * 0.024639811f } };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.heroHeading));
        hero.SetHeading(c.heroHeading);
        camera.Update();
        EXPECT_FLOAT_EQ(camera.position[2], 15.0f);
        // 60.5 ahead along the hero's heading, 15 below the floor, from 15 above it.
        const engine::Vector3 aim { 35.0f + 60.5f * std::sin(c.angle), -15.0f, -(45.0f - 60.5f * std::cos(c.angle)) };
        ExpectLooksAt(camera.view, { 35.0f, 15.0f, -45.0f }, aim);
    }
}

TEST_F(GameCameraTest, StillViewKeepsTheLastMatrix)
{
    // A following view is built first so that the matrix to be kept is a real one, not the one a
    // new camera starts with.
    camera.SetViewMode(GameCamera::kLowFollow);
    camera.Update();
    const engine::Matrix before = camera.view;
    camera.SetViewMode(GameCamera::kStill);
    // Hero and heading both change, so a matrix rebuilt from either would differ from the saved
    // one.
    hero.SetPosition(5.0f, 5.0f, 0.0f);
    camera.heading = 1.0f;
    camera.Update();
    EXPECT_EQ(camera.view.m, before.m);
}

TEST_F(GameCameraTest, WithoutAHeroTheFollowViewsStayPut)
{
    GameSession().players.slots[0].character = nullptr;
    camera.SetViewMode(GameCamera::kHighFollow);
    // Taken after the mode is set, so the comparison covers Update alone.
    const engine::Matrix before = camera.view;
    camera.Update();
    EXPECT_EQ(camera.Followed(), nullptr);
    EXPECT_EQ(camera.view.m, before.m);
}

TEST_F(GameCameraTest, CurseSpinsTheViewOnlyWhereCameraKeysAreAllowed)
{
    struct Case {
        std::uint8_t kindFlags;
        std::uint8_t playFlags;
        float turned;
    };
    // The spin needs both flags: the curse on the followed hero and the session's permission for
    // camera keys. With either missing, the heading stays at 1.0.
    const Case cases[] = {
        { Character::kCameraCursed, Maze::kCameraKeys, GameCamera::kCurseSpin },
        { Character::kCameraCursed, 0, 0.0f }, // a local multiplayer game: no spin
        { 0, Maze::kCameraKeys, 0.0f },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kindFlags) * 1000 + c.playFlags);
        hero.kindFlags = c.kindFlags;
        GameSession().rules.playFlags = c.playFlags;
        camera.SetViewMode(GameCamera::kOverview);
        camera.heading = 1.0f;
        camera.Update();
        EXPECT_FLOAT_EQ(camera.heading, 1.0f + c.turned);
        // The overview is placed at the spun heading in the same frame.
        EXPECT_NEAR(camera.position[0], camera.CentreX() + camera.Radius() * std::sin(1.0f + c.turned), 1e-3f);
    }
}

TEST_F(GameCameraTest, LevelStartTakesTheStoredModeWhenAllowed)
{
    struct Case {
        std::uint8_t flags;
        std::uint32_t stored;
        std::uint32_t mode;
        std::uint8_t flagsAfter;
    };
    // Bit mode + 1 of the flags allows a mode. 0x12 has bits 1 and 4, so modes 0 and 3 are
    // allowed: stored 1 is refused, 2 is refused, 3 is taken. With 0x40 no mode's bit is set, so
    // bit 1 is added, giving 0x42.
    const Case cases[] = {
        { 0x1E, 2, 2, 0x1E }, { 0x12, 1, 3, 0x12 }, // the next allowed after the stored one
        { 0x04, 3, 1, 0x04 }, // round past 3 to 0, then 1
        { 0x40, 1, 0, 0x42 }, // none: the overview is allowed and taken
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.flags));
        std::uint8_t flags = c.flags;
        camera.TakeStoredMode(flags, c.stored);
        EXPECT_EQ(camera.ViewMode(), c.mode);
        EXPECT_EQ(flags, c.flagsAfter);
    }
}

TEST_F(GameCameraTest, MazeEndKeepsTheCharacterAndStillViewsAsTheOverview)
{
    // Indexed by mode, so it needs an entry for each value below kModeCount. Modes 0 to 2 are
    // stored as they are; the later ones become 0.
    const std::uint32_t stored[] = { 0, 1, 2, 0, 0 };
    for (std::uint32_t mode = 0; mode < GameCamera::kModeCount; ++mode) {
        camera.SetViewMode(mode);
        EXPECT_EQ(camera.StoredViewMode(), stored[mode]);
    }
}

} // namespace
} // namespace game
