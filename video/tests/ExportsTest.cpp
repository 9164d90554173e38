// The exports as a host sees them: libQuilst32.so from the installation tree, bound with dlopen
// and dlsym by name.

#include "TestPlatform.h"
#include "platform/WinError.h"
#include "platform/bytes/LittleEndian.h"
#include "platform/clock/Clock.h"
#include "platform/draw/Surface.h"
#include "video/api/ProductKey.h"
#include "video/api/Quilst32.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <set>
#include <sstream>

namespace {

using namespace video::status;

constexpr char kMovie[] = "tests/fixtures/demux/av352x240.mpg";

// Loads the library afresh for each test and hands it a platform that the test owns, so a test can
// replace the clock or write the registry through platform_ before it calls an export. Calls go
// through Bind, or the QST macro below, and never through linked symbols.
class Exports : public ::testing::Test {
protected:
    void SetUp() override
    {
        // RTLD_NOW resolves every function reference at once, so an unresolved one fails here and
        // not in the middle of a test. RTLD_LOCAL keeps the library's symbols out of the program's
        // global scope.
        library_ = dlopen((DistFolder() + "/libQuilst32.so").c_str(), RTLD_NOW | RTLD_LOCAL);
        // A failed assertion here skips the test body, but TearDown still runs, which is why it
        // checks library_ for null.
        ASSERT_NE(library_, nullptr) << dlerror();
        Bind<decltype(&QstSetPlatform)>("QstSetPlatform")(&platform_.Get());
    }
    void TearDown() override
    {
        if (library_) {
            // This has to come before dlclose, as the function lives in the library, and it runs
            // while platform_ still exists: members are destroyed only after TearDown.
            Bind<decltype(&QstSetPlatform)>("QstSetPlatform")(nullptr);
            dlclose(library_);
        }
    }
    // ZORBY_DIST, else the dist folder beside the folder of the test programs.
    static std::string DistFolder()
    {
        if (const char* dist = std::getenv("ZORBY_DIST"))
            return dist;
        // Taken from the program's own path and not from the working directory: a program at
        // build/tests/exports gives build/dist.
        return (std::filesystem::canonical("/proc/self/exe").parent_path().parent_path() / "dist").string();
    }
    // dlsym answers null for a name that is not exported, so the result may be called only for
    // names that are.
    template <typename Fn> Fn Bind(const char* name) { return reinterpret_cast<Fn>(dlsym(library_, name)); }

    void* library_ = nullptr;
    testing_support::TestPlatform platform_ { "exports" };
};

// Takes the type and the looked-up string from one spelling, so the signature always belongs to
// the name. decltype does not evaluate its operand, so the test program needs no link to the
// library. It works only where Bind is in scope, that is, inside the fixture's tests.
#define QST(name) Bind<decltype(&name)>(#name)

TEST_F(Exports, EveryOrdinalHasItsFunction)
{
    // Checked in both directions: the library exports each name in the table, and the ordinal
    // leads back to the same name.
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
        // Takes the handle as a parameter, so that the loop below can give every function a fresh
        // one.
        std::function<std::int32_t(void*)> call;
    };
    std::uint32_t word = 0;
    std::int32_t value = 0;
    const char* text = nullptr;
    void* pointer = nullptr;
    QstRect rect {};
    QstWindowSpec spec {};
    std::uint8_t frameInfo[20] = {};
    // The handle has to be checked before the other arguments. A null chroma key gives
    // kInvalidState on an open session but must give kNotOpen here, and MPSGetStats gets only the
    // 20 bytes of frameInfo where the play test supplies 452, so nothing may be written before the
    // refusal.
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
        // An all-zero handle counts as not open. A new one for each function keeps one call from
        // affecting the next.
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
    // Zeroed first because a handle must not look open before its first use; the three marks are
    // then set in places the library has to leave alone.
    std::memset(handle, 0, sizeof handle);
    // Bytes the library does not own keep whatever the caller put there.
    handle[0] = 0x11;
    handle[20] = 0x22;
    handle[63] = 0x33;
    ASSERT_EQ(QST(MPSOpenAtOffsetNew)(handle, kMovie, 0, 0x480, nullptr, -1), kSuccess);
    unsigned char opened[sizeof handle];
    // A copy of the open state, against which the refused second open is compared: it must not
    // change a single byte of the running session.
    std::memcpy(opened, handle, sizeof handle);

