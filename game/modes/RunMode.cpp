// The maze run mode's set-up and teardown: what a run builds once, what Activate prepares for each
// run in its fixed order, and what Deactivate lets go of.
#include "game/modes/RunMode.h"

#include "engine/app/ApplicationState.h"
#include "engine/core/DebugTrace.h"
#include "engine/core/Engine.h"
#include "engine/core/ErrorBox.h"
#include "engine/core/FrameClock.h"
#include "engine/core/GlobalLists.h"
#include "engine/input/InputGlobals.h"
#include "engine/input/Joystick.h"
#include "engine/input/Keyboard.h"
#include "engine/input/Mouse.h"
#include "engine/input/VJoystick.h"
#include "engine/render/Camera.h"
#include "engine/render/DisplayOptions.h"
#include "engine/render/DisplayState.h"
#include "engine/render/Font.h"
#include "engine/render/Scene.h"
#include "engine/render/Screen.h"
#include "engine/render/kaListFontSL.h"
#include "engine/ui/MenuBuilder.h"
#include "engine/ui/Object2D.h"
#include "engine/ui/gadget/Button.h"
#include "engine/ui/gadget/Cursor.h"
#include "engine/ui/gadget/kaDialogBox.h"
#include "engine/ui/gadget/kaMessageDialog.h"
#include "game/files/MazeList.h"
#include "game/hud/TheHud.h"
#include "game/maze/GameSession.h"
#include "game/maze/LevelCast.h"
#include "game/modes/LevelActors.h"
#include "game/modes/LoadingDisplay.h"
#include "game/modes/RunRules.h"
#include "game/modes/ScreenNames.h"
#include "game/net/GameNetwork.h"
#include "game/object3d/GameClock.h"
#include "game/settings/AIConfig.h"
#include "game/settings/GamePrefs.h"
#include "game/settings/GameVJoystick.h"
#include "game/settings/PlayerPrefs.h"
#include "game/world/WorldPieces.h"
#include "platform/draw/Display.h"

#include <string>
#include <vector>

