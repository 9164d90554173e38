/*
 * Builds a platform from test doubles, attaches the engine to it and detaches it when the object
 * dies. The platform owns the doubles, while the raw pointers kept beside it let a test script
 * them and look at what they recorded. The clock is shared: a look at the window's queue advances
 * it, and scripted messages fall due by it.
 */
#include "engine/testing/TestPlatform.h"

#include "engine/core/GlobalState.h"
#include "engine/core/ProgramGlobals.h"
#include "platform/draw/headless/HeadlessPresenter.h"

namespace engine::test {

platform::MessageAnswer ScriptedMessageBox::Show(
    const std::string& title, const std::string& text, platform::MessageButtons buttons, platform::MessageIcon icon)
{
    // Recorded first, so boxes answered by default are kept too.
    shown.push_back({ title, text, buttons, icon });
    if (answers.empty())
        return platform::DefaultAnswer(buttons);
    const platform::MessageAnswer answer = answers.front();
    answers.erase(answers.begin());
    return answer;
}

void TickingWindow::Pump(std::deque<platform::WindowMessage>& incoming)
{
    clock_.Advance(1);
    // Read after the step: from 4 ms, a message set for 5 arrives in this call.
    const std::uint32_t now = clock_.Milliseconds();
    for (auto it = script.begin(); it != script.end();) {
        if (it->first <= now) {
            incoming.push_back(it->second);
            it = script.erase(it);
        } else {
            ++it;
        }
    }
}

// `folder` is declared before `platform`, so its path exists when the registry file's name is made
// from it.
TestPlatform::TestPlatform()
    : platform(platform::Environment(
        std::map<std::string, std::string> { { "PLATFORM_REGISTRY", (folder.Path() / "registry.txt").string() } }))
{
    auto manualClock = std::make_unique<platform::ManualClock>();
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
    // No test sees what another left behind.
    globals::ResetAll();
    ProgramTitle = "Test";
    DataFolder = folder.Prefix() + "DATA/";
}

TestPlatform::~TestPlatform()
{
    // The reset runs while the engine is still attached and the platform still alive.
    globals::ResetAll();
    Engine::Detach();
}

} // namespace engine::test
