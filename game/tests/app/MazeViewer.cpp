// The maze viewer: loads a maze of the generated sets through the game's load rule into the
// session object, builds its pieces with the game's own 3D objects (the floor node's tiles, wall
// and portal pieces with the theme's textures, the rail, slippery and sticky overlays, power-up
// places) and draws it through the engine's scene, seen by the game camera (from the overview
// at first). Keys: O turns the camera by 45 degrees, V takes the next view mode, P pushes a wall,
// B builds one, K breaks one, C claims a row of tiles, F12 writes a screen shot. With hud=1 the
// head-up display is drawn over the maze with a scripted local player (W walks it, claiming tiles,
// H steps the display mode); with hud=low the display is the low resolution's, 320 x 200. With
// hero=1 a hero runs through the maze on the keyboard's bindings (arrows, left shift, left
// control, left alt), with a second character and the cheese; N moves on to its next station.
// With powerups=1 the hero's stations are the power-up run's instead: one for each power-up kind.
// Each step and where the checked places fall on the screen are logged on standard output for the
// end-to-end tests.
//
// With capture=<file>, the 3D device calls of the first frame are recorded into that file for the
// device benchmark's "game maze".
//
//   MazeViewer maze=<file of DATA\MAZES\<set>\> [hud=1 | hud=low] [hero=1] [capture=<file>]
//       [/M | /S | other display switches]
#include "engine/app/Application.h"
#include "engine/app/ApplicationState.h"
#include "engine/core/FrameClock.h"
#include "engine/core/GlobalLists.h"
#include "engine/core/Menu.h"
#include "engine/core/ProgramGlobals.h"
#include "engine/input/InputGlobals.h"
#include "engine/input/Keyboard.h"
#include "engine/model/AnimUVController.h"
#include "engine/render/ByteAngle.h"
#include "engine/render/DisplayOptions.h"
#include "engine/render/DisplayState.h"
#include "engine/render/Light.h"
#include "engine/render/Screen.h"
#include "engine/render/ScreenDevice3D.h"
#include "engine/render/Sprite2D.h"
#include "engine/render/TextureManager.h"
#include "engine/testing/SceneDisplay.h"
#include "engine/testing/TestProgramMain.h"
#include "game/actors/GameCamera.h"
#include "game/files/EngineThemeTarget.h"
#include "game/files/Theme.h"
#include "game/files/WallKinds.h"
#include "game/maze/GameSession.h"
#include "game/modes/LevelActors.h"
#include "game/object3d/ObjectRGB.h"
#include "game/tests/app/ViewerHero.h"
#include "game/tests/app/ViewerHud.h"
#include "game/world/CellGrid.h"
#include "game/world/CurrentTheme.h"
#include "game/world/MazeFloor.h"
#include "game/world/Wall.h"
#include "game/world/WallChanges.h"
#include "game/world/WorldPieces.h"
#include "platform/input/ScanCode.h"
#include "tests/support/FrameCapture.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace engine;

// The installation's registry key is the program title's.
constexpr const char* kTitle = "Zorby and the Kluft Demo";
constexpr const char* kScreenName = "MAZE_VIEW";
constexpr std::string_view kMazeWord = "maze=";
constexpr std::string_view kCaptureWord = "capture=";
constexpr std::string_view kHudWord = "hud=1";
constexpr std::string_view kLowHudWord = "hud=low";
constexpr std::string_view kHeroWord = "hero=1";
constexpr std::string_view kPowerUpsWord = "powerups=1";
constexpr const char* kPowerUpModel = "PowerUp.x";
constexpr float kGameFrameRate = 15.0f;
// One press of O turns the camera as one turn of the game's camera keys does.
constexpr float kTurn = 0.7853982f;
// Every view mode and the camera keys are allowed.
constexpr std::uint8_t kShotFlags
    = game::Maze::kShot0 | game::Maze::kShot1 | game::Maze::kShot2 | game::Maze::kShot3 | game::Maze::kCameraKeys;

std::string mazeFile;
std::string captureFile;
bool hudShown = false;
bool hudLow = false;
bool heroShown = false;
bool powerUpRun = false;

