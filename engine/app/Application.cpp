#include "engine/app/Application.h"

#include "engine/app/ApplicationState.h"
#include "engine/app/MainWindowProc.h"
#include "engine/app/VolumeKeys.h"
#include "engine/core/DebugTrace.h"
#include "engine/core/Engine.h"
#include "engine/core/ErrorBox.h"
#include "engine/core/FrameClock.h"
#include "engine/core/GlobalLists.h"
#include "engine/core/Menu.h"
#include "engine/core/ProgramGlobals.h"
#include "engine/core/Registry.h"
#include "engine/input/InputDevices.h"
#include "engine/input/InputGlobals.h"
#include "engine/input/Keyboard.h"
#include "engine/net/DirectPlay.h"
#include "engine/render/DisplayOptions.h"
#include "engine/render/Raster.h"
#include "engine/render/Render3DHooks.h"
#include "engine/render/Screen.h"
#include "engine/script/TextCommandFactory.h"
#include "engine/sound/SoundMgr.h"
#include "platform/fs/WindowsPath.h"
#include "platform/process/ModulePath.h"

#include <filesystem>
#include <string>

namespace engine {
namespace {

platform::AppWindow& TheWindow()
{
    return *Engine::Platform().window;
}

// Registry and module paths are joined with sub-folders as they stand, so each must end with a
// separator.
void EndWithSeparator(std::string& path)
{
    if (!path.empty() && path.back() != '\\' && path.back() != '/')
        path += '\\';
}

} // namespace

Application::~Application()
{
    Application::Deactivate();
}

void Application::Activate()
{
    if (HasError())
        return;
    // Script texts (the frames of 2D animations) are read with the engine's command keywords.
    TextCommandFactory = &KeywordCommandFactory::Instance();
    Configure();
    // Without its data the program cannot start: the box says where it looked.
    if (const std::string data = platform::fs::ResolvePath(DataFolder); !std::filesystem::is_directory(data)) {
        ErrorBox::Show(ErrorBox::kStop, ErrorBox::kOk, kNoDataTree + data);
        return;
    }
    Screen& screen = TheScreen();
    screen.width = kDisplayWidth;
    screen.height = kDisplayHeight;
    screen.depth = TheDisplayOptions.windowed ? 0 : Screen::kDefaultDepth;
    InstallRender3DHooks(screen);
    screen.Activate();
    screen.ShowError(ErrorBox::kStop, ErrorBox::kOk);
    CreateInputDevices();
    traceFrames_ = Engine::IsAttached() && Engine::Platform().env.Get("PLATFORM_DEBUG_FRAMES") == "1";
}

void Application::Deactivate()
{
    Device::Deactivate();
    SoundManager().Deactivate();
    for (kaListNamedSL* list = kaListNamedSL::ChainHead(); list; list = list->NextOnChain())
        list->DeactivateAll();
    DeleteInputDevices();
    if (!Engine::IsAttached())
        return;
    TheScreen().Deactivate();
    if (Engine::Platform().window)
        TheWindow().Destroy();
}

void Application::Configure()
{
    ReadModulePath();
    SetDataFolders();
}

void Application::ReadModulePath()
{
    InstallPath = platform::ModuleFolder();
    EndWithSeparator(InstallPath);
}

void Application::ReadRegistry()
{
    std::string publisher;
    {
        Registry studio;
        if (!studio.Open(std::string("SOFTWARE\\") + kStudio + "\\", ProgramTitle))
            return;
        studio.ReadValue(kPublisherValue, publisher, kMaxPublisher);
        studio.Close();
    }
    Registry key;
    if (!key.Open("SOFTWARE\\" + publisher + "\\" + ProgramTitle + "\\", kVersionKey))
        return;
    if (key.ReadValue(kCdRomValue, CdRomPath, kMaxPath) && key.ReadValue(kPathValue, InstallPath, kMaxPath))
        key.ReadValue(kSetupValue, InstallType);
    key.Close();
    EndWithSeparator(CdRomPath);
    EndWithSeparator(InstallPath);
}

void Application::SetDataFolders()
{
    struct Bases {
        const std::string* art;
        const std::string* audio;
        const std::string* movies;
    };
    Bases bases {};
    switch (InstallType) {
    case 1:
    case 2:
        bases = { &CdRomPath, &CdRomPath, &CdRomPath };
        break;
    case 3:
        bases = { &InstallPath, &InstallPath, &CdRomPath };
        break;
    case 4:
        bases = { &InstallPath, &InstallPath, &InstallPath };
        break;
    default:
        ErrorBox::Show(ErrorBox::kStop, ErrorBox::kOk, kInvalidInstallType);
        return;
    }
    ArtFolder = *bases.art + "Art\\";
    TextureFolder = ArtFolder;
    DataFolder = InstallPath + "Data\\";
    AudioFolder = *bases.audio + "Audio\\";
    MoviesFolder = *bases.movies + "Video\\";
    DataRawFolder = InstallPath + "DataRaw\\";
    SavesFolder = InstallPath + "Data\\";
}

bool Application::ConfirmClose()
{
    return true;
}

void Application::RegisterWindowClass()
{
    InstallType = kDefaultInstallType;
    const std::uint32_t result = TheWindow().RegisterClass(ProgramTitle);
    if (result != 0)
        SetError(result);
}

void Application::Resume()
{
    SetApplicationState(kStateRunning);
    TheScreen().RestoreData();
    ResourceList().RestoreDataAll();
    RasterList().RestoreDataAll();
    SoundManager().RestoreData();
}

void Application::Pause()
{
    SetApplicationState(kStatePaused);
    SoundManager().ReleaseData();
    ResourceList().ReleaseDataAll();
    TheScreen().ReleaseData();
}

void Application::IdleUpdate() { }

void Application::Run()
{
    if (HasError())
        return;
    while (Step()) {
        // Nothing is due before the next frame: the loop sleeps instead of spinning.
        if (const std::uint32_t wait = TimeToNextFrame())
            Engine::Platform().clock->Idle(wait);
    }
}

bool Application::Step()
{
    platform::WindowMessage message;
    while (TheWindow().PeekMessage(message)) {
        if (message.message == platform::wm::kQuit)
            return false;
        MainWindowProc(message);
    }
    return Frame();
}

std::uint32_t Application::TimeToNextFrame() const
{
    // Paused, the loop only waits for the messages that resume it.
    if (ApplicationState == kStatePaused)
        return static_cast<std::uint32_t>(FramePeriod);
    // Right after a frame (its start is the time read last) the next one is checked at once, so
    // that the time the frame took counts; a frame held back waits for the rest of the period.
    const std::uint32_t elapsed = CurrentTime - LastFrameStart;
    const auto period = static_cast<std::uint32_t>(FramePeriod);
    return FrameLimiter && elapsed != 0 && elapsed < period ? period - elapsed : 0;
}

bool Application::Frame()
{
    const std::uint32_t now = Engine::Platform().clock->Milliseconds();
    FrameTime = now - LastFrameStart;
    CurrentTime = now;
    ModeTime = now - ScreenStart;
    FrameFactor = ComputeFrameFactor(FrameTime, FrameRate);
    if (ApplicationState == kStatePaused) {
        // The network's links stay alive meanwhile, so that the other machines of a session keep
        // this one; what they send waits in the queue.
        if (DirectPlayInterface)
            DirectPlayInterface->KeepLinks();
        return true;
    }
    // The period is compared in whole milliseconds (66 at the engine's rate, 58 at 17), so the
    // limiter runs slightly fast; the difference also stays right when the clock wraps.
    if (FrameLimiter && now - LastFrameStart < static_cast<std::uint32_t>(FramePeriod))
        return true;
    LastFrameStart = now;
    DeviceList().UpdateAll();
    ++framesRun_;
    if (traceFrames_)
        DebugTrace("frame " + std::to_string(framesRun_));
    if (PendingScreen) {
        CurrentScreen = PendingScreen;
        PendingScreen = nullptr;
        DebugTrace("screen " + std::string(CurrentScreen->GetName()));
        ScreenStart = CurrentTime;
        ModeTime = 0;
        FrameTime = 0;
        FrameFactor = 1.0f;
    }
    SoundManager().Update();
    if (CurrentScreen)
        CurrentScreen->Update();
    if (ApplicationState == kStateQuit)
        return false;
    // The keys are read from the keyboard device, whose snapshot the device update above took.
    if (TheKeyboard) {
        HandleVolumeKeys([](std::uint32_t key) { return TheKeyboard->IsDown(key); });
        if (TheKeyboard->WasPressed(kScreenShotKey))
            TheScreen().SaveScreenShot();
    }
    return true;
}

} // namespace engine
