// The exports as a host sees them: libQuilst32.so from the installation tree, bound with dlopen
// and dlsym by name.

#include "TestPlatform.h"
#include "platform/WinError.h"
#include "video/api/ProductKey.h"
#include "video/api/Quilst32.h"

#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>

namespace {

using namespace video::status;

constexpr char kMovie[] = "tests/fixtures/demux/av352x240.mpg";

class Exports : public ::testing::Test {
protected:
    void SetUp() override
    {
        library_ = dlopen((DistFolder() + "/libQuilst32.so").c_str(), RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(library_, nullptr) << dlerror();
        Bind<decltype(&QstSetPlatform)>("QstSetPlatform")(&platform_.Get());
    }
    void TearDown() override
    {
        if (library_) {
            Bind<decltype(&QstSetPlatform)>("QstSetPlatform")(nullptr);
            dlclose(library_);
        }
    }
    // ZORBY_DIST, else the dist folder beside the folder of the test programs.
    static std::string DistFolder()
    {
        if (const char* dist = std::getenv("ZORBY_DIST"))
            return dist;
        return (std::filesystem::canonical("/proc/self/exe").parent_path().parent_path() / "dist").string();
    }
    template <typename Fn> Fn Bind(const char* name) { return reinterpret_cast<Fn>(dlsym(library_, name)); }

    void* library_ = nullptr;
    testing_support::TestPlatform platform_ { "exports" };
};

#define QST(name) Bind<decltype(&name)>(#name)

TEST_F(Exports, EveryOrdinalHasItsFunction)
{
    for (const video::ExportOrdinal& entry : video::kExportOrdinals) {
        SCOPED_TRACE(entry.name);
        EXPECT_NE(dlsym(library_, entry.name), nullptr);
        EXPECT_STREQ(video::ExportName(entry.ordinal), entry.name);
    }
    for (const int unassigned : { 0, 37, 38, 39, 49, 50, 51, 55 })
        EXPECT_EQ(video::ExportName(unassigned), nullptr);
    // Nothing but the exports is visible: the platform layer stays inside.
    EXPECT_EQ(dlsym(library_, "_ZN8platform11Environment11FromProcessEv"), nullptr);
}

TEST_F(Exports, EveryStreamAndPlayerFunctionNeedsAnOpenHandle)
{
    struct Case {
        const char* name;
        std::function<std::int32_t(void*)> call;
    };
    std::uint32_t word = 0;
    std::int32_t value = 0;
    const char* text = nullptr;
    void* pointer = nullptr;
    QstRect rect {};
    QstWindowSpec spec {};
    std::uint8_t frameInfo[20] = {};
    const Case cases[] = {
        { "MPPDefineView", [&](void* h) { return QST(MPPDefineView)(h, &rect, 0); } },
        { "MPPDefineWindow", [&](void* h) { return QST(MPPDefineWindow)(h, &spec); } },
        { "MPPDrawRectangle", [&](void* h) { return QST(MPPDrawRectangle)(h, 0, 1, 1, 1, 1); } },
        { "MPPDumpContents", [&](void* h) { return QST(MPPDumpContents)(h, "dump.txt", 0); } },
        { "MPPGetCurrentBitmap", [&](void* h) { return QST(MPPGetCurrentBitmap)(h, 0, 1, 1, frameInfo); } },
        { "MPPGetDisplayMode", [&](void* h) { return QST(MPPGetDisplayMode)(h, &word); } },
        { "MPPDefineChromaKey", [&](void* h) { return QST(MPPDefineChromaKey)(h, nullptr); } },
        { "MPPGetOptions", [&](void* h) { return QST(MPPGetOptions)(h, ~0u, &word); } },
        { "MPPDefineSpotLight", [&](void* h) { return QST(MPPDefineSpotLight)(h, 1, 2, 3); } },
        { "MPPPause", [&](void* h) { return QST(MPPPause)(h, &value); } },
        { "MPPRedrawView", [&](void* h) { return QST(MPPRedrawView)(h); } },
        { "MPPReformat", [&](void* h) { return QST(MPPReformat)(h); } },
        { "MPPRenderAllocateArea", [&](void* h) { return QST(MPPRenderAllocateArea)(h, 0); } },
        { "MPPRenderFrameBegin", [&](void* h) { return QST(MPPRenderFrameBegin)(h, 0); } },
        { "MPPRenderFrameEnd", [&](void* h) { return QST(MPPRenderFrameEnd)(h, 0); } },
        { "MPPRenderFrameInit", [&](void* h) { return QST(MPPRenderFrameInit)(h, &word, &rect); } },
        { "MPPRenderFrameTerm", [&](void* h) { return QST(MPPRenderFrameTerm)(h); } },
        { "MPPRenderFreeArea", [&](void* h) { return QST(MPPRenderFreeArea)(h); } },
        { "MPPRenderGetAreaAddress",
            [&](void* h) { return QST(MPPRenderGetAreaAddress)(h, &rect, &value, &value, &pointer); } },
        { "MPPSetDisplayMode", [&](void* h) { return QST(MPPSetDisplayMode)(h, 1); } },
        { "MPPSetOptions", [&](void* h) { return QST(MPPSetOptions)(h, 0x490, 0x480, nullptr); } },
        { "MPPSetPlaySpeed", [&](void* h) { return QST(MPPSetPlaySpeed)(h, 100, 9999); } },
        { "MPPStep", [&](void* h) { return QST(MPPStep)(h, frameInfo); } },
        { "MPSChopStream", [&](void* h) { return QST(MPSChopStream)(h, 0); } },
        { "MPSClose", [&](void* h) { return QST(MPSClose)(h); } },
        { "MPSDumpMacroBlock", [&](void* h) { return QST(MPSDumpMacroBlock)(h, 0, 0, nullptr, 0); } },
        { "MPSGetAudioDelay", [&](void* h) { return QST(MPSGetAudioDelay)(h, &value); } },
        { "MPSGetBitmap", [&](void* h) { return QST(MPSGetBitmap)(h, 0, 1, 1, frameInfo, 0); } },
        { "MPSGetInfo", [&](void* h) { return QST(MPSGetInfo)(h, frameInfo); } },
        { "MPSGetStats", [&](void* h) { return QST(MPSGetStats)(h, frameInfo); } },
        { "MPSSeek", [&](void* h) { return QST(MPSSeek)(h, 3); } },
        { "MPSSetAudioDelay", [&](void* h) { return QST(MPSSetAudioDelay)(h, 10); } },
        { "MPSUpcodeFrame", [&](void* h) { return QST(MPSUpcodeFrame)(h, 0, 0, 0, nullptr); } },
        { "MPSUpcodeFree", [&](void* h) { return QST(MPSUpcodeFree)(h, nullptr); } },
        { "MPSWork", [&](void* h) { return QST(MPSWork)(h, frameInfo); } },
        { "MPSSeekPhysical", [&](void* h) { return QST(MPSSeekPhysical)(h, 0); } },
        { "MPSSeekPhysicalNew", [&](void* h) { return QST(MPSSeekPhysicalNew)(h, 0, -1); } },
        { "MPSGetStrategyName", [&](void* h) { return QST(MPSGetStrategyName)(h, 0, &text); } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        alignas(8) unsigned char handle[video::kSessionHandleSize] = {};
        EXPECT_EQ(c.call(handle), kNotOpen);
        // A host loop that tests the low 16 bits sees an error, not a work status.
        EXPECT_EQ(c.call(handle) & 0xFFFF, 0x1A);
    }
    // Realising answers the number of palette entries realised: none without a player.
    alignas(8) unsigned char handle[video::kSessionHandleSize] = {};
    EXPECT_EQ(QST(MPPRealize)(handle, nullptr, 0), 0);
}

TEST_F(Exports, OpensOnceAndClosesOnce)
{
    unsigned char handle[video::kSessionHandleSize];
    std::memset(handle, 0, sizeof handle);
    // Bytes the library does not own keep whatever the caller put there.
    handle[0] = 0x11;
    handle[20] = 0x22;
    handle[63] = 0x33;
    ASSERT_EQ(QST(MPSOpenAtOffsetNew)(handle, kMovie, 0, 0x480, nullptr, -1), kSuccess);
    unsigned char opened[sizeof handle];
    std::memcpy(opened, handle, sizeof handle);

    EXPECT_EQ(QST(MPSOpenAtOffset)(handle, kMovie, 0, 0, nullptr), kAlreadyOpen);
    EXPECT_EQ(std::memcmp(opened, handle, sizeof handle), 0);
    std::uint32_t options = 0;
    EXPECT_EQ(QST(MPPGetOptions)(handle, 0x400, &options), kSuccess);
    EXPECT_EQ(options, 0x400u);
    EXPECT_EQ(QST(MPPReformat)(handle), kSuccess);
    EXPECT_EQ(QST(MPPRenderFrameTerm)(handle), kSuccess);
    EXPECT_EQ(QST(MPPRenderFreeArea)(handle), kSuccess);
    EXPECT_EQ(QST(MPSOpenVirtual)(handle, nullptr, 0, 0), kAlreadyOpen);

    EXPECT_EQ(QST(MPSClose)(handle), kSuccess);
    EXPECT_EQ(QST(MPSClose)(handle), kNotOpen);
    unsigned char closed[sizeof handle] = {};
    closed[0] = 0x11;
    closed[20] = 0x22;
    closed[63] = 0x33;
    EXPECT_EQ(std::memcmp(closed, handle, sizeof handle), 0);
}

TEST_F(Exports, AFailedOpenLeavesTheHandleAsItWas)
{
    unsigned char handle[video::kSessionHandleSize] = {};
    EXPECT_EQ(QST(MPSOpenAtOffsetNew)(handle, "tests/fixtures/demux/missing.mpg", 0, 0, nullptr, -1), kCannotOpen);
    EXPECT_EQ(QST(MPSOpenAtOffsetNew)(handle, nullptr, 0, 0, nullptr, -1), kBadArgument);
    const unsigned char zero[sizeof handle] = {};
    EXPECT_EQ(std::memcmp(zero, handle, sizeof handle), 0);
    EXPECT_EQ(QST(MPSClose)(handle), kNotOpen);
}

TEST_F(Exports, MmxProbeFollowsTheRegistryOverrideElseTheProcessor)
{
    // The answer is fixed at the first call in a process, and every test runs in a process of its
    // own, so this test sets the override before it asks.
    ASSERT_EQ(platform_.Get().registry.WriteBinary(
                  platform::RegistryRoot::LocalMachine, video::kProductKey, "Force MMX", { 0 }),
        platform::winerror::kSuccess);
    EXPECT_EQ(QST(OnMMXBox)(), 0);
}

TEST_F(Exports, MmxProbeReportsTheProcessorWithoutAnOverride)
{
#if defined(__x86_64__)
    EXPECT_NE(QST(OnMMXBox)(), 0); // every x86-64 processor has MMX
#else
    GTEST_SKIP() << "MMX is an x86 feature";
#endif
}

} // namespace
