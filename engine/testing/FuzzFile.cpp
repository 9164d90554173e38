/*
 * Writes a fuzz input to disk so that engine code can read it by name, and sets up the platform
 * for such runs.
 */
#include "engine/testing/FuzzFile.h"

#include "engine/core/Engine.h"
#include "platform/headless/HeadlessPlatform.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace engine::fuzz {

FuzzFile::FuzzFile(const char* name, const std::uint8_t* data, std::size_t size)
{
    // The process id keeps runs side by side out of each other's files.
    const auto folder = std::filesystem::temp_directory_path() / ("engine-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    folder_ = folder.string() + "/";
    path_ = folder_ + name;
    // The temporary stream closes at the end of this statement, before the constructor returns.
    std::ofstream(path_, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

FuzzFile::~FuzzFile()
{
    std::remove(path_.c_str());
}

namespace {

class AbortingProcess final : public platform::Process {
public:
    [[noreturn]] void Exit(int) override { std::abort(); }
};

} // namespace

void AttachFuzzPlatform()
{
    static std::unique_ptr<platform::Platform> platform;
    // Later calls keep the first platform, which the static pointer holds.
    if (platform)
        return;
    platform = platform::headless::CreatePlatform(platform::Environment(std::map<std::string, std::string> {}));
    platform->process = std::make_unique<AbortingProcess>();
    Engine::Attach(*platform);
}

} // namespace engine::fuzz
