#include "engine/tests/TestPlatform.h"

#include "engine/core/ErrorBox.h"
#include "engine/core/ProgramGlobals.h"

#include <fstream>
#include <random>
#include <sstream>

namespace engine::test {

platform::MessageAnswer ScriptedMessageBox::Show(
    const std::string& title, const std::string& text, platform::MessageButtons buttons, platform::MessageIcon icon)
{
    shown.push_back({ title, text, buttons, icon });
    if (answers.empty())
        return platform::DefaultAnswer(buttons);
    const platform::MessageAnswer answer = answers.front();
    answers.erase(answers.begin());
    return answer;
}

TempFolder::TempFolder()
{
    std::random_device random;
    path_ = std::filesystem::temp_directory_path() / ("engine-test-" + std::to_string(random()));
    std::filesystem::create_directories(path_);
}

TempFolder::~TempFolder()
{
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

void TempFolder::Write(const std::string& name, const std::string& bytes) const
{
    const std::filesystem::path file = path_ / name;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

std::string TempFolder::ReadAll(const std::string& name) const
{
    std::ifstream in(path_ / name, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

TestPlatform::TestPlatform()
    : platform(platform::Environment(std::map<std::string, std::string> {}))
{
    platform.registry = platform::RegistryStore((folder.Path() / "registry.txt").string());
    auto manualClock = std::make_unique<platform::ManualClock>();
    clock = manualClock.get();
    platform.clock = std::move(manualClock);
    auto box = std::make_unique<ScriptedMessageBox>();
    messageBox = box.get();
    platform.messageBox = std::move(box);
    platform.process = std::make_unique<RecordingProcess>();
    platform.backendName = "test";
    Engine::Attach(platform);
    ErrorBox::SetHandler(nullptr);
    ProgramTitle = "Test";
    DataFolder = folder.Prefix() + "DATA/";
}

TestPlatform::~TestPlatform()
{
    ErrorBox::SetHandler(nullptr);
    ResetDataFolders();
    Engine::Detach();
}

} // namespace engine::test
