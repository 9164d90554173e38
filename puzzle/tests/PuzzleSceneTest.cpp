/*
 * Builds the 3D scene from art files on a software device and checks its meshes, camera, picking,
 * gem objects and load errors. The fixture joins a scene and a game board to each other, and its
 * projection helpers turn scene points into window pixels, so the hover tests can aim at a tile, a
 * gem or a shadow. Tests check `built` before using the camera or device, because a failed build
 * ends the fixture's setup early.
 */
#include "puzzle/scene/PuzzleScene.h"

#include "PuzzleTestSupport.h"
#include "platform/d3d/Device3D.h"
#include "platform/d3d/Renderer3D.h"
#include "platform/msgbox/MessageBox.h"
#include "puzzle/game/CGameBoard.h"
#include "puzzle/headless/RecordingMotifPlayer.h"
#include "puzzle/headless/ScriptedDialogs.h"
#include "puzzle/retained/Geometry.h"
#include "puzzle/scene/BoardMeshes.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

namespace puzzle {
namespace {

// Unlike a log that also notes the icon, this one keeps only the title and text, so expected
// strings carry no error suffix.
class SceneMessageLog final : public platform::MessageBox {
public:
    platform::MessageAnswer Show(
        const std::string& title, const std::string& text, platform::MessageButtons, platform::MessageIcon) override
    {
        shown.push_back(title + ": " + text);
        return platform::MessageAnswer::Ok;
    }
    std::vector<std::string> shown;
};

// Without the environment variable the path is relative, so the tests then depend on the directory
// they are started from.
std::string ArtFolder()
{
    const char* dist = std::getenv("ZORBY_DIST");
    return dist ? std::string(dist) + "/LUMO" : "LUMO";
}

// The scene over a board, built from the generated art, on a 640 x 480 software device.
struct SceneFixture {
    explicit SceneFixture(std::string art = ArtFolder(), bool perspective = true)
        : registry(folder.File("registry.txt"))
        , profile(registry)
        , scene(messages, std::move(art))
        , board(clock, scene, motifs, dialogs, profile, folder.Path().string())
    {
        // The board receives the scene in its constructor, so the link back can only be made once
        // both exist. It is made before the scene is built.
        scene.AttachBoard(board);
        built = scene.CreateSceneRoot() && scene.BuildScene(true);
        // A failed build leaves the device null and the camera not set, but the object still
        // exists, so a test can read `built` and the messages.
        if (!built)
            return;
        target = std::make_shared<platform::MemorySurface>(640, 480, platform::PixelFormat::Rgb565());
        EXPECT_EQ(renderer.CreateDevice(platform::kRgbDeviceGuid, target, device), 0u);
        EXPECT_EQ(scene.CreateRenderDevice(*device), 0u);
        scene.SetCamera(perspective);
    }

    // The viewport goes before the device it draws on.
    ~SceneFixture() { scene.ReleaseRenderDevice(); }

    // Where a point of the scene shows in the window.
    std::pair<int, int> Project(const Vector3& point) const
    {
        // The inverse of the camera's world transform takes the point into camera space, where z
        // is depth. Dividing by z gives its place on the view plane at depth 1, so the point must
        // lie in front of the camera.
        const auto view = rm::Inverse(scene.Camera()->WorldTransform());
        const Vector3 c = rm::TransformPoint(point, *view);
        float l, r, b, t;
        scene.GetViewport()->GetPlane(l, r, b, t);
        // The plane's limits are mapped to -1..1, then to pixels, with y turned over because
        // window rows count downwards. A point in the middle of the view gives 0, 0 and so pixel
        // 320, 240.
        const float x = (c.x / c.z - (l + r) / 2) / ((r - l) / 2);
        const float y = (c.y / c.z - (b + t) / 2) / ((t - b) / 2);
        return { int(std::floor((x + 1) / 2 * 640)), int(std::floor((1 - y) / 2 * 480)) };
    }
    std::pair<int, int> TileCentre(int cell) const
    {
        // A tile runs from 0.2 to 1.1 past its cell number, so its middle is at 0.65: column 4
        // spans 4.2 to 5.1, with its centre at 4.65.
        const BoardPoint p = CellPoint(cell);
        return Project({ float(p.x) + 0.65f, 0, float(p.y) + 0.65f });
    }
    std::pair<int, int> GemCentre(int cell) const
    {
        // The same spot as the tile centre but 0.45 higher, which aims at the body of the gem and
        // not at the tile under it.
        const BoardPoint p = CellPoint(cell);
        return Project({ float(p.x) + 0.65f, 0.45f, float(p.y) + 0.65f });
    }