    EXPECT_EQ(QST(MPSOpenAtOffset)(handle, kMovie, 0, 0, nullptr), kAlreadyOpen);
    EXPECT_EQ(std::memcmp(opened, handle, sizeof handle), 0);
    // The mask selects what is reported: the session was opened with 0x480, and asking for 0x400
    // leaves the 0x80 out.
    std::uint32_t options = 0;
    EXPECT_EQ(QST(MPPGetOptions)(handle, 0x400, &options), kSuccess);
    EXPECT_EQ(options, 0x400u);
    EXPECT_EQ(QST(MPPReformat)(handle), kSuccess);
    // Ending a frame and freeing the area succeed on an open session even though neither was begun
    // or allocated.
    EXPECT_EQ(QST(MPPRenderFrameTerm)(handle), kSuccess);
    EXPECT_EQ(QST(MPPRenderFreeArea)(handle), kSuccess);
    // The open handle is noticed before the null first argument is looked at, so the answer is
    // kAlreadyOpen.
    EXPECT_EQ(QST(MPSOpenVirtual)(handle, nullptr, 0, 0), kAlreadyOpen);

    EXPECT_EQ(QST(MPSClose)(handle), kSuccess);
    EXPECT_EQ(QST(MPSClose)(handle), kNotOpen);
    // Closing must restore the handle to its state before the open: zero everywhere but for the
    // caller's three marks. That is also what makes the second close answer kNotOpen.
    unsigned char closed[sizeof handle] = {};
    closed[0] = 0x11;
    closed[20] = 0x22;
    closed[63] = 0x33;
    EXPECT_EQ(std::memcmp(closed, handle, sizeof handle), 0);
}

TEST_F(Exports, AFailedOpenLeavesTheHandleAsItWas)
{
    unsigned char handle[video::kSessionHandleSize] = {};
    // A file that is not there and a null name have different statuses, so a host can tell them
    // apart.
    EXPECT_EQ(QST(MPSOpenAtOffsetNew)(handle, "tests/fixtures/demux/missing.mpg", 0, 0, nullptr, -1), kCannotOpen);
    EXPECT_EQ(QST(MPSOpenAtOffsetNew)(handle, nullptr, 0, 0, nullptr, -1), kBadArgument);
    const unsigned char zero[sizeof handle] = {};
    EXPECT_EQ(std::memcmp(zero, handle, sizeof handle), 0);
    // A failed open leaves no session behind, so there is nothing to close.
    EXPECT_EQ(QST(MPSClose)(handle), kNotOpen);
}

TEST_F(Exports, MmxProbeFollowsTheRegistryOverrideElseTheProcessor)
{
    // The answer is fixed at the first call in a process, and every test runs in a process of its
    // own, so this test sets the override before it asks.
    ASSERT_EQ(platform_.Get().registry.WriteBinary(
                  platform::RegistryRoot::LocalMachine, video::kProductKey, "Force MMX", { 0 }),
        platform::winerror::kSuccess);
    // On x86-64 the processor alone would give a non-zero answer, as the next test shows, so 0 can
    // only come from the override.
    EXPECT_EQ(QST(OnMMXBox)(), 0);
}

// Writes nothing to the registry first; it depends on the fixture's platform starting without a
// "Force MMX" value.
TEST_F(Exports, MmxProbeReportsTheProcessorWithoutAnOverride)
{
#if defined(__x86_64__)
    EXPECT_NE(QST(OnMMXBox)(), 0); // every x86-64 processor has MMX
#else
    GTEST_SKIP() << "MMX is an x86 feature";
#endif
}

} // namespace

