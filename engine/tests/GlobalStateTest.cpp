#include "engine/core/GlobalState.h"

#include "engine/app/ApplicationGlobals.h"
#include "engine/core/KeywordTable.h"
#include "engine/core/ProgramGlobals.h"
#include "engine/input/Mouse.h"
#include "engine/net/DirectPlay.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <regex>

namespace engine {
namespace {

// The mutable globals that the engine's headers declare: `extern` variables that are not constants.
std::vector<std::string> DeclaredGlobals()
{
    // extern <type> <name>[<size>]; with an optional comment after it ("C" blocks are not variables).
    const std::regex declaration(R"(^\s*extern\s+(?!"C")(.*[\s*&])(\w+)\s*(\[[^\]]*\])?\s*;\s*(//.*)?$)");
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(ENGINE_SOURCE_DIR)) {
        const std::string path = entry.path().generic_string();
        if (entry.path().extension() != ".h" || path.find("/tests/") != std::string::npos
            || path.find("/fuzz/") != std::string::npos)
            continue;
        std::ifstream text(entry.path());
        std::string line;
        std::smatch match;
        while (std::getline(text, line)) {
            if (!std::regex_match(line, match, declaration))
                continue;
            const std::string type = match[1];
            // A constant object (not a pointer to constant data) never changes.
            const bool constant = type.find("constexpr") != std::string::npos
                || (type.rfind("const ", 0) == 0 && type.find('*') == std::string::npos);
            if (!constant)
                names.push_back(match[2]);
        }
    }
    return names;
}

// A global added without a registration would carry one test's leftovers into the next.
TEST(GlobalState, EveryGlobalTheEngineDeclaresIsRegistered)
{
    const std::vector<std::string> declared = DeclaredGlobals();
    const std::vector<std::string> registered = globals::Names();
    // The scan finds the globals it must: a pattern that matched nothing would pass any tree.
    for (const char* known : { "TheScene", "InstallPath", "ApplicationGuid", "DepthBuffer", "VolumeKeyHook" })
        EXPECT_NE(std::find(declared.begin(), declared.end(), known), declared.end()) << known;
    for (const std::string& name : declared)
        EXPECT_NE(std::find(registered.begin(), registered.end(), name), registered.end())
            << name << " is declared in the engine's headers but not registered with engine::globals";
}

TEST(GlobalState, ResetPutsEveryKindOfGlobalBackToItsStartValue)
{
    const std::string startArt = ArtFolder;
    const float startRate = FrameRate;
    const int startProtocol = UseDirectPlayProtocol;
    InstallPath = "/somewhere/";
    ArtFolder = "elsewhere/";
    SetFrameRate(30.0f);
    MousePoint = { 12, 34 };
    UseDirectPlayProtocol = 0;
    TokenBuffer = "left over";

    globals::ResetAll();

    EXPECT_EQ(InstallPath, "");
    EXPECT_EQ(ArtFolder, startArt);
    EXPECT_EQ(FrameRate, startRate);
    EXPECT_EQ(MousePoint.x, 0);
    EXPECT_EQ(MousePoint.y, 0);
    EXPECT_EQ(UseDirectPlayProtocol, startProtocol);
    EXPECT_EQ(TokenBuffer, "");
}

} // namespace
} // namespace engine
