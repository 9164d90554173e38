#include "engine/core/GlobalState.h"

#include "engine/core/Device.h"
#include "engine/core/FrameClock.h"
#include "engine/core/GlobalLists.h"
#include "engine/core/KeywordTable.h"
#include "engine/core/ProgramGlobals.h"
#include "engine/core/Random.h"
#include "engine/input/Mouse.h"
#include "engine/net/DirectPlay.h"
#include "engine/testing/StaticVariables.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <map>

namespace engine {
namespace {

// Variables of static storage that are not reset between tests, each with the reason.
const std::map<std::string, std::string> kNotReset = {
    { "globals::Entries()::entries", "the reset registry itself" },
    { "attached", "the platform, attached by its owner and detached after every test" },
    { "namedListChain", "links the named lists alive; each leaves it when destroyed" },
    { "KeywordCommandFactory::Instance()::factory", "a factory without fields" },
    { "SineTable()::table", "a constant table computed on first use" },
};

// A global added without a registration would carry one test's leftovers into the next.
TEST(GlobalState, EveryGlobalTheEngineDefinesIsRegistered)
{
    const std::vector<std::string> defined = test::StaticVariables(ENGINE_LIBRARY, "engine");
    const std::vector<std::string> registered = globals::Names();
    // The scan finds the globals it must, of every kind: one that matched nothing would pass any
    // library.
    for (const char* known : { "TheScene", "InstallPath", "DepthBuffer", "screenHeight", "SoundManager()::manager",
             "FileBuffer::Shared()::buffer" })
        EXPECT_NE(std::ranges::find(defined, known), defined.end()) << known;
    for (const std::string& name : defined) {
        if (!kNotReset.contains(name) && !test::IsRegistrationFlag(name)) {
            EXPECT_NE(std::ranges::find(registered, name), registered.end())
                << name << " is a global of the engine but not registered with engine::globals";
        }
    }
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
    const std::uint32_t firstDraw = NextRandom();
    // A device handed to the device list and never taken out: the list owns it.
    bool deviceDeleted = false;
    struct LeftDevice : Device {
        explicit LeftDevice(bool& deleted)
            : Device("LEFT")
            , deleted_(deleted)
        {
        }
        ~LeftDevice() override { deleted_ = true; }
        bool& deleted_;
    };
    (new LeftDevice(deviceDeleted))->Activate();

    globals::ResetAll();

    EXPECT_EQ(InstallPath, "");
    EXPECT_EQ(ArtFolder, startArt);
    EXPECT_EQ(FrameRate, startRate);
    EXPECT_EQ(MousePoint.x, 0);
    EXPECT_EQ(MousePoint.y, 0);
    EXPECT_EQ(UseDirectPlayProtocol, startProtocol);
    EXPECT_EQ(TokenBuffer, "");
    EXPECT_EQ(NextRandom(), firstDraw);
    EXPECT_TRUE(deviceDeleted);
    EXPECT_EQ(DeviceList().Count(), 0u);
    EXPECT_EQ(ResourceList().Find("LEFT"), nullptr);
}

} // namespace
} // namespace engine