// A whole movie through the exports, in the game's order, on a clock that moves only while the
// host waits: every frame is reported once, pictures land in the caller's surface, and the
// statistics, strategy, delay, pause and dump exports read the playing session.
TEST_F(Exports, PlaysAMovieToItsEndInTheGamesOrder)
{
    auto clock = std::make_unique<platform::ManualClock>(1000);
    // Taken before the move, after which the unique_ptr is empty. The clock itself lives on in the
    // platform, so the loop below can still advance it.
    platform::ManualClock& time = *clock;
    // Replaced inside the platform object the library already received in SetUp, and before the
    // open, so that the session never runs on another clock.
    platform_.Get().clock = std::move(clock);
    unsigned char handle[video::kSessionHandleSize] = {};
    ASSERT_EQ(QST(MPSOpenAtOffsetNew)(handle, kMovie, 0, 0, nullptr, -1), kSuccess);
    // The first number selects the bits to change and the second gives their values: 0x400 and
    // 0x80 are set and 0x10 is cleared. Reading back with a full mask then shows that no other
    // option is on.
    EXPECT_EQ(QST(MPPSetOptions)(handle, 0x490, 0x480, nullptr), kSuccess);
    std::uint32_t options = 0;
    EXPECT_EQ(QST(MPPGetOptions)(handle, 0xFFFFFFFF, &options), kSuccess);
    EXPECT_EQ(options, 0x480u);
    platform::MemorySurface surface(640, 480, platform::PixelFormat::Rgb565());
    const QstWindowSpec spec { 2, &surface };
    // The window is defined after the options, because setting options replaces the caller's
    // surface.
    EXPECT_EQ(QST(MPPDefineWindow)(handle, &spec), kSuccess);
    const QstRect view { 16, 0, 336, 240 };
    EXPECT_EQ(QST(MPPDefineView)(handle, &view, 0), kSuccess);
    // The 7 is looked for again in the statistics after play, at byte 436.
    EXPECT_EQ(QST(MPSSetAudioDelay)(handle, 7), kSuccess);
    std::int32_t delay = 0;
    EXPECT_EQ(QST(MPSGetAudioDelay)(handle, &delay), kSuccess);
    EXPECT_EQ(delay, 7);
    EXPECT_EQ(QST(MPPSetPlaySpeed)(handle, 100, 9999), kSuccess);

    std::uint8_t info[20] = {};
    std::vector<std::int32_t> reported;
    std::int32_t result = 0;
    // The limit makes a session that never ends fail the test instead of hanging it.
    for (int call = 0; call < 10000; ++call) {
        result = QST(MPSWork)(handle, info);
        // The first four bytes of info hold the frame number, low byte first. It is used only when
        // the status says that a frame was reported.
        const std::int32_t frame = static_cast<std::int32_t>(info[0] | info[1] << 8 | info[2] << 16 | info[3] << 24);
        if (result == 0x000F0103 || result == 0x000F010B)
            reported.push_back(frame);
        else if (result == 0x000F0106)
            time.Advance(5);
        else
            break;
    }
    // The loop stops at any status it does not know, so this check tells the proper end from an
    // error, and also from running out of calls.
    EXPECT_EQ(result, kEndOfStream);
    // Frame 0 is on screen from the open; the fixture holds 10 pictures.
    const std::vector<std::int32_t> everyFrame { 1, 2, 3, 4, 5, 6, 7, 8, 9 };
    // Comparing whole lists catches a frame that is missing, repeated or out of order.
    EXPECT_EQ(reported, everyFrame);
    const auto* pixels = reinterpret_cast<const std::uint16_t*>(surface.Pixels().data());
    // Counts the different pixel values on the surface. One filled with a single colour would give
    // 1, so more than 20 needs real picture content. Reading 640 * 480 pixels in one run relies on
    // rows without padding.
    const std::set<std::uint16_t> colours(pixels, pixels + 640 * 480);
    EXPECT_GT(colours.size(), 20u) << "the movie's pictures are drawn into the caller's surface";

    std::uint8_t stats[452] = {};
    ASSERT_EQ(QST(MPSGetStats)(handle, stats), kSuccess);
    EXPECT_STREQ(reinterpret_cast<const char*>(stats), kMovie);
    // Reads a 32-bit field at a byte offset into the statistics, low byte first, whatever the byte
    // order of the machine.
    const auto field = [&stats](int at) { return static_cast<std::int32_t>(platform::LoadLE32(stats + at)); };
    EXPECT_EQ(field(388), 1) << "system layer";
    // Only the sum is checked, so the test does not depend on how many pictures were dropped.
    EXPECT_GT(field(296) + field(300), 0) << "pictures decoded or dropped while the clock ran";
    EXPECT_EQ(field(436), 7) << "audio delay";
    const char* name = nullptr;
    // Number 23 is not refused: the call succeeds and gives a placeholder text.
    EXPECT_EQ(QST(MPSGetStrategyName)(handle, 23, &name), kSuccess);
    EXPECT_STREQ(name, "????");

    const std::string dump = (platform_.Folder() / "dump.txt").string();
    EXPECT_EQ(QST(MPPDumpContents)(handle, dump.c_str(), 0x19), kSuccess);
    std::ifstream in(dump);
    std::stringstream text;
    text << in.rdbuf();
    const std::string written = text.str();
    // The picture heading gives rows before columns, 240 then 352, while the statistics line gives
    // width before height.
    const std::size_t picture = written.find("[Y,Cr,Cb]\tnRows=\t240\tnCols=\t352");
    const std::size_t statistics = written.find(std::string("\"") + kMovie + "\"\t1\t352\t240\t2500");
    const std::size_t log = written.find("Action\tFrame\tType");
    // npos is the largest size_t value, so with the log missing the order check below would still
    // hold. Each part therefore has to be found by itself first.
    EXPECT_NE(picture, std::string::npos);
    EXPECT_NE(statistics, std::string::npos);
    EXPECT_NE(log, std::string::npos);
    EXPECT_TRUE(picture < statistics && statistics < log) << "picture, statistics, log in that order";

    std::int32_t oldSpeed = 0;
    // Pausing hands back the speed set before play, even though the stream has ended, and from
    // then on MPSWork answers kStopped and no longer kEndOfStream.
    EXPECT_EQ(QST(MPPPause)(handle, &oldSpeed), kSuccess);
    EXPECT_EQ(oldSpeed, 100);
    EXPECT_EQ(QST(MPSWork)(handle, info), kStopped);
    EXPECT_EQ(QST(MPSClose)(handle), kSuccess);
}

