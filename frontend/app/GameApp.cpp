/*
 * Runs the game's application object from start-up to exit. Activate builds the scene, reads the
 * game file and preferences, makes the screens and picks the first; Deactivate takes them down
 * again, and the destructor calls it too. Pause and Resume work as a pair around a loss of focus,
 * sharing focusPausedRun_ and stateBeforeFocusLoss_ to tell a run they stopped from one already
 * paused or not yet started. ConfirmClose and ShowExitDialog run their own loops and return only
 * when their dialog has closed.
 */
#include "frontend/app/GameApp.h"

#include "engine/app/ApplicationState.h"
#include "engine/core/Engine.h"
#include "engine/core/FrameClock.h"
#include "engine/core/GlobalLists.h"
#include "engine/core/GlobalState.h"
#include "engine/core/Menu.h"
#include "engine/input/InputGlobals.h"
#include "engine/input/Joystick.h"
#include "engine/input/Keyboard.h"
#include "engine/input/Mouse.h"
#include "engine/net/DirectPlay.h"
#include "engine/render/DisplayOptions.h"
#include "engine/render/Raster.h"
#include "engine/render/Scene.h"
#include "engine/render/Screen.h"
#include "engine/render/ScreenDevice3D.h"
#include "engine/render/kaListFontSL.h"
#include "engine/script/MessageQueue.h"
#include "engine/sound/SoundMgr.h"
#include "engine/ui/Movies.h"
#include "engine/ui/gadget/Cursor.h"
#include "engine/ui/gadget/kaMessageDialog.h"
#include "frontend/app/ScreenTable.h"
#include "frontend/dialogs/ExitDialog.h"
#include "frontend/dialogs/QuitDialog.h"
#include "frontend/lobby/NetProcess.h"
#include "frontend/menus/GDAMenu.h"
#include "frontend/menus/MenuCursor.h"
#include "game/files/Theme.h"
#include "game/maze/GameSession.h"
#include "game/modes/RunMode.h"
#include "game/modes/ScreenNames.h"
#include "game/settings/GamePrefs.h"
#include "platform/d3d/Device3D.h"
#include "platform/text/AsciiCase.h"

