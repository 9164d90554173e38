/*
 * Connects the window's commands and mouse, size and move events to the game board, the 3D scene,
 * the display device and the music. Initialize has to succeed before anything is drawn: it picks a
 * driver, builds the scene and its device, starts the music and then loads or starts a game. After
 * that OnIdle draws one frame per call: the scene first, then the score overlay on the back
 * buffer, then the frame is shown. The flag ready_ is true only while scene and device are usable,
 * and drawing, clicks, hovering, resizing and moving all check it. Switching display or losing the
 * device goes through ResetDisplay, which clears the flag and sets it again on success. Close
 * takes everything down once and saves the game.
 */
#include "puzzle/view/BoardView.h"

#include "puzzle/game/CGameBoard.h"
#include "puzzle/scene/PuzzleScene.h"
#include "puzzle/store/GameSettings.h"
#include "puzzle/view/Commands.h"
#include "puzzle/view/OverlayText.h"
#include "puzzle/view/PointerIcon.h"

#include <algorithm>
#include <cstdio>

namespace puzzle {

namespace {

constexpr std::uint16_t kYellow = 0xFFE0; // red and green full, no blue (RGB565)
constexpr std::uint16_t kBlack = 0x0000;
constexpr std::uint32_t kFrameRatePeriodMs = 500;

// The format must hold exactly one integer conversion; a result longer than 63 characters is cut
// short.
std::string Format(const char* format, std::int32_t value)
{
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

} // namespace

BoardView::BoardView(ViewHost& host, DisplayFramework& framework, PuzzleScene& scene, CGameBoard& board,
    BackgroundMusic& music, ProfileStore& profile, platform::Clock& clock)
    : host_(host)
    , framework_(framework)
    , scene_(scene)
    , board_(board)
    , music_(music)
    , profile_(profile)
    , clock_(clock)
{
    const GameSettings settings = GameSettings::Read(profile_);
    musicOn_ = settings.music != 0;
    perspective_ = settings.perspective != 0;
    altMouse_ = settings.mouse != 0;
    flat_ = settings.flat != 0;
    // The level is set before Initialize builds the scene, the same order OnCommand keeps when it
    // rebuilds the gem meshes.
    board_.SetLevel(settings.gem);
    board_.ReadHighScores();
}

bool BoardView::Initialize()
{
    std::uint32_t code = framework_.Enumerate();
    if (code != displayerror::kOk) {
        // When InitDevice has already reported a fatal error, the second report below does
        // nothing, because ShowError lets only the first one through.
        ShowError(code, ErrorKind::Fatal);
        return false;
    }
    SelectDriver();
    code = CreateSceneAndDevice();
    if (code != displayerror::kOk) {
        ShowError(code, ErrorKind::Fatal);
        return false;
    }
    ready_ = true;
    host_.ShowSystemCursor(!altMouse_);
    host_.ShowWaitCursor(true);
    if (musicOn_ && music_.StartMusic() != 0)
        musicOn_ = false;
    // Written after the start attempt, so music that failed to start is stored as off and is not
    // tried at the next launch.
    profile_.WriteProfileInt(kSettingsSection, kMusicValue, musicOn_ ? 1 : 0);
    if (!board_.LoadGame())
        board_.NewGame();
    host_.ShowWaitCursor(false);
    return true;
}

void BoardView::ShowAboutOnFirstStart()
{
    // A missing value reads as 1 and so counts as a first start. The 0 is stored before the dialog
    // opens, so it shows once even if the program ends while it is up.
    if (profile_.GetProfileInt(kSettingsSection, kFirstTimeValue, 1) == 0)
        return;
    profile_.WriteProfileInt(kSettingsSection, kFirstTimeValue, 0);
    host_.ShowAbout();
}

// Must run after every change of driver. No driver at all counts as one that cannot render in a
// window, which forces full screen; a capable driver leaves the current choice alone.
void BoardView::SelectDriver()
{
    const DisplayDriver* driver = framework_.SelectedDriver();
    canRenderWindowed_ = driver && (driver->caps2 & DisplayDriver::kCanRenderWindowed) != 0;
    if (!canRenderWindowed_)
        windowed_ = false;
}

// The two failures differ: a framework error is only returned, so the caller may still fall back,
// while a scene error is fatal and has closed the view by the time this returns. Callers therefore
// check fatal_ as well as the code.
std::uint32_t BoardView::InitDevice()
{
    const DisplayDevice* device = framework_.SelectedDevice();
    std::uint32_t flags = DisplayFramework::kBackBuffer | DisplayFramework::kZBuffer;
    if (!windowed_)
        flags |= DisplayFramework::kFullScreen;
    const auto [width, height] = host_.ClientSize();
    // Only full screen passes a display mode; in a window the client size alone decides.
    const std::uint32_t code
        = framework_.Initialise(width, height, !windowed_ && device ? &device->mode : nullptr, flags);
    if (code != displayerror::kOk)
        return code;
    const std::uint32_t result = scene_.CreateRenderDevice(*framework_.Device());
    if (result != displayerror::kOk) {
        ShowError(result, ErrorKind::Fatal);
        return result;
    }
    scene_.SetCamera(perspective_);
    return displayerror::kOk;
}

std::uint32_t BoardView::CreateSceneAndDevice()
{
    if (!scene_.CreateSceneRoot() || !scene_.BuildScene(flat_))
        return displayerror::kGenericFailure;
    const std::uint32_t code = InitDevice();
    // After a fatal error Close has released the scene and the framework, so a second attempt
    // would have nothing to build on.
    if (code == displayerror::kOk || fatal_)
        return code;
    const DisplayDevice* device = framework_.SelectedDevice();
    if (!device || !device->hardware)
        return code;
    ShowError(code, ErrorKind::FallingBackToSoftware);
    framework_.SelectDefaultDriver(true);
    // The default driver may differ in whether it can render windowed, so this is worked out again
    // before the retry.
    SelectDriver();
    return InitDevice();
}

// Rebuilds the device for the current windowed_ value and selected driver; callers set those
// first. The scene lets go of its device before the framework destroys it. A hardware device that
// fails gets one retry on the default driver.
std::uint32_t BoardView::ResetDisplay()
{
    // Cleared before the full-screen window opens or closes, so a size event arriving meanwhile
    // cannot start a second reset through OnSize.
    ready_ = false;
    scene_.ReleaseRenderDevice();
    framework_.Destroy();
    if (windowed_) {
        host_.CloseFullScreenWindow();
    } else if (const DisplayDevice* device = framework_.SelectedDevice()) {
        host_.OpenFullScreenWindow(device->mode.width, device->mode.height);
    }
    std::uint32_t code = InitDevice();
    if (code == displayerror::kOk) {
        ready_ = true;
        return code;
    }
    const DisplayDevice* device = framework_.SelectedDevice();
    if (fatal_ || !device || !device->hardware)
        return code; // a software device that fails leaves the view empty until the next reset
    ShowError(code, ErrorKind::FallingBackToSoftware);
    framework_.SelectDefaultDriver(true);
    SelectDriver();
    code = InitDevice();
    if (code == displayerror::kOk)
        ready_ = true;
    else if (!fatal_)
        ShowError(code, ErrorKind::Fatal);
    return code;
}

void BoardView::SwitchToFullScreen()
{
    if (!windowed_)
        return;
    windowed_ = false;
    ResetDisplay();
}

void BoardView::SwitchToWindowed()
{
    if (windowed_)
        return;
    windowed_ = true;
    ResetDisplay();
}

// Used in pairs around a display change: true stops the music, false starts it again. Stopping
// leaves musicOn_ set, which is how the second call knows to start it; a failed start clears it.
void BoardView::RestartMusic(bool stopFirst)
{
    if (!musicOn_)
        return;
    if (stopFirst)
        music_.StopMusic();
    else if (music_.StartMusic() != 0)
        musicOn_ = false;
}

void BoardView::OnFullScreen()
{
    RestartMusic(true);
    if (windowed_)
        SwitchToFullScreen();
    else
        SwitchToWindowed();
    RestartMusic(false);
}

void BoardView::OnChangeMode()
{
    // Cancelling the dialog leaves the display and the music as they were.
    if (!host_.ShowDriverDialog(framework_, true))
        return;
    ready_ = false;
    SelectDriver();
    if (const DisplayDevice* device = framework_.SelectedDevice())
        windowed_ = device->windowed;
    RestartMusic(true);
    ready_ = ResetDisplay() == displayerror::kOk;
    RestartMusic(false);
}

void BoardView::ShowError(std::uint32_t code, ErrorKind kind)
{
    if (kind == ErrorKind::FallingBackToSoftware) {
        host_.ShowMessage(DisplayErrorMessage(code, kind));
        return;
    }
    // A fatal error is shown once and ends the program as the Exit command does; before a game
    // was loaded or started, closing leaves the saved game untouched.
    if (fatal_)
        return;
    // Set before the message and Close, so a fatal error raised while either runs returns at once.
    fatal_ = true;
    host_.ShowMessage(DisplayErrorMessage(code, kind));
    Close();
    host_.Quit();
}

// With force a frame is drawn even while the program is inactive, but never without a usable
// device.
void BoardView::RenderScreen(bool force)
{
    if (!ready_ || !(active_ || force))
        return;
    // Full screen that has lost the display falls back to a window, and this frame is skipped;
    // ResetDisplay makes the view ready again if it succeeds.
    if (!windowed_ && !framework_.CooperativeLevelOk()) {
        ready_ = false;
        RestartMusic(true);
        SwitchToWindowed();
        RestartMusic(false);
        return;
    }
    scene_.RenderFrame();

    ++frames_;
    const std::uint32_t now = clock_.Milliseconds();
    // The rate is an average over a bit more than half a second: 31 frames in 510 ms give 31 /
    // 0.51, shown as "60.8 fps".
    if (now - lastRateTime_ > kFrameRatePeriodMs) {
        char text[32];
        std::snprintf(text, sizeof text, "%4.1f fps", frames_ / ((now - lastRateTime_) / 1000.0));
        frameRateText_ = text;
        frames_ = 0;
        lastRateTime_ = now;
    }
    DrawOverlay();
    // A lost surface costs this frame only; the next idle call draws everything anew.
    if (framework_.ShowFrame() == displayerror::kSurfaceLost)
        framework_.RestoreSurfaces();
}

BoardView::ScoreBlock BoardView::ScoreLines(int surfaceWidth) const
{
    const HighScoreTable& table = board_.HighScores();
    const std::int32_t best = table.Entries().empty() ? 0 : table.Entries().front().score;
    // The left edge follows the larger of the two scores, so a player ahead of the table still
    // fits. With a score of 1250 and a best of 980, the block is placed for 1250 although the
    // first line shows 980.
    const std::int32_t widest = table.Entries().empty() ? board_.Score() : std::max(board_.Score(), best);
    ScoreBlock block;
    block.x = surfaceWidth - OverlayTextWidth(Format("  High Score: %-3i ", widest));
    // All four labels are 14 characters long, so their numbers start in the same column.
    block.lines[0] = Format("  High Score: %-3i", best);
    block.lines[1] = Format("Player Score: %i", board_.Score());
    block.lines[2] = Format("       Bonus: %i", board_.LastGain());
    block.lines[3] = Format("      Tricks: %i", board_.Tricks());
    return block;
}

void BoardView::DrawOverlay()
{
    const auto& surface = framework_.BackBuffer();
    if (!surface)
        return;
    const int width = static_cast<int>(surface->Width());
    const int height = static_cast<int>(surface->Height());
    if (showFps_)
        DrawOverlayText(*surface, 0, 0, frameRateText_, kYellow);
    const ScoreBlock block = ScoreLines(width);
    for (int i = 0; i < 4; ++i)
        DrawOverlayText(*surface, block.x, i * kOverlayCellHeight, block.lines[i], kYellow);
    if (board_.GameOver()) {
        const std::string text = "Press F2 to start new game.";
        const int h = kOverlayCellHeight;
        // The text sits above the middle: at a height of 480 and a cell height of 16, y is (480 -
        // 32) / 2 - 16 = 208.
        DrawOverlayText(
            *surface, (width - OverlayTextWidth(text)) / 2, (height - 2 * h) / 2 - h, text, kYellow, &kBlack);
    }
    // The pointer is drawn into the frame when the driver cannot render windowed or the player
    // chose the alternative mouse.
    if (!canRenderWindowed_ || altMouse_)
        if (const auto pointer = host_.Pointer())
            DrawPointerIcon(*surface, pointer->first, pointer->second);
}

// Returns true whenever the window is not minimised, even if RenderScreen decided not to draw.
bool BoardView::OnIdle(bool minimised)
{
    if (minimised)
        return false;
    RenderScreen();
    return true;
}

void BoardView::Toggle(bool& setting, const char* value)
{
    setting = !setting;
    profile_.WriteProfileInt(kSettingsSection, value, setting ? 1 : 0);
}

void BoardView::OnCommand(int id)
{
    switch (id) {
    case command::kNewGame:
        board_.NewGame();
        break;
    case command::kTopScores:
        host_.ShowHighScores(board_.HighScores());
        break;
    case command::kExit:
        Close();
        host_.Quit();
        break;
    case command::kChangeMode:
        OnChangeMode();
        break;
    case command::kFullScreen:
        OnFullScreen();
        break;
    case command::kMusic:
        // The flag is flipped first, so the branches below act on the new value; a failed start
        // clears it again and the menu shows music as off.
        Toggle(musicOn_, kMusicValue);
        if (!musicOn_)
            music_.StopMusic();
        else if (music_.StartMusic() != 0)
            musicOn_ = false;
        break;
    case command::kPerspective:
        Toggle(perspective_, kPerspectiveValue);
        scene_.SetCamera(perspective_);
        break;
    case command::kAlternativeMouse:
        Toggle(altMouse_, kMouseValue);
        host_.ShowSystemCursor(!altMouse_);
        break;
    case command::kFlatShading:
        Toggle(flat_, kFlatValue);
        scene_.SetFlatShading(flat_);
        break;
    case command::kMoreFaces:
    case command::kFewerFaces: {
        const int level = board_.Level() + (id == command::kMoreFaces ? 1 : -1);
        // A step past either end is ignored, with no mesh rebuild and nothing stored.
        if (level < kMinGemLevel || level > kMaxGemLevel)
            break;
        board_.SetLevel(level);
        scene_.RebuildGemMeshes();
        profile_.WriteProfileInt(kSettingsSection, kGemValue, level);
        break;
    }
    case command::kWebSite:
        host_.OpenWebSite();
        break;
    case command::kAbout:
        host_.ShowAbout();
        break;
    case command::kFrameRate:
        showFps_ = !showFps_;
        break;
    default:
        break;
    }
}

bool BoardView::IsChecked(int id) const
{
    switch (id) {
    case command::kFullScreen:
        return !windowed_;
    case command::kMusic:
        return musicOn_;
    case command::kPerspective:
        return perspective_;
    case command::kAlternativeMouse:
        return altMouse_;
    case command::kFlatShading:
        return flat_;
    default:
        return false;
    }
}

void BoardView::OnLeftButtonDown()
{
    if (!board_.GameOver() && ready_)
        board_.OnBoardClick();
}

void BoardView::OnRightButtonDown()
{
    if (!board_.GameOver() && ready_)
        board_.TryTrick();
}

void BoardView::OnMouseMove(int x, int y)
{
    if (ready_ && framework_.CooperativeLevelOk())
        scene_.UpdateHover(x, y);
}

void BoardView::OnSize()
{
    if (ready_)
        ResetDisplay();
}

void BoardView::OnMove(int screenX, int screenY)
{
    // The casts bring back the sign of a 16-bit coordinate: 65436 becomes -100, a window partly
    // left of the screen.
    if (ready_)
        framework_.Move(static_cast<std::int16_t>(screenX), static_cast<std::int16_t>(screenY));
}

// The system cursor is hidden only while the program is active with the alternative mouse; a modal
// dialog brings it back if the driver can render windowed.
bool BoardView::WantsSystemCursor() const
{
    return !(altMouse_ && active_ && !(modalUp_ && canRenderWindowed_));
}

void BoardView::EndModalDialog()
{
    modalUp_ = false;
    host_.ShowSystemCursor(!altMouse_);
}

// Runs once, however many paths lead here. The scene gives up its device before the framework is
// destroyed, and ready_ is cleared so that later events leave both alone.
void BoardView::Close()
{
    if (closed_)
        return;
    closed_ = true;
    if (musicOn_)
        music_.StopMusic();
    scene_.ReleaseRenderDevice();
    scene_.ReleaseScene();
    framework_.Destroy();
    framework_.FreeLists();
    ready_ = false;
    board_.SaveGame();
}

} // namespace puzzle
