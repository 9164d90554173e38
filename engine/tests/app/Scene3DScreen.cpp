/*
 * Draws a fixed scene of a tiled floor and three walls, and turns the camera on a key press.
 * Activate opens the scene, lets BuildWorld fill it with meshes and a light, and sets the view
 * through PlaceCamera. Update handles the key first and then draws, so a turn shows in the same
 * frame. meshes_ owns the meshes and the scene is given plain pointers to them; heading_ alone
 * decides where the camera looks.
 */
#include "engine/tests/app/Scene3DScreen.h"

#include "engine/app/Application.h"
#include "engine/input/InputGlobals.h"
#include "engine/input/Keyboard.h"
#include "engine/render/ByteAngle.h"
#include "engine/render/DisplayOptions.h"
#include "engine/render/DisplayState.h"
#include "engine/render/MaterialLibrary.h"
#include "engine/render/Screen.h"
#include "engine/render/ScreenDevice3D.h"
#include "engine/render/TextureManager.h"
#include "engine/testing/SceneDisplay.h"
#include "engine/tests/app/QuadMeshBuilder.h"
#include "platform/input/ScanCode.h"

namespace engine {
namespace {

// Byte-angle units the camera turns on each press of T.
constexpr std::uint8_t kSceneTurnStep = 8;
constexpr float kEyeHeight = 10.0f;
constexpr float kEyeZ = 30.0f;
// The downward part of a view direction whose level part has length 1, so the camera looks about
// 5.7 degrees below the horizon.
constexpr float kLookDown = 0.1f;
// The floor: 8 x 10 tiles of 10 units from x = -40 to 40 and z = 20 to -80 (the camera looks to -z).
constexpr int kTilesAcross = 8;
constexpr int kTilesDeep = 10;
constexpr float kTile = 10.0f;
constexpr float kFloorNear = 20.0f;

struct MaterialSpec {
    const char* name;
    const char* texture;
    float ambient;
    float diffuse;
};
// The floor's ambient and diffuse add up to more than 1 under the light, so its texels show as
// they are; the walls are lit by how they face the light.
constexpr MaterialSpec kMaterials[] = {
    { "TILE01", "Tile01.bmp", 0.6f, 0.6f },
    { "TILE02", "Tile02.bmp", 0.6f, 0.6f },
    { "WALL01", "Wall01.bmp", 0.5f, 0.7f },
    { "WALL02", "Wall02.bmp", 0.5f, 0.7f },
    { "WALL03", "Wall03.bmp", 0.5f, 0.7f },
};

// The library may answer null; BuildWorld then passes that null on as the material of the quads.
Material* MakeMaterial(const MaterialSpec& spec)
{
    Material* material = TheMaterialLibrary().Add(spec.name);
    if (!material)
        return nullptr;
    material->record.ambient = { spec.ambient, spec.ambient, spec.ambient, 1.0f };
    material->record.diffuse = { spec.diffuse, spec.diffuse, spec.diffuse, 1.0f };
    material->AttachTexture(TheTextureManager().AddTexture(spec.texture, 0));
    return material;
}

} // namespace

Scene3DScreen::Scene3DScreen(std::function<void(const std::string&)> log)
    : Menu(kName)
    , log_(std::move(log))
{
}

Scene3DScreen::~Scene3DScreen()
{
    // Another screen may have put its own scene in the global by now, so it is cleared only if it
    // is still this one.
    if (TheScene == scene_.get())
        TheScene = nullptr;
}

void Scene3DScreen::Activate()
{
    scene_ = OpenSceneDisplay(true);
    const Screen& screen = TheScreen();
    backdrop_.raster.SetFileName(kBackdropFile);
    backdrop_.Activate();
    scene_->SetBackdrop(&backdrop_);
    if (TheDisplayOptions.renderMode == kRenderHardware)
        TheTextureManager().AddTexture(kBackdropFile, 0);
    // BuildWorld adds objects to scene_ and PlaceCamera writes into its camera, so both wait until
    // the scene is open.
    BuildWorld();
    PlaceCamera();
    log_("scene3d mode=" + std::to_string(TheDisplayOptions.renderMode) + " display=" + std::to_string(screen.width)
        + "x" + std::to_string(screen.height) + "x" + std::to_string(screen.depth));
}

void Scene3DScreen::Deactivate()
{
    Menu::Deactivate();
    meshes_.clear();
    light_.reset();
    backdrop_.Deactivate();
    CloseSceneDisplay(scene_);
}

void Scene3DScreen::BuildWorld()
{
    // Indexed in the order of kMaterials: 0 and 1 for the floor, 2 for the near wall, 3 for the
    // far wall and 4 for the side wall. Moving a row of that table changes which surface gets its
    // texture.
    Material* materials[std::size(kMaterials)];
    for (std::size_t i = 0; i < std::size(kMaterials); ++i)
        materials[i] = MakeMaterial(kMaterials[i]);
    const QuadMeshBuilder::Point up { 0, 1, 0 };
    const QuadMeshBuilder::Point towardCamera { 0, 0, 1 };

    QuadMeshBuilder floor;
    for (int ix = 0; ix < kTilesAcross; ++ix) {
        for (int iz = 0; iz < kTilesDeep; ++iz) {
            // ix 0 starts at -40 and ix 7 at 30, so the last tile ends at 40.
            const float x0 = (ix - kTilesAcross / 2) * kTile;
            const float z0 = kFloorNear - iz * kTile;
            // The parity of ix + iz makes a chequered floor: tile (0, 0) gets the first material,
            // (1, 0) and (0, 1) the second. The near edge runs left to right and the far edge
            // back, which makes the front face up.
            floor.AddQuad(materials[(ix + iz) % 2], { x0, 0, z0 }, { x0 + kTile, 0, z0 }, { x0 + kTile, 0, z0 - kTile },
                { x0, 0, z0 - kTile }, up);
        }
    }
    // The near wall comes before the far wall it stands in front of: only the depth test keeps
    // the far one from covering it.
    QuadMeshBuilder nearWall;
    nearWall.AddQuad(materials[2], { -5, 0, -25 }, { 5, 0, -25 }, { 5, 10, -25 }, { -5, 10, -25 }, towardCamera);
    QuadMeshBuilder farWall;
    for (int column = 0; column < 6; ++column) {
        for (int row = 0; row < 2; ++row) {
            // Six columns of 10 by two rows of 7 make a wall 60 wide and 14 high, so it can be
            // seen above and beside the near wall, which is 10 by 10.
            const float x0 = -30.0f + column * 10.0f;
            const float y0 = row * 7.0f;
            farWall.AddQuad(materials[3], { x0, y0, -55 }, { x0 + 10, y0, -55 }, { x0 + 10, y0 + 7, -55 },
                { x0, y0 + 7, -55 }, towardCamera);
        }
    }
    // A wall along the camera's view on the right, facing left.
    QuadMeshBuilder sideWall;
    for (int segment = 0; segment < 2; ++segment) {
        // The segments cover z from -50 to -40 and from -40 to -30. Each begins at its far bottom
        // corner, so that the front faces -x.
        const float z0 = -50.0f + segment * kTile;
        sideWall.AddQuad(
            materials[4], { 15, 0, z0 }, { 15, 0, z0 + kTile }, { 15, 10, z0 + kTile }, { 15, 10, z0 }, { -1, 0, 0 });
    }
    meshes_.push_back(floor.Build("Floor"));
    meshes_.push_back(nearWall.Build("NearWall"));
    meshes_.push_back(farWall.Build("FarWall"));
    meshes_.push_back(sideWall.Build("SideWall"));
    // Objects are added in the order of meshes_, which keeps the near wall ahead of the far one.
    for (const auto& mesh : meshes_)
        scene_->AddObject(mesh.get());

    light_ = std::make_unique<DirectionalLight>(
        TheRenderer(), std::array<float, 3> { 1, 1, 1 }, std::array<float, 3> { 0.3f, -1.0f, -0.4f });
    // Without a viewport the light is created but not put to use.
    if (platform::Viewport3D* viewport = TheViewport())
        light_->Use(*viewport);
}

void Scene3DScreen::PlaceCamera()
{
    const Vector3 eye { 0, kEyeHeight, kEyeZ };
    // Heading 0 looks along -z with a slight dip, (0, -0.1, -1); small steps up from there turn
    // the view towards +x.
    const Vector3 forward { ByteAngleSine(heading_), -kLookDown, -ByteAngleCosine(heading_) };
    scene_->camera.view
        = BuildLookAtMatrix(eye, { eye.x + forward.x, eye.y + forward.y, eye.z + forward.z }, { 0, 1, 0 });
}

void Scene3DScreen::Update()
{
    if (TheKeyboard && TheKeyboard->WasPressed(platform::dik::kT)) {
        // The cast wraps at 256: 248 + 8 gives 0, and 32 presses lead back to the heading they
        // began with.
        heading_ = static_cast<std::uint8_t>(heading_ + kSceneTurnStep);
        PlaceCamera();
        log_("turn heading=" + std::to_string(heading_));
    }
    Screen& screen = TheScreen();
    screen.ClearViewport();
    scene_->Update();
    screen.Flip();
    // Tested after the flip, so the heading logged is that of the frame now shown, a turn in this
    // same Update included.
    if (TheKeyboard && TheKeyboard->WasPressed(Application::kScreenShotKey))
        log_("shot heading=" + std::to_string(heading_) + " mode=" + std::to_string(TheDisplayOptions.renderMode));
}

} // namespace engine
