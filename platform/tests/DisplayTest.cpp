/*
 * Checks a Display from its configuration through to the picture it hands to a presenter. A config
 * supplies the drivers, devices, modes and desktop; setting a mode decides the size and format of
 * the primary surface created after it, and Flip or Present then sends that surface to the
 * presenter as RGB. A headless presenter stands at the far end, so the tests can read back the
 * picture, the title and the cursor state without a real window. The last tests build the config
 * from environment text and through the headless platform.
 */
#include "platform/draw/Display.h"

#include "platform/d3d/SoftwareDevices.h"
#include "platform/draw/headless/HeadlessPresenter.h"
#include "platform/headless/HeadlessPlatform.h"

#include <gtest/gtest.h>

namespace {

using platform::Display;
using platform::DisplayConfig;
using platform::DisplayMode;
using platform::MemorySurface;
using platform::PixelFormat;
using platform::headless::HeadlessPresenter;
namespace result = platform::surfaceresult;

// The display owns the presenter, and the fixture keeps a plain pointer to look inside it. That
// pointer is valid only as long as the display lives.
struct Fixture {
    explicit Fixture(DisplayConfig config = DisplayConfig::ThisMachine())
    {
        auto owned = std::make_unique<HeadlessPresenter>(true);
        // Taken before the move below, which leaves the unique_ptr empty.
        presenter = owned.get();
        display = std::make_unique<Display>(std::move(owned), std::move(config));
    }
    HeadlessPresenter* presenter;
    std::unique_ptr<Display> display;
};

TEST(Display, ThisMachineHasOne3DDriverAndTheSoftwareDevices)
{
    const DisplayConfig machine = DisplayConfig::ThisMachine();
    ASSERT_EQ(machine.drivers.size(), 1u);
    EXPECT_TRUE(machine.drivers[0].primary);
    // Comparing the masked value with the whole mask requires all of its bits; a plain non-zero
    // test would pass with just one of them set.
    EXPECT_EQ(machine.drivers[0].caps & platform::DriverInfo::kCaps3D, platform::DriverInfo::kCaps3D);
    const std::vector<platform::DeviceInfo> software = platform::SoftwareDevices();
    ASSERT_EQ(machine.devices.size(), software.size());
    for (std::size_t i = 0; i < software.size(); ++i) {
        EXPECT_EQ(machine.devices[i].guid, software[i].guid) << i;
        EXPECT_EQ(machine.devices[i].name, software[i].name) << i;
    }
    EXPECT_EQ(machine.desktop, (DisplayMode { 640, 480, 16 }));
}

TEST(Display, EnumerationAnswersInjectedLists)
{
    DisplayConfig config;
    // The entries are default-made apart from one marked in each list, so the checks can tell that
    // the display reports the injected lists in their order and not this machine's.
    config.drivers.resize(3);
    config.drivers[2].caps = platform::DriverInfo::kCaps3D;
    config.devices.resize(2);
    config.devices[1].name = "ramp";
    Fixture f(config);
    EXPECT_EQ(f.display->Drivers().size(), 3u);
    EXPECT_EQ(f.display->Drivers()[2].caps, platform::DriverInfo::kCaps3D);
    ASSERT_EQ(f.display->Devices().size(), 2u);
    EXPECT_EQ(f.display->Devices()[1].name, "ramp");
}

TEST(Display, SetsOnlyOfferedModesAndRestoresTheDesktop)
{
    DisplayConfig config = DisplayConfig::ThisMachine();
    config.modes = { { 640, 480, 16 }, { 640, 480, 8 } }; // a card without 320 x 200
    // The fixture takes the config by value, so this copy stays intact for the desktop comparison
    // at the end.
    Fixture f(config);
    struct Case {
        DisplayMode mode;
        std::uint32_t expected;
        DisplayMode after;
    };
    // The cases run in order on one display, and each builds on the mode left by the one before. A
    // refused mode must change nothing: after 640 x 480 x 8 is set, asking for 320 x 200 x 8 fails
    // and the current mode stays 640 x 480 x 8.
    const Case cases[] = {
        { { 640, 480, 8 }, result::kOk, { 640, 480, 8 } },
        { { 320, 200, 8 }, result::kUnsupportedMode, { 640, 480, 8 } },
        { { 320, 200, 16 }, result::kUnsupportedMode, { 640, 480, 8 } },
        { { 640, 480, 16 }, result::kOk, { 640, 480, 16 } },
        { { 800, 600, 16 }, result::kUnsupportedMode, { 640, 480, 16 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mode.width << "x" << c.mode.height << "x" << c.mode.bitsPerPixel);
        EXPECT_EQ(f.display->SetDisplayMode(c.mode), c.expected);
        EXPECT_EQ(f.display->CurrentMode(), c.after);
    }
    EXPECT_EQ(f.display->RestoreDisplayMode(), result::kOk);
    EXPECT_EQ(f.display->CurrentMode(), config.desktop);
}

TEST(Display, PrimaryTakesTheModesSizeAndFormat)
{
    Fixture f;
    struct Case {
        DisplayMode mode;
        PixelFormat format;
    };
    const Case cases[] = {
        { { 640, 480, 16 }, PixelFormat::Rgb565() },
        { { 320, 200, 8 }, PixelFormat::Palette8() },
        { { 320, 200, 16 }, PixelFormat::Rgb565() },
    };
    for (const Case& c : cases) {
        // The mode has to be set before the primary is created, because the primary takes its size
        // and format from the current mode. At 8 bits that is a palette format, at 16 it is
        // RGB565.
        ASSERT_EQ(f.display->SetDisplayMode(c.mode), result::kOk);
        std::shared_ptr<MemorySurface> primary;
        ASSERT_EQ(f.display->CreatePrimary(true, primary), result::kOk);
        EXPECT_EQ(primary->Width(), c.mode.width);
        EXPECT_EQ(primary->Height(), c.mode.height);
        EXPECT_EQ(primary->Format(), c.format);
        ASSERT_NE(f.display->AttachedBackBuffer(), nullptr);
        EXPECT_EQ(f.display->AttachedBackBuffer()->Format(), c.format);
    }
    std::shared_ptr<MemorySurface> single;
    // A primary made without a back buffer also drops the one left over from the loop, so Flip has
    // nothing to exchange and refuses.
    ASSERT_EQ(f.display->CreatePrimary(false, single), result::kOk);
    EXPECT_EQ(f.display->AttachedBackBuffer(), nullptr);
    EXPECT_EQ(f.display->Flip(), result::kInvalidParams);
}

TEST(Display, FlipExchangesThePagesAndPresentsTheFront)
{
    Fixture f;
    ASSERT_EQ(f.display->SetDisplayMode({ 320, 200, 8 }), result::kOk);
    std::shared_ptr<MemorySurface> primary;
    ASSERT_EQ(f.display->CreatePrimary(true, primary), result::kOk);
    auto palette = std::make_shared<platform::Palette>();
    // In an 8-bit mode a pixel is an index into the palette, so index 3 must come out as 10, 20,
    // 30 in the presented picture.
    palette->entries[3] = { 10, 20, 30, 0 };
    primary->SetPalette(palette);
    auto back = f.display->AttachedBackBuffer();
    back->Pixels()[0] = 3;

    ASSERT_EQ(f.display->Flip(), result::kOk);
    // The exchange swaps contents, not roles: both pointers taken before the flip still name the
    // primary and the back buffer. The 3 written to the back is now in front, and the front's old
    // 0 is in the back.
    EXPECT_EQ(primary->Pixels()[0], 3);
    EXPECT_EQ(back->Pixels()[0], 0);
    EXPECT_EQ(f.presenter->PresentCount(), 1u);
    const platform::RgbImage& shown = f.presenter->LastPicture();
    ASSERT_EQ(shown.width, 320u);
    ASSERT_EQ(shown.height, 200u);
    EXPECT_EQ(shown.rgb[0], 10);
    EXPECT_EQ(shown.rgb[1], 20);
    EXPECT_EQ(shown.rgb[2], 30);
    // First byte of the second pixel, whose index is still 0; it shows that the colour was written
    // to one pixel and did not run on.
    EXPECT_EQ(shown.rgb[3], 0);

    platform::LockedSurface locked;
    // Flip is refused while the back buffer is locked, since swapping would change the pixels
    // under whoever holds the lock.
    ASSERT_EQ(back->Lock(locked), result::kOk);
    EXPECT_EQ(f.display->Flip(), result::kSurfaceBusy);
    back->Unlock();
}

TEST(Display, PresentShowsSixteenBitPrimaryAsItIs)
{
    Fixture f;
    std::shared_ptr<MemorySurface> primary;
    // No primary exists yet, so there is nothing to show.
    EXPECT_EQ(f.display->Present(), result::kInvalidParams);
    ASSERT_EQ(f.display->CreatePrimary(false, primary), result::kOk);
    // Pixels are two bytes each with the low byte first, so bytes 2 and 3 are pixel 1 and form
    // 0xF800. Its top five bits are all set, and the full red value 31 widens to 255.
    primary->Pixels()[2] = 0x00;
    primary->Pixels()[3] = 0xF8; // pixel 1 pure red in RGB565
    ASSERT_EQ(f.display->Present(), result::kOk);
    const auto& rgb = f.presenter->LastPicture().rgb;
    EXPECT_EQ(
        (std::vector<std::uint8_t>(rgb.begin(), rgb.begin() + 6)), (std::vector<std::uint8_t> { 0, 0, 0, 255, 0, 0 }));
}

TEST(Display, SurfacesInTheModesFormatWithinLimits)
{
    Fixture f;
    std::shared_ptr<MemorySurface> surface;
    // A null format means that of the current mode, here the 16-bit desktop; an explicit format,
    // as in the 8-bit call below, overrides it.
    ASSERT_EQ(f.display->CreateSurface(64, 32, nullptr, surface), result::kOk);
    EXPECT_EQ(surface->Format(), PixelFormat::Rgb565());
    const PixelFormat eight = PixelFormat::Palette8();
    ASSERT_EQ(f.display->CreateSurface(3, 3, &eight, surface), result::kOk);
    EXPECT_EQ(surface->Format(), eight);
    // The pointer still holds the 3 x 3 surface from the call before, so the null check shows that
    // a failed call clears it.
    EXPECT_EQ(f.display->CreateSurface(0, 32, nullptr, surface), result::kInvalidParams);
    EXPECT_EQ(surface, nullptr);
    EXPECT_EQ(f.display->CreateSurface(Display::kLargestSurfaceSide + 1, 1, nullptr, surface), result::kInvalidParams);
    ASSERT_EQ(f.display->CreateDepthBuffer(640, 480, surface), result::kOk);
    EXPECT_EQ(surface->Format().bitsPerPixel, 16u);
}

TEST(Display, WindowAndCursorReachThePresenter)
{
    Fixture f;
    EXPECT_FALSE(f.display->HasWindow());
    ASSERT_TRUE(f.display->OpenWindow("Zorby", 640, 480));
    EXPECT_TRUE(f.display->HasWindow());
    EXPECT_EQ(f.presenter->Title(), "Zorby");
    EXPECT_EQ(f.presenter->WindowWidth(), 640u);
    f.display->ShowCursor(false);
    EXPECT_FALSE(f.presenter->CursorVisible());
    f.display->CloseWindow();
    EXPECT_FALSE(f.display->HasWindow());
}

} // namespace

namespace {

TEST(Display, HeadlessPlatformHasADisplayOfThisMachine)
{
    // An empty map is passed instead of the process environment, so a display setting on the
    // machine running the tests cannot change the result.
    const auto platform
        = platform::headless::CreatePlatform(platform::Environment(std::map<std::string, std::string> {}));
    ASSERT_NE(platform->display, nullptr);
    EXPECT_EQ(platform->display->Drivers().size(), 1u);
    EXPECT_EQ(platform->display->CurrentMode(), (DisplayMode { 640, 480, 16 }));
}

} // namespace

namespace {

TEST(DisplayConfig, ModesFromTheEnvironment)
{
    struct Case {
        const char* text;
        std::optional<std::vector<DisplayMode>> expected;
    };
    // The text is accepted or refused as a whole: one bad part gives no list, not a shorter one. A
    // missing depth, a trailing comma, a depth of 0, a capital X and a trailing space are each
    // enough to refuse it.
    const Case cases[] = {
        { "640x480x16", std::vector<DisplayMode> { { 640, 480, 16 } } },
        { "640x480x16,320x200x8", std::vector<DisplayMode> { { 640, 480, 16 }, { 320, 200, 8 } } },
        { "640x480", std::nullopt },
        { "640x480x16,", std::nullopt },
        { "640x480x0", std::nullopt },
        { "640X480x16", std::nullopt },
        { "640x480x16 ", std::nullopt },
        { "", std::nullopt },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(platform::ParseDisplayModes(c.text), c.expected);
    }

    const auto platform = platform::headless::CreatePlatform(
        platform::Environment(std::map<std::string, std::string> { { "PLATFORM_DISPLAY_MODES", "640x480x16" } }));
    EXPECT_EQ(platform->display->Modes(), (std::vector<DisplayMode> { { 640, 480, 16 } }));
    // This mode is refused because the variable's list replaces the default modes and does not add
    // to them.
    EXPECT_EQ(platform->display->SetDisplayMode({ 320, 200, 8 }), result::kUnsupportedMode);
    // Text that cannot be parsed falls back to this machine's modes, so a mistyped variable does
    // not leave the display with none.
    const DisplayConfig unreadable = DisplayConfig::FromEnvironment(
        platform::Environment(std::map<std::string, std::string> { { "PLATFORM_DISPLAY_MODES", "lots" } }));
    EXPECT_EQ(unreadable.modes, DisplayConfig::ThisMachine().modes);
}

} // namespace
