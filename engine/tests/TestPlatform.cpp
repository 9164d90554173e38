#include "engine/tests/TestPlatform.h"

#include "engine/app/ApplicationGlobals.h"
#include "engine/app/Menu.h"
#include "engine/app/VolumeKeys.h"
#include "engine/core/ErrorBox.h"
#include "engine/core/GlobalLists.h"
#include "engine/core/ProgramGlobals.h"
#include "engine/net/DirectPlay.h"
#include "engine/render/DisplayState.h"
#include "engine/render/MaterialLibrary.h"
#include "engine/render/Scene.h"
#include "engine/render/TextureManager.h"
#include "engine/render/Screen.h"
#include "platform/draw/headless/HeadlessPresenter.h"

namespace engine::test {

platform::MessageAnswer ScriptedMessageBox::Show(
    const std::string& title, const std::string& text, platform::MessageButtons buttons, platform::MessageIcon icon)
{
    shown.push_back({ title, text, buttons, icon });
    if (answers.empty())
        return platform::DefaultAnswer(buttons);
    // Answers are used up from front to back, so with two in the list the third box falls back to
    // the default of its own buttons.
    const platform::MessageAnswer answer = answers.front();
    answers.erase(answers.begin());
    return answer;
}

namespace {

// Puts the engine's globals back, so that no test sees what another left behind.
// The screen lives for the whole process: each test starts with a screen as constructed.
void ResetScreen()
{
    Screen& screen = TheScreen();
    screen.Deactivate();
    screen.ClearError();
    screen.width = Screen::kDefaultWidth;
    screen.height = Screen::kDefaultHeight;
    screen.depth = Screen::kDefaultDepth;
    screen.Hooks() = {};
    ResetDisplayState();
}

void ResetEngineGlobals()
{
    // The screen is reset only while an engine is attached, so a full reset has to come after
    // Attach and before Detach.
    if (Engine::IsAttached())
        ResetScreen();
    TheTextureManager().Clear();
    TheMaterialLibrary().Clear();
    TheScene = nullptr;
    CurrentCamera = nullptr;
    ErrorBox::SetHandler(nullptr);
    ResetDataFolders();
    ResetApplicationGlobals();
    CurrentScreen = nullptr;
    PendingScreen = nullptr;
    ScreenList().Clear();
    VolumeKeyHook = nullptr;
    InstallPath.clear();
    CdRomPath.clear();
    ResetNetworkGlobals();
}

} // namespace

void TickingWindow::Pump(std::deque<platform::WindowMessage>& incoming)
{
    // Time moves on with each pump, so a loop that pumps while it waits for a later time comes to
    // an end.
    clock_.Advance(1);
    const std::uint32_t now = clock_.Milliseconds();
    for (auto it = script.begin(); it != script.end();) {
        // Due messages leave in script order, not sorted by time: with now at 5, an entry for 5
        // followed by one for 3 goes out first. Later ones stay for another pump.
        if (it->first <= now) {
            incoming.push_back(it->second);
            it = script.erase(it);
        } else {
            ++it;
        }
    }
}

TestPlatform::TestPlatform()
    : platform(platform::Environment(
        std::map<std::string, std::string> { { "PLATFORM_REGISTRY", (folder.Path() / "registry.txt").string() } }))
{
    auto manualClock = std::make_unique<platform::ManualClock>();
    // The pointer is taken before the move, which leaves manualClock null.
    clock = manualClock.get();
    platform.clock = std::move(manualClock);
    auto box = std::make_unique<ScriptedMessageBox>();
    messageBox = box.get();
    platform.messageBox = std::move(box);
    platform.process = std::make_unique<RecordingProcess>();
    auto tickingWindow = std::make_unique<TickingWindow>(*clock);
    window = tickingWindow.get();
    platform.window = std::move(tickingWindow);
    auto headlessPresenter = std::make_unique<platform::headless::HeadlessPresenter>(true);
    presenter = headlessPresenter.get();
    platform.display = std::make_unique<platform::Display>(std::move(headlessPresenter));
    platform.backendName = "test";
    Engine::Attach(platform);
    ResetEngineGlobals();
    // Set last, so that the reset above cannot undo them.
    ProgramTitle = "Test";
    DataFolder = folder.Prefix() + "DATA/";
}

TestPlatform::~TestPlatform()
{
    ResetEngineGlobals();
    Engine::Detach();
}

} // namespace engine::test