namespace frontend {
namespace {

bool CurrentScreenIs(const char* name)
{
    return engine::CurrentScreen && platform::EqualsIgnoreCase(engine::CurrentScreen->GetName(), name);
}

// The maze run when it is the current screen.
game::RunMode* CurrentRun()
{
    return CurrentScreenIs(game::screen::kRun) ? dynamic_cast<game::RunMode*>(engine::CurrentScreen) : nullptr;
}

// The game's message queue, made by Init when none exists.
std::unique_ptr<engine::MessageQueue> ownQueue;
// The shared pointer is cleared before the queue is freed, and only when it points to this queue;
// one installed by other code stays in place.
[[maybe_unused]] const bool kOwnQueueRegistered = engine::globals::Register({ "ownQueue" }, [] {
    if (engine::ThePostQueue == ownQueue.get())
        engine::ThePostQueue = nullptr;
    ownQueue.reset();
});

} // namespace

GameApp* TheGameApp()
{
    return dynamic_cast<GameApp*>(engine::TheApplication);
}

// The object installs itself as the host of modes and menus and lends out its own camera member,
// so these globals are valid only while it lives.
GameApp::GameApp()
{
    engine::SetFrameRate(kFrameRate);
    game::TheModeHost = this;
    TheMenuHost = this;
    game::TheGameCamera = &gameCamera;
}

// Each global is cleared only if it still refers to this object, so a successor that has already
// installed itself is left alone.
GameApp::~GameApp()
{
    if (game::TheModeHost == this)
        game::TheModeHost = nullptr;
    if (TheMenuHost == this)
        TheMenuHost = nullptr;
    if (game::TheGameCamera == &gameCamera)
        game::TheGameCamera = nullptr;
    if (engine::ThePostQueue == ownQueue.get())
        engine::ThePostQueue = nullptr;
    ownQueue.reset();
    GameApp::Deactivate();
}

void GameApp::Configure()
{
    ReadModulePath();
    ReadRegistry();
    SetDataFolders();
}

void GameApp::RegisterWindowClass()
{
    quitDialog = std::make_unique<QuitDialog>();
    exitDialog = std::make_unique<ExitDialog>();
    Application::RegisterWindowClass();
}

// The order matters: the base start-up comes first and an error there stops the rest. The sound
// manager is started before the game file, which may register sounds, and the fonts are activated
// after it, since it fills their list. Restart then reads the loaded preferences.
void GameApp::Activate()
{
    interfaceMusic = nullptr;
    gameCamera.Init();
    Application::Activate();
    if (HasError())
        return;
    delete engine::TheScene;
    engine::TheScene = new engine::Scene(kDisplayWidth, kDisplayHeight);
    engine::TheScene->SetViewCamera(&gameCamera);
    if (engine::TheDisplayOptions.lowResolution)
        game::GamePreferences().lowResolution = 1;
    if (!engine::ThePostQueue) {
        ownQueue = std::make_unique<engine::MessageQueue>();
        engine::ThePostQueue = ownQueue.get();
    }
    engine::SoundManager().Activate();
    ReadGameFile("");
    game::GamePreferences().LoadFile();
    if ((gameFileFlags & kSkipMovies) == 0) {
        engine::Screen& screen = engine::TheScreen();
        screen.Fill(0);
        screen.Flip();
        screen.Fill(0);
        engine::MovieList().DeleteAll();
    }
    engine::FontList().ActivateAll();
    BuildScreens();
    Restart();
    ChooseFirstScreen();
}

void GameApp::BuildScreens()
{
    for (const char* name : game::screen::kBuildOrder) {
        // A name for which MakeScreen returns null is left out, which is why other code looks
        // screens up with Find and tests the result.
        if (engine::Menu* screen = MakeScreen(name))
            engine::ScreenList().Append(screen);
    }
}

void GameApp::ResetLevelListStarts()
{
    if (auto* levels = dynamic_cast<GDAMenu*>(engine::ScreenList().Find(game::screen::kLevelList)))
        levels->ResetStartCount();
}

void GameApp::ShowMenuCursor()
{
    SelectMenuCursor();
}

TournamentLink* GameApp::Tournament()
{
    return TheNetProcess ? &tournament_ : nullptr;
}

void GameApp::ChooseFirstScreen()
{
    // A quick start goes straight into the maze run, when the game has it.
    const char* first = game::screen::kLogos;
    std::unique_ptr<engine::Lobby> lobby;
    if ((gameFileFlags & kQuickStart) && engine::ScreenList().Find(game::screen::kRun)) {
        LoadGameSounds();
        first = game::screen::kRun;
    } else if (engine::IsLaunchedByLobby(lobby)) {
        // When the lobby's session cannot be entered, no switch to a first screen is requested.
        if (!StartFromLobby(*lobby))
            return;
        first = game::screen::kChooseCharacter;
    }
    engine::SwitchToScreen(nullptr, first);
}

void GameApp::Deactivate()
{
    // A maze left built (the program ended during a run) goes first, while its characters' sounds
    // are still theirs: the screens' teardown frees the sounds that are not global.
    if (game::GameSession().look.theme.Loaded())
        game::GameSession().Teardown();
    // The screens go next, while the scene, the viewport and the sound manager they let go of are
    // still there, rather than with the program's lists after everything else.
    engine::CurrentScreen = nullptr;
    engine::PendingScreen = nullptr;
    engine::ScreenList().DeactivateAll();
    engine::ScreenList().Clear();
    delete engine::TheScene;
    engine::TheScene = nullptr;
    quitDialog.reset();
    exitDialog.reset();
    DeleteMenuCursor();
    EndInterfaceMusic();
    engine::SoundManager().DeleteAllSounds();
}

void GameApp::Restart()
{
    if (game::GamePreferences().lowResolution && engine::TheDisplayOptions.renderMode != engine::kRenderEmulation)
        engine::TheDisplayOptions.useRasteriser = true;
}

namespace {

void KeepClearOfMessage(engine::Gadget2D& dialog, std::int32_t screenHeight)
{
    const engine::kaMessageDialog* message = TheNetProcess ? TheNetProcess->NetDialog() : nullptr;
    if (message == nullptr)
        return;
    // The question stands below the message the frozen picture shows, or above it, so that both
    // can be read; centred over it when neither fits.
    const engine::InclusiveRect shown = message->GetRect();
    const engine::InclusiveRect own = dialog.GetRect();
    // The rectangle includes its last line, hence the added 1: top 190 and bottom 289 give 100.
    const std::int32_t height = own.bottom - own.top + 1;
    if (shown.bottom + 1 + height <= screenHeight)
        dialog.SetPosition(own.left, shown.bottom + 1);
    else if (shown.top - height >= 0)
        dialog.SetPosition(own.left, shown.top - height);
}

} // namespace

// A yes frees quitDialog, so a later call finds none and returns true without asking again. A no
// only deactivates it, ready for the next question.
bool GameApp::ConfirmClose()
{
    if (!quitDialog)
        return true;
    engine::Screen& screen = engine::TheScreen();
    // The frozen game picture behind the dialog, made for this question and freed with it.
    engine::Raster frozen(screen.width, screen.height);
    frozen.SetFileName(engine::Raster::kNoBitmap);
    frozen.Activate();
    // The picture is taken before the dialog opens, so the dialog is not part of its own
    // background.
    screen.GrabToRaster(frozen);

    quitDialog->Activate();
    engine::Mouse* mouse = engine::TheMouse;
    // The cursor in use is remembered here and put back after the loop; it may be null, which both
    // places test.
    engine::Cursor* previous = mouse ? mouse->CurrentCursor : nullptr;
    if (mouse && MenuCursor) {
        if (previous)
            previous->Deactivate();
        mouse->CurrentCursor = MenuCursor;
        MenuCursor->Activate();
        MenuCursor->SetVisible(true);
    }
    quitDialog->CenterOnScreen();
    KeepClearOfMessage(*quitDialog, static_cast<std::int32_t>(screen.height));
    quitDialog->Open();
    // This loop updates the input devices itself, before the dialog reads them. The frozen picture
    // is redrawn on each pass to cover the dialog's last image.
    for (;;) {
        if (engine::TheKeyboard)
            engine::TheKeyboard->Update();
        if (mouse)
            mouse->Update();
        if (engine::TheJoystick)
            engine::TheJoystick->Update();
        quitDialog->Update();
        frozen.Draw(true);
        if (quitDialog->IsClosed())
            break;
        quitDialog->Render();
        screen.Flip();
    }
    if (mouse && MenuCursor) {
        MenuCursor->Deactivate();
        mouse->CurrentCursor = previous;
        if (previous) {
            previous->Activate();
            previous->SetVisible(true);
        }
    }
    frozen.Deactivate();
    if (quitDialog->Answer() != QuitDialog::kYes) {
        quitDialog->Deactivate();
        return false;
    }
    quitDialog->Close();
    quitDialog->Deactivate();
    ShowExitDialog();
    quitDialog.reset();
    return true;
}

void GameApp::ShowExitDialog()
{
    // The picture is made again when an earlier showing has used it up.
    if (!exitDialog)
        exitDialog = std::make_unique<ExitDialog>();
    if (engine::TheMouse && engine::TheMouse->CurrentCursor)
        engine::TheMouse->CurrentCursor->SetVisible(false);
    engine::Screen& screen = engine::TheScreen();
    exitDialog->Activate();
    exitDialog->CenterOnScreen();
    exitDialog->Open();
    exitDialog->Render();
    // Nothing is asked here: the loop ends when Update has closed the picture, which is then
    // freed.
    for (;;) {
        exitDialog->Update();
        if (exitDialog->IsClosed())
            break;
        exitDialog->Render();
        screen.Flip();
    }
    exitDialog.reset();
}

void GameApp::Resume()
{
    // Read before the base class resumes, so a state change made there cannot replace the value.
    // Without a recorded focus loss the present state is used.
    const std::uint32_t stateBefore = stateBeforeFocusLoss_.value_or(engine::ApplicationState);
    Application::Resume();
    if (engine::CurrentScreen) {
        if (engine::TheMouse)
            engine::TheMouse->RestoreCursor();
        if (game::RunMode* run = CurrentRun()) {
            // Only a run that Pause stopped is resumed and announced. The message is a toggle, so
            // sending it for a run paused earlier would upset the other machines' state.
            if (focusPausedRun_) {
                run->Resume();
                if (game::NetworkGame)
                    run->SendPauseToggle();
            } else {
                // After a focus loss before the start the countdown begins again; the state stays
                // the run's own.
                if (stateBeforeFocusLoss_ && !run->Started())
                    run->Resume();
                engine::SetApplicationState(stateBefore);
            }
        }
    }
    // Both records are cleared whatever the screen, so the next focus loss starts afresh.
    focusPausedRun_ = false;
    stateBeforeFocusLoss_.reset();
    if (platform::Device3D* device = engine::TheDevice()) {
        // White is used in rasteriser mode on any screen, in emulation only on the character
        // choice; otherwise the light is grey.
        const bool white = engine::TheDisplayOptions.renderMode == engine::kRenderRasteriser
            || (engine::TheDisplayOptions.renderMode == engine::kRenderEmulation
                && CurrentScreenIs(game::screen::kChooseCharacter));
        device->SetLightState(platform::LightState::Ambient, white ? kAmbientWhite : kAmbientGrey);
    }
}

void GameApp::Pause()
{
    // Only the first of several pauses in a row records the state; a later one would store a state
    // that the first had already changed.
    if (!stateBeforeFocusLoss_)
        stateBeforeFocusLoss_ = engine::ApplicationState;
    if (engine::CurrentScreen) {
        if (engine::TheMouse)
            engine::TheMouse->SaveCursor();
        // Only a running maze is paused here: one paused already keeps its own pause, which a
        // second pause message would end on the other machines.
        game::RunMode* run = CurrentRun();
        // run->Pause() stands last, so it is called only for a running maze, and focusPausedRun_
        // is set only when it succeeds.
        if (run && engine::ApplicationState == engine::kStateRunning && run->Pause()) {
            focusPausedRun_ = true;
            if (game::NetworkGame) {
                run->SendPauseToggle();
                WaitOnClock(kNetworkPauseMs);
            }
        }
    }
    Application::Pause();
}

// Keeps calling Update while it waits, so the application goes on working. The unsigned
// subtraction survives a wrap of the clock: from 0xFFFFFF00 to 0x64 gives 356 ms. A wait of 0
// returns without an Update.
void GameApp::WaitOnClock(std::uint32_t milliseconds)
{
    platform::Clock& clock = *engine::Engine::Platform().clock;
    const std::uint32_t start = clock.Milliseconds();
    for (std::uint32_t waited = 0; waited < milliseconds; waited = clock.Milliseconds() - start) {
        Update();
        clock.Sleep(1);
    }
}

} // namespace frontend