// Stepping and the display exports on an open movie, before any play.
TEST_F(Exports, StepsAndRedrawsThroughTheDisplayExports)
{
    unsigned char handle[video::kSessionHandleSize] = {};
    ASSERT_EQ(QST(MPSOpenAtOffsetNew)(handle, kMovie, 0, 0, nullptr, -1), kSuccess);
    // As large as the movie's picture, so the whole surface can be compared before and after the
    // step.
    platform::MemorySurface surface(352, 240, platform::PixelFormat::Rgb565());
    const QstWindowSpec spec { 2, &surface };
    ASSERT_EQ(QST(MPPDefineWindow)(handle, &spec), kSuccess);
    std::uint32_t mode = 0;
    EXPECT_EQ(QST(MPPGetDisplayMode)(handle, &mode), kSuccess);
    EXPECT_EQ(mode, 2u) << "a 16-bit surface gives a 16-bit picture bitmap";
    // On an open session a null result pointer is an error of its own, distinct from kNotOpen.
    EXPECT_EQ(QST(MPPGetDisplayMode)(handle, nullptr), kInvalidState);

    // The open put frame 0 on screen; a silent session draws nothing.
    EXPECT_EQ(QST(MPPSetOptions)(handle, 0x1, 0x1, nullptr), kSuccess);
    EXPECT_EQ(QST(MPPRedrawView)(handle), kRedrawRefused);
    // The same mask with value 0 clears the bit, after which redrawing is allowed again.
    EXPECT_EQ(QST(MPPSetOptions)(handle, 0x1, 0, nullptr), kSuccess);
    ASSERT_EQ(QST(MPPDefineWindow)(handle, &spec), kSuccess); // options replace the caller's surface
    EXPECT_EQ(QST(MPPRedrawView)(handle), kSuccess);
    const auto* pixels = reinterpret_cast<const std::uint16_t*>(surface.Pixels().data());
    // Has to be a copy: pixels points into the live surface, which the redraw after the step
    // overwrites.
    const std::vector<std::uint16_t> frame0(pixels, pixels + 352 * 240);

    std::uint8_t info[20] = {};
    // A step has its own status, different from the ones MPSWork gives for a reported frame.
    EXPECT_EQ(QST(MPPStep)(handle, info), 0x000F0110);
    EXPECT_EQ(info[0], 1) << "the next picture is on screen";
    EXPECT_EQ(QST(MPPRedrawView)(handle), kSuccess);
    EXPECT_NE(std::vector<std::uint16_t>(pixels, pixels + 352 * 240), frame0);

    // Three bytes a pixel make rows of 48 bytes and 576 in all. The buffer starts as zeros, so any
    // other byte afterwards was written by the call.
    std::vector<std::uint8_t> bitmap(16 * 12 * 3, 0);
    EXPECT_EQ(QST(MPPGetCurrentBitmap)(handle, 1, 16, 12, bitmap.data()), kSuccess);
    EXPECT_NE(std::count(bitmap.begin(), bitmap.end(), 0), static_cast<long>(bitmap.size()));
    EXPECT_EQ(QST(MPPDefineSpotLight)(handle, 100, 100, 101), kUnsupportedVersion) << "a spot light too large";
    const std::uint8_t key[16] = { 1, 0, 0, 0, 40, 70, 40, 60, 0, 255 };
    EXPECT_EQ(QST(MPPDefineChromaKey)(handle, key), kSuccess);
    // The handle is open this time, so the null key itself is refused, with kInvalidState.
    EXPECT_EQ(QST(MPPDefineChromaKey)(handle, nullptr), kInvalidState);
    EXPECT_EQ(QST(MPSClose)(handle), kSuccess);
}
