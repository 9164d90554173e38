#include "engine/app/WinMain.h"

#include "engine/app/Application.h"
#include "engine/app/ApplicationState.h"
#include "engine/app/CommandLine.h"
#include "engine/core/Engine.h"
#include "engine/core/ErrorBox.h"
#include "engine/core/ProgramGlobals.h"
#include "platform/fs/CurrentDirectory.h"
#include "platform/process/ModulePath.h"

namespace engine {

int WinMain(platform::Platform& platform, const std::string& commandLine, const ProgramEntry& entry)
{
    ParseCommandLine(commandLine);
    ProgramTitle = entry.title;
    if (!platform.instance.Acquire(ProgramTitle)) {
        platform.instance.RequestRaise(ProgramTitle);
        return 0;
    }
    (void)platform::fs::SetCurrentDirectory(platform::ModuleFolder());
    // The pointer is cleared before the object is deleted, so nothing reached from its teardown
    // (a window message, an error box) finds a half-destroyed application.
    Engine::SetTeardown([&platform] {
        Application* application = TheApplication;
        TheApplication = nullptr;
        delete application;
        platform.window->PostQuitMessage(0);
    });
    TheApplication = entry.createApplication ? entry.createApplication() : nullptr;
    if (Application* application = TheApplication) {
        application->RegisterWindowClass();
        application->ShowError(ErrorBox::kStop, ErrorBox::kOk);
        int answer = 0;
        do {
            application->Activate();
            if (ApplicationState == kStateQuit)
                break;
            application->Run();
            if (ApplicationState == kStateQuit)
                break;
            answer = application->ShowError(ErrorBox::kStop, ErrorBox::kRetryCancel);
            // Retry starts a clean round: with the error word still set, Activate and Run would
            // return at once and the box would come back for ever.
            if (answer == ErrorBox::kAnswerGoOn)
                application->ClearError();
        } while (answer == ErrorBox::kAnswerGoOn);
    }
    ShutDownApplication(0);
}

} // namespace engine