void Log(const std::string& line)
{
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

class MazeViewScreen : public Menu {
public:
    MazeViewScreen()
        : Menu(kScreenName)
    {
    }
    ~MazeViewScreen() override
    {
        if (TheScene == scene_.get())
            TheScene = nullptr;
    }

    void Activate() override
    {
        // The run screen of the low resolution: 320 x 200 at 16 bits, or at 8 in the rasteriser.
        if (hudLow && TheDisplayOptions.useRasteriser) {
            TheDisplayOptions.lowResolution = true;
        } else if (hudLow) {
            LowResolutionActive = true;
            TheScreen().SetMode(320, 200, 16);
        }
        scene_ = OpenSceneDisplay(hudLow);
        LoadMaze();
        if (maze_.HasError())
            return;
        BuildLevel();
        StartCamera();
        Log("maze " + mazeFile + " size=" + std::to_string(maze_.rules.width) + "x" + std::to_string(maze_.rules.height)
            + " theme=" + std::string(maze_.GetThemeFile()) + " mode=" + std::to_string(TheDisplayOptions.renderMode)
            + " walls=" + std::to_string(CountWalls()));
        LogProbes();
        if (hud_)
            hud_->Activate();
        // The power-up run's curses reach the characters' flags and the camera through the cast.
        if (powerUpRun)
            maze_.SetCast(&cast_);
        if (hero_)
            hero_->Activate();
    }

    // Once: the application's end deactivates the screen while the game session lives; the screen
    // list's own end, after the session has gone, finds nothing left to do.
    void Deactivate() override
    {
        if (!scene_)
            return;
        Menu::Deactivate();
        if (hud_)
            hud_->Deactivate();
        if (hero_)
            hero_->Deactivate();
        if (maze_.Cast() == &cast_)
            maze_.SetCast(nullptr);
        powerUps_.clear();
        rail_.reset();
        if (scene_)
            scene_->graph.RemoveNode(floor_.get());
        floor_.reset();
        maze_.SetPieces(std::make_unique<game::GridPieces>());
        game::DeleteWallTemplate();
        lights_.clear();
        backdrop_.Deactivate();
        game::CurrentTheme = nullptr;
        if (CurrentCamera == &camera_)
            CurrentCamera = nullptr;
        CloseSceneDisplay(scene_);
    }

    // The display's pictures and map texture go while the engine still stands, as a run's end
    // would take them.
    void EndHud()
    {
        if (hud_)
            hud_->Deactivate();
        hud_.reset();
        // The characters hold sounds of the sound manager, which goes with the engine.
        if (hero_)
            hero_->Deactivate();
        hero_.reset();
    }

    void Update() override
    {
        HandleKeys();
        if (hero_)
            hero_->Update();
        camera_.Update();
        game::TheCellGrid.UpdateWalls();
        for (std::size_t i = 0; i < game::TheCellGrid.CellCount(); ++i)
            if (game::Tile* tile = game::TheCellGrid.TileAt(i))
                tile->Update();
        Screen& screen = TheScreen();
        screen.ClearViewport();
        if (!captureFile.empty() && TheDevice())
            DrawCaptured(*TheDevice());
        else
            scene_->Update();
        if (hud_)
            hud_->Update(camera_.GetHeadingByte());
        screen.Flip();
        if (TheKeyboard && TheKeyboard->WasPressed(Application::kScreenShotKey))
            Log("shot heading=" + std::to_string(camera_.GetHeadingByte())
                + " mode=" + std::to_string(camera_.ViewMode()) + " frame=" + std::to_string(PortalFrame())
                + (hud_ ? " " + hud_->State() : "") + (hero_ ? " hero=" + HeroPoint() : ""));
    }

private:
    // Draws the frame while recording the device's calls, and writes them once.
    void DrawCaptured(platform::Device3D& device)
    {
        testsupport::FrameRecorder recorder;
        device.SetDrawObserver(&recorder);
        scene_->Update();
        device.SetDrawObserver(nullptr);
        const bool written = testsupport::WriteCapturedFrame(recorder.frame, captureFile);
        Log("capture " + captureFile + (written ? "" : " not written")
            + " draws=" + std::to_string(recorder.frame.draws.size())
            + " triangles=" + std::to_string(recorder.frame.TriangleCount()));
        captureFile.clear();
    }

    void LoadMaze()
    {
        maze_.SetPieces(std::make_unique<game::WorldPieces>(maze_));
        maze_.SetFileName(mazeFile.c_str());
        maze_.LoadMazeFile(false);
        theme_.LoadByName(maze_.GetThemeFile());
        game::CurrentTheme = &theme_;
        game::EngineThemeTarget target;
        theme_.Apply(target);
    }

    void BuildLevel()
    {
        const std::string backdrop(game::Text(theme_.backdrop));
        backdrop_.raster.SetFileName(backdrop.empty() ? kBackdropFile : backdrop.c_str());
        backdrop_.Activate();
        scene_->SetBackdrop(&backdrop_);
        // The device draws the backdrop from the texture of the same name.
        TheTextureManager().AddTexture(std::string(backdrop_.raster.GetFileName()).c_str(), 0);
        // The floor is drawn first, under everything else.
        floor_ = std::make_unique<game::MazeFloor>(game::TheCellGrid);
        scene_->AddObject(floor_.get());
        game::CreateWallTemplate();
        auto& pieces = static_cast<game::WorldPieces&>(maze_.Pieces());
        game::Tile* first = nullptr;
        for (std::size_t i = 0; i < game::TheCellGrid.CellCount(); ++i) {
            game::Tile* tile = game::TheCellGrid.TileAt(i);
            if (!tile)
                continue;
            tile->PlaceAtCell(
                static_cast<std::uint32_t>(i % maze_.rules.width), static_cast<std::uint32_t>(i / maze_.rules.width));
            if (first)
                tile->ActivateAsCloneOf(*first);
            else
                tile->Activate();
            first = first ? first : tile;
            tile->SetColour(game::kNeutralColour);
            tile->UpdateOverlay();
            tile->overlayTime = game::Tile::kNoOverlayTime;
            if (const std::uint16_t item = pieces.PowerUpAt(i))
                PlacePowerUp(*tile, item);
        }
        for (std::size_t i = 0; i < game::TheCellGrid.CellCount(); ++i)
            for (game::Wall* wall : { game::TheCellGrid.WallBAt(i), game::TheCellGrid.WallAAt(i) })
                if (wall) {
                    wall->Activate();
                    wall->Reset();
                    wall->AddToWorld();
                }
        if (const char* railModel = game::RailModelFor(maze_.rules.width)) {
            rail_ = std::make_unique<game::ObjectRGB>();
            rail_->SetFileName(railModel);
            rail_->SetDescription(ArtFolder.c_str());
            rail_->Activate();
            const float a = game::RailPosition(maze_.rules.width);
            rail_->SetPosition(a, a, 0.0f);
            // Nobody leads before play: the rail shows the neutral colour, as the level build has it.
            rail_->SetColour(game::kNeutralColour);
            rail_->AddToWorld();
        }
        MakeLights();
    }

    void PlacePowerUp(game::Tile& tile, std::uint16_t classId)
    {
        auto item = std::make_unique<game::GameObject3D>();
        item->SetFileName(kPowerUpModel);
        item->SetDescription(ArtFolder.c_str());
        item->kind = classId;
        if (powerUps_.empty())
            item->Activate();
        else
            item->ActivateAsCloneOf(*powerUps_.front());
        powerUps_.push_back(item.get());
        tile.SetItem(std::move(item));
    }

    // A new pair replaces the old one, so activating again leaves one pair.
    void MakeLights()
    {
        lights_.clear();
        lights_.push_back(std::make_unique<DirectionalLight>(
            TheRenderer(), std::array<float, 3> { 0.5f, 0.5f, 0.5f }, std::array<float, 3> { 1.0f, -1.0f, 0.0f }));
        lights_.push_back(std::make_unique<DirectionalLight>(
            TheRenderer(), std::array<float, 3> { 1.0f, 1.0f, 1.0f }, std::array<float, 3> { 0.0f, -1.0f, -1.0f }));
        if (platform::Viewport3D* viewport = TheViewport())
            for (const auto& light : lights_)
                light->Use(*viewport);
    }

    // The game camera draws the scene, from the overview at the game's start heading.
    void StartCamera()
    {
        scene_->graph.SetCamera(&camera_);
        CurrentCamera = &camera_;
        shotFlags_ = kShotFlags;
        camera_.ResetHeading();
        camera_.TakeStoredMode(shotFlags_, game::GameCamera::kOverview);
        camera_.Update();
    }

    // Where a game position falls on the screen, through the camera's view and projection.
    std::pair<int, int> ScreenPoint(float x, float y, float z) const
    {
        const Screen& screen = TheScreen();
        const float w = static_cast<float>(screen.width);
        const float h = static_cast<float>(screen.height);
        platform::Matrix4 view;
        platform::Matrix4 projection;
        if (platform::Device3D* device = TheDevice()) {
            device->GetTransform(platform::TransformState::View, view);
            device->GetTransform(platform::TransformState::Projection, projection);
        }
        Matrix v;
        Matrix p;
        v.m = view.m;
        p.m = projection.m;
        const Matrix m = v * p * game::MazeFloor::ScreenMap(w, h);
        const float px = x * m[0][0] + z * m[1][0] - y * m[2][0] + m[3][0];
        const float py = x * m[0][1] + z * m[1][1] - y * m[2][1] + m[3][1];
        const float pw = x * m[0][3] + z * m[1][3] - y * m[2][3] + m[3][3];
        return { static_cast<int>(std::lround(px / pw)), static_cast<int>(std::lround(py / pw)) };
    }

    // Where the hero's middle falls on the screen.
    std::string HeroPoint() const
    {
        const game::Character& hero = hero_->Hero();
        const auto [sx, sy] = ScreenPoint(hero.position[0], hero.position[1], 3.0f);
        return std::to_string(sx) + "," + std::to_string(sy);
    }

    void LogPoint(const std::string& name, float x, float y, float z) const
    {
        const auto [sx, sy] = ScreenPoint(x, y, z);
        Log("probe " + name + " " + std::to_string(sx) + " " + std::to_string(sy));
    }

    // The places the tests look at: a tile's middle and the middle of the wall pieces the steps
    // change.
    void LogProbes()
    {
        // The first scene has drawn nothing yet: the device's matrices come from the first frame.
        scene_->Update();
        // Away from the power-up in the tile's middle and from the walls on its far edges.
        LogPoint("tile0", 2.0f, 2.0f, 0.0f);
        for (std::size_t i = 0; i < game::TheCellGrid.CellCount(); ++i)
            if (const game::Wall* wall = game::TheCellGrid.WallBAt(i); wall && wall->kind == game::kPlainWall) {
                LogPoint("wall" + std::to_string(i), wall->position[0], wall->position[1], 3.0f);
                break;
            }
    }

    void HandleKeys()
    {
        if (!TheKeyboard)
            return;
        if (TheKeyboard->WasPressed(platform::dik::kO)) {
            camera_.AddHeading(kTurn);
            Log("turn heading=" + std::to_string(camera_.GetHeadingByte()));
        }
        if (TheKeyboard->WasPressed(platform::dik::kV)) {
            camera_.TakeStoredMode(shotFlags_, (camera_.ViewMode() + 1) % game::GameCamera::kStill);
            Log("view mode=" + std::to_string(camera_.ViewMode()));
        }
        if (TheKeyboard->WasPressed(platform::dik::kP))
            Push();
        if (TheKeyboard->WasPressed(platform::dik::kB))
            Build();
        if (TheKeyboard->WasPressed(platform::dik::kK))
            Break();
        if (TheKeyboard->WasPressed(platform::dik::kC))
            Claim();
        if (hud_ && TheKeyboard->WasPressed(platform::dik::kW))
            hud_->Walk();
    }

    // The last plain wall of a row edge that a character standing before it could push on: the
    // last rows lie nearest the overview's eye, where no other wall hides the change.
    void Push()
    {
        namespace wc = game::wall_changes;
        for (std::uint32_t i = game::TheCellGrid.CellCount(); i-- > 0;) {
            const std::uint32_t c = i % maze_.rules.width;
            const std::uint32_t r = i / maze_.rules.width;
            if (game::Wall* wall = wc::FindPushableWall(game::TheCellGrid, c, r, 0)) {
                const float x = wall->position[0];
                const float y = wall->position[1];
                pushed_ = wc::PushWall(game::TheCellGrid, c, r, 0, false, {});
                LogPoint("pushed-from", x, y, 3.0f);
                LogPoint("pushed-to", x + 10.0f, y, 3.0f);
                Log("push cell=" + std::to_string(i));
                return;
            }
        }
        Log("push none");
    }

    // A plain wall on the last free row edge inside the maze.
    void Build()
    {
        namespace wc = game::wall_changes;
        for (std::uint32_t i = game::TheCellGrid.CellCount() - maze_.rules.width; i-- > 0;) {
            const std::uint32_t c = i % maze_.rules.width;
            const std::uint32_t r = i / maze_.rules.width;
            if (!game::TheCellGrid.WallBAt(i) && !game::TheCellGrid.WallAAt(i) && c > 0
                && !game::TheCellGrid.GetWallOnSide(c, r, 192)) {
                if (game::Wall* wall = wc::BuildWall(game::TheCellGrid, c, r, 0, false, {})) {
                    built_ = wall;
                    LogPoint("built", wall->position[0], wall->position[1], 3.0f);
                    Log("build cell=" + std::to_string(i));
                    return;
                }
            }
        }
        Log("build none");
    }

    // The last plain wall of the maze other than the ones pushed and built.
    void Break()
    {
        namespace wc = game::wall_changes;
        for (std::uint32_t i = game::TheCellGrid.CellCount(); i-- > 0;) {
            // Heading 0 faces the cell's row edge (grid B), heading 64 its column edge (grid A).
            for (const std::uint32_t heading : { 0u, 64u }) {
                const game::Wall* wall = heading == 0 ? game::TheCellGrid.WallBAt(i) : game::TheCellGrid.WallAAt(i);
                if (wall && wall != pushed_ && wall != built_ && wall->kind == game::kPlainWall) {
                    LogPoint("broken", wall->position[0], wall->position[1], 3.0f);
                    wc::BreakWall(game::TheCellGrid, i % maze_.rules.width, i / maze_.rules.width, heading);
                    Log("break cell=" + std::to_string(i));
                    return;
                }
            }
        }
        Log("break none");
    }

    // The first row's tiles take the player colours in turn.
    void Claim()
    {
        for (std::uint32_t c = 0; c < maze_.rules.width; ++c)
            if (game::Tile* tile = game::TheCellGrid.GetTile(c, 0))
                tile->SetOwnerColor(c % game::kPlayerColourCount);
        Log("claim row=0");
    }

    std::size_t CountWalls() const
    {
        std::size_t count = 0;
        for (std::size_t i = 0; i < game::TheCellGrid.CellCount(); ++i)
            count += (game::TheCellGrid.WallAAt(i) != nullptr) + (game::TheCellGrid.WallBAt(i) != nullptr);
        return count;
    }

    // The step of the first looping portal's animation, to show that portals animate.
    std::uint32_t PortalFrame() const
    {
        for (std::size_t i = 0; i < game::TheCellGrid.CellCount(); ++i)
            for (const game::Wall* wall : { game::TheCellGrid.WallBAt(i), game::TheCellGrid.WallAAt(i) })
                if (wall && wall->uvController)
                    return wall->uvController->step;
        return 0;
    }

    std::unique_ptr<Scene> scene_;
    game::Maze& maze_ = game::GameSession();
    game::GameCamera camera_;
    game::LevelActors cast_ { maze_, camera_ };
    game::Theme theme_;
    Sprite2D backdrop_;
    std::unique_ptr<game::MazeFloor> floor_;
    std::unique_ptr<game::ObjectRGB> rail_;
    std::vector<game::GameObject3D*> powerUps_;
    std::vector<std::unique_ptr<DirectionalLight>> lights_;
    const game::Wall* pushed_ = nullptr;
    const game::Wall* built_ = nullptr;
    std::uint8_t shotFlags_ = kShotFlags;
    std::unique_ptr<game::ViewerHero> hero_ = heroShown ? std::make_unique<game::ViewerHero>(Log, powerUpRun) : nullptr;
    std::unique_ptr<game::ViewerHud> hud_ = hudShown ? std::make_unique<game::ViewerHud>(maze_, Log) : nullptr;
};

class ViewerApplication : public Application {
public:
    // The maze screen lets go of the game session before the program's end destroys the session.
    ~ViewerApplication() override
    {
        if (auto* screen = dynamic_cast<Menu*>(ScreenList().Find(kScreenName)))
            screen->Deactivate();
    }
    void Activate() override
    {
        Application::Activate();
        if (HasError())
            return;
        SetFrameRate(kGameFrameRate);
        ScreenList().Append(new MazeViewScreen());
        SwitchToScreen(nullptr, kScreenName);
    }
    void Configure() override
    {
        ReadModulePath();
        ReadRegistry();
        SetDataFolders();
    }
    bool ConfirmClose() override
    {
        if (auto* screen = dynamic_cast<MazeViewScreen*>(ScreenList().Find(kScreenName)))
            screen->EndHud();
        SetApplicationState(kStateQuit);
        return false;
    }
};

} // namespace

int main(int argc, char** argv)
{
    return RunTestProgram(
        argc, argv, { kTitle, [] { return new ViewerApplication(); } },
        [](const std::string& argument) {
            if (argument.starts_with(kMazeWord))
                mazeFile = argument.substr(kMazeWord.size());
            else if (argument.starts_with(kCaptureWord))
                captureFile = argument.substr(kCaptureWord.size());
            hudLow = hudLow || argument == kLowHudWord;
            hudShown = hudShown || argument == kHudWord || hudLow;
            powerUpRun = powerUpRun || argument == kPowerUpsWord;
            heroShown = heroShown || argument == kHeroWord || powerUpRun;
        },
        [] { Log("start"); });
}