namespace game {
namespace {

constexpr std::array<const char*, 4> kCountdownFiles = { "count1.bmp", "count2.bmp", "count3.bmp", "go.bmp" };
constexpr std::uint32_t kBannerFrames = 20;
constexpr std::uint32_t kKluftCharacter = PlayerPrefs::kKluft;

// Builds the game-over animation from game001.bmp to game020.bmp, whose images are named "0" to
// "19": i = 12 gives the file game012.bmp and the image "11".
engine::Object2D* MakeBanner()
{
    std::vector<std::string> files;
    std::vector<std::string> images;
    for (std::uint32_t i = 1; i <= kBannerFrames; ++i) {
        files.push_back("game" + std::string(i < 10 ? "00" : "0") + std::to_string(i) + ".bmp");
        images.push_back(std::to_string(i - 1));
    }
    // The plain pointers are taken only once both string vectors have stopped growing, because a
    // reallocation would move the strings and leave the pointers dangling. The vectors must also
    // outlive the MakeVisual call.
    std::vector<const char*> names;
    for (const std::string& file : files)
        names.push_back(file.c_str());
    // Nineteen pictures a tick each, then the last one held.
    std::vector<engine::FrameSpec> frames;
    for (std::uint32_t i = 0; i < kBannerFrames; ++i)
        frames.push_back({ images[i].c_str(), 0, 0, i + 1 < kBannerFrames ? 1 : -1 });
    return engine::MakeVisual("GameOverBanner", names, true, { { "0", -1, frames } });
}

// Reads each device that exists twice in a row, so that a button held since before the run is no
// longer a change between the last two readings.
void UpdateInputTwice()
{
    for (int i = 0; i < 2; ++i) {
        if (engine::TheKeyboard)
            engine::TheKeyboard->Update();
        if (engine::TheJoystick)
            engine::TheJoystick->Update();
        if (engine::TheMouse)
            engine::TheMouse->Update();
    }
}

void ShowErrorOf(engine::Base& object)
{
    object.ShowError(engine::ErrorBox::kStop, engine::ErrorBox::kOk);
}

} // namespace

// The members are built in the order of their declaration, and the handshake keeps a reference to
// the dispatcher, so dispatcher_ must stay declared before handshake_. The hooks capture this,
// which ties them to this object's address. The head-up display's feed looks at cast_ at each
// call, so it follows a cast replaced later and answers 0 without one.
RunMode::RunMode(std::unique_ptr<RunFrontEnd> frontEnd, GameCamera& camera)
    : engine::Menu(screen::kRun)
    , frontEnd_(std::move(frontEnd))
    , camera_(camera)
    , cast_(std::make_unique<LevelActors>(GameSession(), camera_))
    , dispatcher_(GameSession(), actions_,
          { .pauseToggle = [this](std::uint32_t sender) { pause_.OnToggle(sender); },
              .playerLost = [this](std::span<const std::uint8_t> message) { frontEnd_->KeepPlayerLoss(message); },
              .becameHost = [this] { frontEnd_->KeepHostMove(); } })
    , handshake_(GameSession(), dispatcher_,
          { .keepAlive =
                  [this] {
                      // The handshake at the countdown's end also runs this hook; by then
                      // countdownStart_ is set and the loading picture must not cover the
                      // countdown.
                      if (countdownStart_ == 0)
                          DrawLoadingStep();
                  } })
    , hudFeed_([this] { return cast_ ? cast_->GetCameraHeading() : 0.0; })
    , description_(std::make_unique<engine::kaMessageDialog>(nullptr))
    , banner_(MakeBanner())
{
    // The session gets a plain pointer while this object owns the cast, so the destructor has to
    // take it back.
    GameSession().SetCast(cast_.get());
    description_->SetName(kDescriptionName);
    auto* backdrop = engine::MakeVisual({ { "0", "MenuDesc.bmp" } }, 0, 0);
    backdrop->SetName("MazeDescriptionBackdrop");
    description_->SetBackdrop(backdrop);
    okButton_
        = engine::MakeButton("MazeDescriptionOkButton", { "gobutn0.bmp", "gobutn1.bmp", "gobutn2.bmp", "gobutn0.bmp" });
    description_->SetOkButton(okButton_);
    for (std::size_t i = 0; i < countdown_.size(); ++i) {
        countdown_[i].raster.SetFileName(kCountdownFiles[i]);
        countdown_[i].raster.flags |= engine::Raster::kTransparent;
    }
    // The session builds its levels with the game world's pieces, showing the loading display's
    // progress between the long steps.
    auto pieces = std::make_unique<WorldPieces>(GameSession());
    pieces->progress = DrawLoadingStep;
    GameSession().SetPieces(std::move(pieces));
}

RunMode::~RunMode()
{
    // Cleared only while it is still this run's cast, so that one set by somebody else stays. The
    // members are still alive here, which makes the comparison valid.
    if (GameSession().Cast() == cast_.get())
        GameSession().SetCast(nullptr);
    if (engine::CurrentCamera == &camera_)
        engine::CurrentCamera = nullptr;
}

void RunMode::SetCast(std::unique_ptr<LevelCast> cast)
{
    // The assignment destroys the former cast, so the session's pointer has to be renewed right
    // after it. A null cast is accepted: the camera shot and the heading both test for it.
    cast_ = std::move(cast);
    GameSession().SetCast(cast_.get());
}

// Prepares a run from a clean state up to the waiting description. The order matters: the
// preferences are loaded before the player's slot is filled from them, the slots and rules are
// filled before the maze is activated, and the display mode is set before fonts, cursor and
// gadgets are chosen and placed for it.
void RunMode::Activate()
{
    Maze& maze = GameSession();
    engine::DisplayOptions& display = engine::TheDisplayOptions;
    // 1. A new run: nothing started, nothing asked by other machines, the maze not over.
    GameSession().clock.SetRunning(false);
    started_ = false;
    ending_ = false;
    pause_ = RunPause();
    // Only the over bit is cleared; the other play flags carry the rules of the maze to come.
    maze.rules.playFlags &= static_cast<std::uint8_t>(~Maze::kMazeOver);
    dispatcher_.BeginRun();
    run_session::Begin();
    // 2. The 8-bit colour display draws with the rasteriser.
    if (RasterisedDisplay(display.useRasteriser, display.windowed)) {
        display.renderMode = engine::kRenderRasteriser;
        if (engine::TheScene)
            engine::TheScene->ApplyViewMode();
    }
    // 3. The preferences choose the resolution unless the command line did.
    if (!display.lowResolution) {
        // A low resolution that is already set is kept; the preference is asked only when it is
        // not.
        display.lowResolution = GamePreferences().lowResolution != 0;
        engine::LowResolutionActive = display.lowResolution;
    }
    // 4.
    frontEnd_->CreateGameSounds();
    // 5.
    if (HasError())
        return;
    // 6.
    quickStart_ = frontEnd_->QuickStart();
    GamePreferences().LoadFile();
    if (engine::Engine::HasDisplay())
        engine::Engine::Platform().display->ShowCursor(false);
    // 7. Both screen buffers show the loading picture.
    engine::Object2D& loading = ShowLoadingDisplay();
    engine::Screen& screen = engine::TheScreen();
    for (int i = 0; i < 2; ++i) {
        // Set anew on each pass, so that both buffers get the animation from its beginning.
        loading.SetAnim("0");
        loading.Draw(nullptr);
        screen.Flip();
    }
    // 8.
    maze.Prepare();
    // Has to come before ApplySettingsAndPlayers, which copies the colour and the character from
    // these preferences.
    PlayerPreferences().LoadFile();
    GamePreferences().controller1.Apply();
    GamePreferences().controller2.Apply();
    // 9.-11.
    ApplySettingsAndPlayers(quickStart_);
    // 13. Nothing pressed before the run counts as a new press.
    UpdateInputTwice();
    // 14.
    maze.Activate();
    // The set-up does not stop here: the remaining steps run after the maze's error has been
    // shown.
    ShowErrorOf(maze);
    // 15.
    const std::uint32_t shot = ChooseCameraShot(GamePreferences().cameraShot, maze.rules.playFlags);
    if (cast_)
        cast_->SetCameraShot(shot);
    // 16.
    if (TheLoadingDisplay)
        TheLoadingDisplay->Deactivate();
    engine::SetApplicationState(engine::kStateLoading);
    // Zero means that the countdown has not begun, which also lets the handshake's keep-alive draw
    // the loading steps.
    countdownStart_ = 0;
    // 17.-19.
    ApplyDisplay();
    // In low resolution this switches the menus' cursor off; ShowDefaultCursor must follow to
    // switch it on again.
    ChooseFonts();
    ShowDefaultCursor();
    // 20.
    descriptionClosed_ = false;
    description_->Activate();
    description_->SetTitle(maze.GetName());
    description_->SetText(GoalText(maze));
    engine::CurrentCamera = &camera_;
    // The global function captures this object, so Deactivate has to empty it before the run mode
    // can go away.
    DispatchGamePacket = [this](GamePacket& packet) { dispatcher_.ProcessGamePacket(packet); };
    // 21.
    Hud& hud = TheHud();
    hud.SetFeed(&hudFeed_);
    hud.SetJoystick(GameVJoystick);
    hud.Activate();
    // 22.-24.
    PlaceGadgets();
    // 25.
    countdownLength_ = NetworkGame ? kNetworkCountdownMs : kCountdownMs;
    // Both kinds of game get four steps, one for each countdown picture: 4000 / 1000 and 6000 /
    // 1500.
    countdownStep_ = NetworkGame ? kNetworkCountdownStepMs : kCountdownStepMs;
    // 26.
    if (quickStart_)
        StartRun();
}

// Fills the session according to the kind of game. A quick start changes nothing. A single game
// gets the local player, the computer players and the entry of the maze list; a series gets only
// the local player, so that its opponents and rules stay; a multiplayer game outside a series gets
// only the list entry, as its slots are not to be overwritten. A multiplayer series is left as it
// is.
void RunMode::ApplySettingsAndPlayers(bool quickStart)
{
    Maze& maze = GameSession();
    const bool multiplayer = (maze.rules.goalFlags & Maze::kMultiplayerModes) != 0;
    const bool series = (maze.rules.goalFlags & Maze::kSeries) != 0;
    if (!quickStart && !multiplayer) {
        // The remainder keeps the slot number inside the table, so at() does not throw as long as
        // the table holds kMaxSlots slots.
        PlayerSlot& local = maze.players.slots.at(maze.players.localSlot % Maze::kMaxSlots);
        const PlayerPrefs& player = PlayerPreferences();
        local.colour = player.colour;
        local.controller = PlayerSlot::kLocalHuman;
        local.hero = player.character == kKluftCharacter ? 1 : 0;
        local.SetName(GamePreferences().GetPlayerName());
        if (!series) {
            AIConfig config;
            config.LoadFile();
            SetUpComputerPlayers(maze, config);
        }
    }
    if (!quickStart && !series) {
        MazeList list;
        list.LoadFile("");
        // Without a current entry the maze keeps the rules it has.
        if (const MazeConfig* entry = list.GetEntry(list.currentEntry))
            ApplyTournamentEntry(maze, *entry);
    }
}

// Turns the options into a render mode, a size and a depth, and switches the screen to them. The
// options' renderMode is overwritten here, which is why RestoreMenuDisplay sets it back for the
// rasteriser.
void RunMode::ApplyDisplay()
{
    engine::DisplayOptions& options = engine::TheDisplayOptions;
    const RunDisplay display
        = ChooseRunDisplay(options.lowResolution, options.useRasteriser, options.windowed, engine::HardwareAvailable);
    options.renderMode = display.renderMode;
    engine::TheScreen().SetMode(display.width, display.height, display.depth);
    engine::LowResolutionActive = options.lowResolution;
    if (options.lowResolution)
        GameSession().CreateLights();
}

void RunMode::ChooseFonts()
{
    engine::Font* font = nullptr;
    if (engine::TheDisplayOptions.lowResolution) {
        if (engine::Cursor* cursor = frontEnd_->DefaultCursor())
            cursor->Deactivate();
        // The small font is made by the first low-resolution run and appended to the global list,
        // where later runs find it by its name.
        font = engine::FontList().Find(kLowHudFont);
        if (!font) {
            font = new engine::Font(5, 7, engine::Raster::kTransparent);
            font->SetName(kLowHudFont);
            font->SetFileName(kLowHudFontFile);
            font->Activate();
            engine::FontList().Append(font);
        }
    } else {
        if (engine::TheDisplayOptions.useRasteriser) {
            // The palette's first picture, so that the 8-bit display does not flash.
            engine::Sprite2D picture;
            picture.raster.SetFileName("Loading0.bmp");
            picture.Activate();
            // Drawn, flipped and drawn again, so that both screen buffers hold the picture.
            picture.Render();
            engine::TheScreen().Flip();
            picture.Render();
        }
        font = engine::FontList().Find(kHudFont);
    }
    // Covers a font found in the list without its surface; one just made above is normally active
    // already. The font stays null when the list has no kHudFont, and the description then gets
    // null for both of its fonts.
    if (font && !font->surface)
        font->Activate();
    description_->titleFont = font;
    description_->messageFont = font;
}

void RunMode::PlaceGadgets()
{
    engine::Screen& screen = engine::TheScreen();
    // Signed values let a picture wider than the screen start left of it: (640 - 700) / 2 gives
    // -30, where unsigned arithmetic would give a huge position.
    const auto width = static_cast<std::int32_t>(screen.width);
    const auto height = static_cast<std::int32_t>(screen.height);
    for (engine::kaDialogBox* dialog :
        { &frontEnd_->QuitDialog(), &frontEnd_->WaitingDialog(), &frontEnd_->PauseDialog() }) {
        // Activated before it is centred, as are the countdown pictures below, so that the size is
        // there when the position is worked out.
        dialog->Activate();
        dialog->CenterOnScreen();
    }
    for (engine::Sprite2D& picture : countdown_) {
        picture.Activate();
        picture.CenterOnScreen();
    }
    if (engine::Object2D* backdrop = description_->Backdrop())
        description_->MoveTo((width - backdrop->GetWidth()) / 2, (height - backdrop->GetHeight()) / 2);
    // The OK button starts in its rolled-on state, before any mouse movement.
    okButton_->RollOn();
    banner_->Activate();
    banner_->SetAnim("0");
    // Centred across the screen and set against its top edge; a banner 400 wide on a 640 screen
    // starts at 120.
    banner_->SetPosition((width - banner_->GetWidth()) / 2, 0);
}

void RunMode::ShowDefaultCursor()
{
    engine::Mouse* mouse = engine::TheMouse;
    engine::Cursor* cursor = frontEnd_->DefaultCursor();
    if (!mouse || !cursor)
        return;
    cursor->Activate();
    // The comparison matters when the menus' cursor is current already: without it, the cursor
    // activated just above would be switched off again.
    if (mouse->CurrentCursor && mouse->CurrentCursor != cursor)
        mouse->CurrentCursor->Deactivate();
    mouse->CurrentCursor = cursor;
    cursor->SetVisible(true);
}

void RunMode::RemoveCursor()
{
    engine::Mouse* mouse = engine::TheMouse;
    if (!mouse || !mouse->CurrentCursor)
        return;
    mouse->CurrentCursor->Deactivate();
    // Leaves the mouse with no current cursor, so nothing goes on using the deactivated one;
    // ShowDefaultCursor sets one again.
    mouse->CurrentCursor = nullptr;
}

// Undoes what Activate set up for the run, but leaves the maze itself loaded; ExitRun tears that
// down afterwards.
void RunMode::Deactivate()
{
    TheHud().Deactivate();
    frontEnd_->QuitDialog().Deactivate();
    frontEnd_->WaitingDialog().Deactivate();
    frontEnd_->PauseDialog().Deactivate();
    description_->Deactivate();
    for (engine::Sprite2D& picture : countdown_)
        picture.Deactivate();
    banner_->Deactivate();
    DeleteLoadingDisplay();
    DispatchGamePacket = nullptr;
    run_session::End();
    // Another camera that has become current in the meantime is left alone.
    if (engine::CurrentCamera == &camera_)
        engine::CurrentCamera = nullptr;
    engine::Menu::Deactivate();
}

void RunMode::Render()
{
    // The camera moves before the scene is drawn, so that the picture shows this frame's view and
    // not the last one's.
    if (engine::CurrentCamera)
        engine::CurrentCamera->Update();
    engine::TheScreen().ClearViewport();
    if (engine::TheScene)
        engine::TheScene->Update();
}

// Turns the prepared maze into a running one. Activate calls it directly on a quick start, which
// passes over the description and the countdown.
void RunMode::StartRun()
{
    GameSession().clock.SetRunning(true);
    started_ = true;
    MazeInPlay = true;
    Maze& maze = GameSession();
    maze.ClearScores();
    maze.StartClock();
    // Counts the first time message from the start of the run, so the host sends it ten seconds in
    // and not at once.
    lastTimeSync_ = engine::CurrentTime;
    TheHud().displayMode = GamePreferences().hudMode;
    engine::SetApplicationState(engine::kStateRunning);
    maze.SetVoiceForLocalPlayers();
    engine::DebugTrace(
        "run started " + std::string(maze.GetName()) + " slot " + std::to_string(maze.players.localSlot));
}

// Called by ExitRun before the menus return. The lowResolution option itself stays set and only
// the active flag is cleared, so the next run is in low resolution again.
void RunMode::RestoreMenuDisplay()
{
    engine::DisplayOptions& options = engine::TheDisplayOptions;
    if (options.useRasteriser) {
        options.renderMode = engine::kRenderEmulation;
        if (engine::TheScene)
            engine::TheScene->ApplyViewMode();
    }
    engine::TheScreen().SetMode(640, 480, options.windowed ? 0 : 16);
    if (options.lowResolution) {
        engine::LowResolutionActive = false;
        if (engine::Cursor* cursor = frontEnd_->DefaultCursor()) {
            // Switched off and on after the flag has been cleared, so that the cursor takes up the
            // high-resolution art.
            cursor->Deactivate();
            cursor->Activate();
        }
    }
}

} // namespace game