    // Members are constructed in this order, whatever the initialiser list says: the registry
    // needs the folder, the profile needs the registry, and the board needs the clock, scene,
    // motifs, dialogs and profile. Moving one can hand an unbuilt object to another.
    test::TempFolder folder;
    platform::RegistryStore registry;
    ProfileStore profile;
    SceneMessageLog messages;
    platform::ManualClock clock { 1000 };
    RecordingMotifPlayer motifs;
    ScriptedDialogs dialogs;
    PuzzleScene scene;
    CGameBoard board;
    bool built = false;
    platform::Renderer3D renderer;
    std::shared_ptr<platform::MemorySurface> target;
    std::unique_ptr<platform::Device3D> device;
};

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(PuzzleSceneTest, BoardMeshIsThirteenTexturedQuadsOfTheTable)
{
    SceneFixture f;
    ASSERT_TRUE(f.built);
    const rm::MeshGroup& group = f.scene.BoardMesh()->Groups()[0];
    EXPECT_EQ(group.verticesPerFace, 4u);
    // Thirteen quads of four vertices each; quad n starts at vertex 4 * n, so the last one
    // sampled, quad 12, starts at vertex 48.
    ASSERT_EQ(group.vertices.size(), 52u);
    struct Row {
        int quad;
        Vector3 first;
        Vector3 normal;
        float u, v;
    };
    const Row rows[] = {
        { 0, { 0, -0.2f, 0 }, { -1, 0, 0 }, 0, 0 },
        { 2, { 9.2f, 0, 9.2f }, { -1, 0, 0 }, 0.97f, 0.97f },
        { 5, { 0.1f, 0, 0.1f }, { 0, 0, 1 }, 0.03f, 0.03f },
        { 8, { 0, 0, 0 }, { 0, 1, 0 }, 0.02f, 0.02f },
        { 12, { 0.1f, -0.1f, 0.1f }, { 0, 1, 0 }, 0.04f, 0.04f },
    };
    for (const Row& row : rows) {
        const rm::MeshVertex& v = group.vertices[row.quad * 4];
        ExpectNear(v.position, row.first);
        ExpectNear(v.normal, row.normal);
        EXPECT_FLOAT_EQ(v.u, row.u) << row.quad;
        EXPECT_FLOAT_EQ(v.v, row.v) << row.quad;
    }
    EXPECT_TRUE(group.texture);
}

TEST(PuzzleSceneTest, EachTileIsRaisedAndShowsItsNinthOfTheBoardPicture)
{
    SceneFixture f;
    ASSERT_TRUE(f.built);
    const int cells[] = { 0, 8, 40, 72, 80 };
    for (int cell : cells) {
        const BoardPoint p = CellPoint(cell);
        // Twenty vertices are five quads: four sides in 0..15 and the top in 16..19.
        const rm::MeshGroup& group = f.scene.TileMesh(cell)->Groups()[0];
        ASSERT_EQ(group.vertices.size(), 20u);
        // The top is the fifth quad, its corners (x0, z0), (x0, z1), (x1, z1), (x1, z0).
        const float x0 = p.x + 0.2f, x1 = p.x + 1.1f, z0 = p.y + 0.2f, z1 = p.y + 1.1f;
        const Vector3 corners[] = { { x0, 0, z0 }, { x0, 0, z1 }, { x1, 0, z1 }, { x1, 0, z0 } };
        // The picture is split 9 by 9, and each top shows the part at its own column and row:
        // column 4 runs from u = 4/9 to 5/9. The order must match `corners`, because both are read
        // with the same index.
        const std::pair<float, float> uvs[] = { { p.x / 9.0f, p.y / 9.0f }, { p.x / 9.0f, (p.y + 1) / 9.0f },
            { (p.x + 1) / 9.0f, (p.y + 1) / 9.0f }, { (p.x + 1) / 9.0f, p.y / 9.0f } };
        for (int i = 0; i < 4; ++i) {
            const rm::MeshVertex& v = group.vertices[16 + i];
            ExpectNear(v.position, corners[i]);
            ExpectNear(v.normal, { 0, 1, 0 });
            EXPECT_FLOAT_EQ(v.u, uvs[i].first);
            EXPECT_FLOAT_EQ(v.v, uvs[i].second);
        }
        // The sides reach down to the board's floor.
        ExpectNear(group.vertices[0].position, { x0, -0.1f, z0 });
        // Vertex 4 opens the second side quad, which faces along +x.
        ExpectNear(group.vertices[4].normal, { 1, 0, 0 });
    }
}

TEST(PuzzleSceneTest, CameraPosesOfBothViews)
{
    for (bool perspective : { true, false }) {
        SceneFixture f(ArtFolder(), perspective);
        ASSERT_TRUE(f.built);
        const platform::Matrix4 world = f.scene.Camera()->WorldTransform();
        // In these matrices row 3 holds the position and row 2 the z axis, the direction in which
        // the camera looks.
        const Vector3 position { world.m[3][0], world.m[3][1], world.m[3][2] };
        const Vector3 axis { world.m[2][0], world.m[2][1], world.m[2][2] };
        if (perspective) {
            ExpectNear(position, { 4.65f, 6.5f, -1.2f });
            ExpectNear(axis, rm::Normalised({ 0, -0.7f, 0.5f }));
            EXPECT_FLOAT_EQ(f.scene.GetViewport()->Field(), 0.8f);
        } else {
            // The second view stands far back with a field 16 times narrower (0.8 / 0.05), so
            // lines of sight are almost parallel while the board still fills a similar part of the
            // window. The board is then about 120 units away, well inside the back limit of 1000.
            ExpectNear(position, { 4.65f, 85, -80 });
            ExpectNear(axis, rm::Normalised({ 0, -0.7f, 0.7f }));
            EXPECT_FLOAT_EQ(f.scene.GetViewport()->Field(), 0.05f);
        }
        EXPECT_FLOAT_EQ(f.scene.GetViewport()->Back(), 1000);
    }
}

TEST(PuzzleSceneTest, HoverFollowsTheNearestPickPastShadowsAndKeepsTheTileOverTheBoard)
{
    SceneFixture f;
    ASSERT_TRUE(f.built);
    auto position = test::LineFreeFullBoard();
    // Only gems 40 and 41 stay, so the tiles aimed at below are not hidden by other gems and gem
    // 41 has a free way to cell 44.
    for (int cell = 0; cell < kCellCount; ++cell)
        if (cell != 40 && cell != 41)
            position.board[cell] = 0;
    ASSERT_TRUE(f.board.RestorePosition(position));

    auto [gx, gy] = f.GemCentre(40);
    f.scene.UpdateHover(gx, gy);
    EXPECT_EQ(f.scene.HoveredGem(), 40);
    EXPECT_FALSE(f.scene.HoveredTile());
    // The highlight is a change of material on the gem's frame; moving away must put the normal
    // one back, which is checked after the next hover.
    EXPECT_EQ(f.scene.GemFrame(40)->GetMaterial(), f.scene.HoverGemMaterial());

    auto [tx, ty] = f.TileCentre(22);
    f.scene.UpdateHover(tx, ty);
    EXPECT_FALSE(f.scene.HoveredGem());
    EXPECT_EQ(f.scene.HoveredTile(), 22);
    EXPECT_EQ(f.scene.GemFrame(40)->GetMaterial(), f.scene.NormalMaterial());
    EXPECT_EQ(f.scene.TileMesh(22)->Groups()[0].material, f.scene.HoverTileMaterial());

    // Between two tiles lies the board itself: the tile hover stays.
    const auto [bx, by] = f.Project({ 2.15f, 0, 2.65f });
    // Tiles of column 1 end at x = 2.1 and those of column 2 begin at 2.2, so 2.15 falls in the
    // gap between them.
    f.scene.UpdateHover(bx, by);
    EXPECT_EQ(f.scene.HoveredTile(), 22);

    // While a gem moves, the hover does not change.
    std::tie(gx, gy) = f.GemCentre(41);
    f.scene.UpdateHover(gx, gy);
    ASSERT_EQ(f.scene.HoveredGem(), 41);
    // The click carries no position: the board acts on what the scene last reported as hovered, so
    // each UpdateHover has to come before its click.
    f.board.OnBoardClick();
    ASSERT_EQ(f.board.State(), TurnState::Selected);
    std::tie(tx, ty) = f.TileCentre(44);
    f.scene.UpdateHover(tx, ty);
    f.board.OnBoardClick();
    ASSERT_EQ(f.board.State(), TurnState::Moving);
    // Nothing advances the clock, so the move is still under way here and tile 44 must stay
    // hovered although the pointer is over tile 0.
    std::tie(tx, ty) = f.TileCentre(0);
    f.scene.UpdateHover(tx, ty);
    EXPECT_EQ(f.scene.HoveredTile(), 44);
}

TEST(PuzzleSceneTest, APointOverAShadowPicksWhatLiesUnderIt)
{
    SceneFixture f;
    ASSERT_TRUE(f.built);
    // Gem 41's shadow reaches over the tile of the empty cell 40.
    ASSERT_TRUE(f.scene.CreateGem(41, 2));
    const auto [sx, sy] = f.Project({ 4.7f, 0.05f, 4.4f });
    // The gem's frame is at x = 5.2 and its shadow starts 0.6 to the left, at 4.6. The aim at x =
    // 4.7 is therefore on the shadow but still above the tile that spans 4.2 to 5.1, and the pick
    // has to go through to that tile.
    f.scene.UpdateHover(sx, sy);
    EXPECT_FALSE(f.scene.HoveredGem());
    EXPECT_EQ(f.scene.HoveredTile(), 40);
}

TEST(PuzzleSceneTest, ChangingTheFaceCountKeepsGemsPlacesTexturesAndHighlight)
{
    SceneFixture f;
    ASSERT_TRUE(f.built);
    ASSERT_TRUE(f.board.RestorePosition(test::LineFreeFullBoard()));
    const auto [gx, gy] = f.GemCentre(30);
    f.scene.UpdateHover(gx, gy);
    ASSERT_EQ(f.scene.HoveredGem(), 30);
    const auto texture = f.scene.GemFrame(30)->GetTexture();
    const Vector3 place = f.scene.GemFrame(30)->Position();
    const auto oldMesh = f.scene.GemFrame(30)->Visuals()[0];

    // The level is stored on the board, and the scene's meshes are replaced by the rebuild that
    // follows, so the order of the two calls matters.
    f.board.SetLevel(3);
    f.scene.RebuildGemMeshes();
    const auto newMesh = f.scene.GemFrame(30)->Visuals();
    ASSERT_EQ(newMesh.size(), 1u);
    EXPECT_NE(newMesh[0], oldMesh);
    // Level 3 has 92 vertices: 180 triangles of a closed sphere.
    EXPECT_EQ(dynamic_cast<const rm::Mesh&>(*newMesh[0]).Groups()[0].faces.size(), 3u * 180);
    EXPECT_EQ(f.scene.GemFrame(30)->GetTexture(), texture);
    ExpectNear(f.scene.GemFrame(30)->Position(), place);
    EXPECT_EQ(f.scene.HoveredGem(), 30);
    EXPECT_EQ(f.scene.GemFrame(30)->GetMaterial(), f.scene.HoverGemMaterial());

    // No rebuild is called after this, so the shading change has to reach the gems already on the
    // board.
    f.scene.SetFlatShading(false);
    EXPECT_EQ(dynamic_cast<const rm::Mesh&>(*f.scene.GemFrame(30)->Visuals()[0]).GetShading(), rm::Shading::Gouraud);
}

TEST(PuzzleSceneTest, GemObjectsSitOnTheirCellWithAShadowOffToTheSide)
{
    SceneFixture f;
    ASSERT_TRUE(f.built);
    ASSERT_TRUE(f.scene.CreateGem(CellIndex(3, 5), 4));
    // The frame's origin is the low corner of the tile, not its centre: column 3, row 5 gives 3.2
    // and 5.2. The shadow is 0.6 lower in x and raised by 0.05, which puts it just above the tile
    // tops at height 0.
    ExpectNear(f.scene.GemFrame(CellIndex(3, 5))->Position(), { 3.2f, 0, 5.2f });
    const rm::Frame* shadow = f.scene.ShadowFrame(CellIndex(3, 5));
    ExpectNear(shadow->Position(), { 2.6f, 0.05f, 5.2f });
    EXPECT_EQ(shadow->AppData(), kShadowAppData);
    EXPECT_FLOAT_EQ(shadow->GetColour().a, 0.5f);
    EXPECT_FALSE(f.scene.CreateGem(CellIndex(3, 5), 4)) << "the cell is taken";
    EXPECT_FALSE(f.scene.CreateGem(CellIndex(3, 6), 8)) << "no such colour";

    f.scene.MoveGem(CellIndex(3, 5), CellIndex(3, 6));
    EXPECT_FALSE(f.scene.GemFrame(CellIndex(3, 5)));
    ASSERT_TRUE(f.scene.GemFrame(CellIndex(3, 6)));
    f.scene.ReleaseGem(CellIndex(3, 6));
    EXPECT_FALSE(f.scene.GemFrame(CellIndex(3, 6)));
    // A shadow left behind under the scene frame would make a fourth child, so this count also
    // shows that releasing a gem takes its shadow along.
    EXPECT_EQ(f.scene.SceneFrame()->Children().size(), 3u) << "camera, light and board frames remain";
}

TEST(PuzzleSceneTest, AMissingPictureOrModelFailsTheBuildWithItsMessage)
{
    // The name in the message is not always the name of the file: a missing BOARD.bmp is reported
    // as Back.bmp.
    const std::pair<const char*, const char*> cases[] = {
        { "BOARD.bmp", "Lumo 3D: Failed to load Back.bmp." },
        { "SHADOW.bmp", "Lumo 3D: Failed to load shadow.bmp." },
        { "S3.bmp", "Lumo 3D: Failed to load s3." },
        { "SPHERE2.x", "Lumo 3D: Failed to load sphere2." },
    };
    for (const auto& [file, message] : cases) {
        // The process id keeps test runs side by side from sharing a folder, and clearing it first
        // removes what an aborted run may have left. Working on a copy lets one file be deleted
        // while the real art stays whole.
        const auto art = std::filesystem::temp_directory_path() / ("lumo_art_" + std::to_string(::getpid()));
        std::filesystem::remove_all(art);
        std::filesystem::copy(ArtFolder(), art);
        std::filesystem::remove(art / file);
        {
            // The inner block destroys the fixture before its art folder is removed.
            SceneFixture f(art.string());
            EXPECT_FALSE(f.built) << file;
            EXPECT_EQ(f.messages.shown, std::vector<std::string> { message });
        }
        std::filesystem::remove_all(art);
    }
}

} // namespace
} // namespace puzzle
