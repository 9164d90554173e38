/*
 * Answers the maze run mode's requests from objects that live outside it: the pause dialog held
 * here, the application from TheGameApp and the tournament process in TheNetProcess. Both globals
 * may be null, and then a request does nothing or answers false, so a run also works without a
 * network game.
 */
#include "frontend/app/RunModeFrontEnd.h"

#include "engine/sound/StreamedMusic.h"
#include "engine/ui/gadget/Button.h"
#include "frontend/app/CheatWorldEffects.h"
#include "frontend/app/GameApp.h"
#include "frontend/lobby/NetProcess.h"
#include "frontend/menus/MenuCursor.h"
#include "game/modes/RunMode.h"

namespace frontend {

RunModeFrontEnd::RunModeFrontEnd()
    : cheats_(PerformOnMaze)
{
}

game::PauseChoice RunModeFrontEnd::PauseDialogChoice() const
{
    // The cast goes by number, so PauseChoice must keep the numbering of EscapeDialogResult:
    // resume 0, quit to menu 1, quit game 2.
    return static_cast<game::PauseChoice>(pause_.Result());
}

void RunModeFrontEnd::EnableResume(bool enabled)
{
    if (enabled)
        pause_.Resume()->Enable();
    else
        pause_.Resume()->Disable();
}

engine::Cursor* RunModeFrontEnd::DefaultCursor()
{
    return MenuCursor;
}

bool RunModeFrontEnd::QuickStart() const
{
    const GameApp* app = TheGameApp();
    return app && (app->gameFileFlags & GameApp::kQuickStart) != 0;
}

void RunModeFrontEnd::CreateGameSounds()
{
    if (GameApp* app = TheGameApp())
        app->LoadGameSounds();
}

void RunModeFrontEnd::ShowExitDialog()
{
    if (GameApp* app = TheGameApp())
        app->ShowExitDialog();
}

void RunModeFrontEnd::StartInterfaceAudio()
{
    if (GameApp* app = TheGameApp())
        app->StartInterfaceAudio();
}

void RunModeFrontEnd::StopInterfaceMusic()
{
    // The music is null once GameApp::EndInterfaceMusic has deleted it.
    if (GameApp* app = TheGameApp(); app && app->interfaceMusic)
        app->interfaceMusic->Stop();
}

game::run_session::LeaveHooks RunModeFrontEnd::LeaveHooks()
{
    // The hooks capture nothing and look at TheNetProcess when they run, not when they are made.
    return { .closeNetDialog =
                 [] {
                     if (TheNetProcess)
                         TheNetProcess->CloseNetDialog();
                 },
        .forgetSystemMessage =
            [] {
                if (TheNetProcess)
                    TheNetProcess->ForgetDeferred();
            } };
}

void RunModeFrontEnd::KeepPlayerLoss(std::span<const std::uint8_t> message)
{
    if (TheNetProcess)
        TheNetProcess->DeferDestroyMessage(message);
}

void RunModeFrontEnd::KeepHostMove()
{
    if (TheNetProcess)
        TheNetProcess->DeferHostMigration();
}

engine::Menu* MakeRunMode()
{
    // The run mode takes over the front end; TheGameCamera is dereferenced here and must already
    // exist.
    return new game::RunMode(std::make_unique<RunModeFrontEnd>(), *game::TheGameCamera);
}

} // namespace frontend
