/*
 * Checks how the display is chosen and run, from picking a driver and device to opening the
 * screen, changing modes, flipping and saving screenshots. The render mode in the global display
 * options steers the choice, and the choice may write a lower mode back into those options, so
 * tests set them before opening and compare them afterwards. The screen is one shared object: its
 * size and depth are filled in first, then Activate builds the surfaces. The screen tests run on a
 * headless presenter with pictures written into a temporary art folder.
 */
#include "engine/render/Screen.h"

#include "engine/core/ProgramGlobals.h"
#include "engine/render/DisplayChoice.h"
#include "engine/render/DisplayOptions.h"
#include "engine/render/DisplayState.h"
#include "engine/render/Raster.h"
#include "engine/testing/TestPlatform.h"
#include "platform/d3d/SoftwareDevices.h"
#include "platform/draw/Blit.h"
#include "platform/draw/headless/HeadlessPresenter.h"
#include "tests/support/BmpFixture.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

using platform::DeviceDescription;
using platform::DeviceInfo;
using platform::DriverInfo;

DriverInfo Driver(bool has3D)
{
    DriverInfo driver;
    driver.caps = has3D ? DriverInfo::kCaps3D : 0;
    return driver;
}

// Pairs the two descriptions ChooseDevice judges a device by; an empty hardware description stands
// for a device without hardware support.
DeviceInfo Device(DeviceDescription hardware, DeviceDescription software)
{
    DeviceInfo device;
    device.hardware = hardware;
    device.software = software;
    return device;
}

// Has the colour model, video memory textures and depth buffer that hardware mode asks for.
constexpr DeviceDescription kHardwareRgb { DeviceDescription::kColourRgb, DeviceDescription::kCapsTextureVideoMemory,
    DeviceDescription::kDepth16 };
// Differs from kHardwareRgb only in the depth buffer, so a refusal can come from nothing else.
constexpr DeviceDescription kHardwareNoDepth { DeviceDescription::kColourRgb,
    DeviceDescription::kCapsTextureVideoMemory, 0 };
constexpr DeviceDescription kSoftwareRgb { DeviceDescription::kColourRgb, 0, 0 };
// The mono description serves twice below: as second choice for emulation and as the ramp device
// the rasteriser needs.
constexpr DeviceDescription kSoftwareMono { DeviceDescription::kColourMono, 0, 0 };

class DisplayChoiceTest : public ::testing::Test {
protected:
    test::TestPlatform test;
};

TEST_F(DisplayChoiceTest, DriverChoiceFollowsRenderModeAndPreference)
{
    struct Case {
        const char* what;
        std::uint32_t renderMode;
        bool preferPrimary;
        std::vector<DriverInfo> drivers;
        // An index into drivers, with the primary driver at 0.
        std::size_t chosen;
        std::uint32_t renderModeAfter;
        bool rasteriserAfter;
    };
    // Two 3D drivers give index 1, or index 0 when the primary is preferred. A primary without 3D
    // loses that preference, so the search falls back to the last 3D driver. Without 3D anywhere,
    // the mode itself is lowered.
    const Case cases[] = {
        { "no 3D driver lowers to emulation", kRenderHardware, false, { Driver(false), Driver(false) }, 0,
            kRenderEmulation, true },
        { "last 3D driver wins", kRenderHardware, false, { Driver(true), Driver(true) }, 1, kRenderHardware, false },
        { "primary preferred", kRenderHardware, true, { Driver(true), Driver(true) }, 0, kRenderHardware, false },
        { "preferred primary without 3D", kRenderHardware, true, { Driver(false), Driver(true) }, 1, kRenderHardware,
            false },
        { "software takes the first without 3D", kRenderEmulation, false, { Driver(true), Driver(false) }, 1,
            kRenderEmulation, false },
        { "software with only 3D drivers", kRenderRasteriser, false, { Driver(true), Driver(true) }, 0,
            kRenderRasteriser, false },
    };
    // ChooseDriver writes to these options, so they are set again before each case. useRasteriser
    // starts off and lowResolution on, the opposite of what the fallback leaves, which makes its
    // changes visible.
    for (const Case& c : cases) {
        TheDisplayOptions.renderMode = c.renderMode;
        TheDisplayOptions.preferPrimaryDriver = c.preferPrimary;
        TheDisplayOptions.useRasteriser = false;
        TheDisplayOptions.lowResolution = true;
        EXPECT_EQ(ChooseDriver(c.drivers), c.chosen) << c.what;
        EXPECT_EQ(TheDisplayOptions.renderMode, c.renderModeAfter) << c.what;
        EXPECT_EQ(TheDisplayOptions.useRasteriser, c.rasteriserAfter) << c.what;
        // Only the fall to emulation turns lowResolution off, together with switching the
        // rasteriser on; the other cases leave it on.
        EXPECT_EQ(TheDisplayOptions.lowResolution, !c.rasteriserAfter) << c.what;
    }
}

TEST_F(DisplayChoiceTest, DeviceChoiceFollowsRenderMode)
{
    struct Case {
        const char* what;
        std::uint32_t renderMode;
        std::vector<DeviceInfo> devices;
        // Empty when no device suits the mode, as opposed to index 0, which is a valid choice.
        std::optional<std::size_t> chosen;
        std::uint32_t renderModeAfter;
        bool hardwareAfter;
    };
    // Two fallbacks are traced here. Hardware mode without a depth buffer becomes emulation, which
    // then prefers the RGB device at 1 over the mono one at 0. The rasteriser has no such second
    // choice: with only an RGB device the result is empty and the mode stays.
    const Case cases[] = {
        { "last qualifying hardware device", kRenderHardware,
            { Device(kHardwareRgb, kSoftwareRgb), Device(kHardwareRgb, kSoftwareRgb) }, 1, kRenderHardware, true },
        { "hardware without depth falls to software", kRenderHardware,
            { Device(kHardwareNoDepth, kSoftwareMono), Device(kHardwareNoDepth, kSoftwareRgb) }, 1, kRenderEmulation,
            false },
        { "emulation takes the mono device when no RGB one", kRenderEmulation, { Device({}, kSoftwareMono) }, 0,
            kRenderEmulation, false },
        { "rasteriser takes the ramp device", kRenderRasteriser,
            { Device({}, kSoftwareRgb), Device({}, kSoftwareMono) }, 1, kRenderRasteriser, false },
        { "no device", kRenderRasteriser, { Device({}, kSoftwareRgb) }, std::nullopt, kRenderRasteriser, false },
    };
    for (const Case& c : cases) {
        TheDisplayOptions.renderMode = c.renderMode;
        // Cleared first, so a true value afterwards can only come from ChooseDevice.
        HardwareAvailable = false;
        EXPECT_EQ(ChooseDevice(c.devices), c.chosen) << c.what;
        EXPECT_EQ(TheDisplayOptions.renderMode, c.renderModeAfter) << c.what;
        EXPECT_EQ(HardwareAvailable, c.hardwareAfter) << c.what;
    }
}

// A screen on the headless display with a palette picture in the art folder.
class ScreenTest : public ::testing::Test {
protected:
    // Runs before each test opens the screen, because the palette is read from these folders when
    // an 8-bit mode is set up. TextureFolder starts out equal to ArtFolder, and opening the screen
    // may point it at a subfolder.
    void SetUp() override
    {
        ArtFolder = test.folder.Prefix();
        TextureFolder = ArtFolder;
        // A 2x1 indexed bitmap whose colour table starts with black, red and green.
        const std::string bmp = testsupport::AsText(
            testsupport::EncodeBmp(2, 1, 8, { { 0, 0, 0 }, { 0xFF, 0, 0 }, { 0, 0xFF, 0 } }, { 1, 2 }));
        // The rasteriser takes its textures and the palette from "8bit".
        std::filesystem::create_directories(test.folder.Path() / "8bit");
        test.folder.Write(std::string("8bit/") + Screen::kPaletteFile, bmp);
    }

    // Sets the size and depth before Activate, which builds the surfaces from them. A depth of 0
    // asks for a window instead of a full-screen mode.
    Screen& Open(std::uint32_t width, std::uint32_t height, std::uint32_t depth)
    {
        Screen& screen = TheScreen();
        screen.width = width;
        screen.height = height;
        screen.depth = depth;
        screen.Activate();
        return screen;
    }

    // An 8-bit display as the program makes it: with the engine's rasteriser (switch M, then
    // render mode 1 for the run).
    Screen& OpenForRasteriser(std::uint32_t width, std::uint32_t height)
    {
        // Both options must be in place before Open, since the device and the texture folder are
        // picked from them during activation.
        TheDisplayOptions.renderMode = kRenderRasteriser;
        TheDisplayOptions.useRasteriser = true;
        return Open(width, height, 8);
    }

    test::TestPlatform test;
};

TEST_F(ScreenTest, FullScreen16BitHasFlippingChainAndDepthBuffer)
{
    Screen& screen = Open(640, 480, 16);
    ASSERT_FALSE(screen.HasError());
    ASSERT_TRUE(screen.primary && screen.back && screen.depthBuffer);
    EXPECT_EQ(PixelFormatCode, kPixelFormatRgb565);
    EXPECT_EQ(TheDisplayOptions.renderMode, kRenderHardware);
    EXPECT_FALSE(TheDisplayOptions.useRasteriser);
    // Without the rasteriser's switch the textures come straight from the art folder.
    EXPECT_EQ(TextureFolder, ArtFolder);
    EXPECT_TRUE(test.presenter->HasWindow());
    EXPECT_FALSE(test.presenter->CursorVisible());
    EXPECT_EQ(test.presenter->LastPicture().width, 640u);
}

// This machine's display offers a device for every render mode: the command line's choice is
// what runs, and the rasteriser's switch keeps the 8-bit textures.
TEST_F(ScreenTest, EachRenderModeRunsOnItsOwnDevice)
{
    struct Case {
        const char* what;
        std::uint32_t renderMode;
        bool rasteriser;
        platform::DeviceGuid device;
        bool hardware;
        const char* textureFolder;
    };
    // The device follows the render mode, while the texture folder follows the rasteriser switch.
    // Switch M shows the two apart: it runs on the RGB device of emulation but reads its textures
    // from "8bit\".
    const Case cases[] = {
        { "no switch", kRenderHardware, false, platform::kHardwareDeviceGuid, true, "" },
        { "switch S", kRenderEmulation, false, platform::kRgbDeviceGuid, false, "" },
        { "switch M", kRenderEmulation, true, platform::kRgbDeviceGuid, false, "8bit\\" },
        { "rasteriser run", kRenderRasteriser, true, platform::kRampDeviceGuid, false, "8bit\\" },
    };
    for (const Case& c : cases) {
        TheDisplayOptions.renderMode = c.renderMode;
        TheDisplayOptions.useRasteriser = c.rasteriser;
        HardwareAvailable = false;
        Screen& screen = Open(640, 480, 16);
        ASSERT_FALSE(screen.HasError()) << c.what;
        EXPECT_EQ(TheDisplayOptions.renderMode, c.renderMode) << c.what;
        EXPECT_EQ(TheDisplayOptions.useRasteriser, c.rasteriser) << c.what;
        EXPECT_EQ(screen.deviceGuid, c.device) << c.what;
        EXPECT_EQ(HardwareAvailable, c.hardware) << c.what;
        EXPECT_EQ(TextureFolder, ArtFolder + c.textureFolder) << c.what;
        // The ramp device runs without a depth buffer even on this 16-bit screen; the other modes
        // have one.
        EXPECT_EQ(screen.depthBuffer != nullptr, c.renderMode != kRenderRasteriser) << c.what;
        // Closing the screen makes the next case choose its driver and device afresh.
        screen.Deactivate();
    }
}

// The driver and device tables hold 16 entries: a 3D driver or hardware device enumerated after
// them is not seen, and render mode 0 falls back to emulation.
TEST_F(ScreenTest, DisplayTablesStopAtSixteenEntries)
{
    struct Case {
        const char* what;
        std::size_t driversBefore; // drivers without 3D before the one with it
        std::size_t devicesBefore; // emulation devices before the hardware one
        std::uint32_t renderModeAfter;
    };
    // With 15 fillers the wanted entry has index 15, the last that fits; with 16 it has index 16
    // and is dropped. The driver and device tables are tested one at a time, the other holding a
    // single good entry.
    const Case cases[] = {
        { "3D driver sixteenth", 15, 0, kRenderHardware },
        { "3D driver seventeenth", 16, 0, kRenderEmulation },
        { "hardware device sixteenth", 0, 15, kRenderHardware },
        { "hardware device seventeenth", 0, 16, kRenderEmulation },
    };
    const platform::DeviceInfo emulation = platform::SoftwareDevices()[1];
    const platform::DeviceInfo hardware = platform::SoftwareDevices()[2];
    for (const Case& c : cases) {
        platform::DisplayConfig config = platform::DisplayConfig::ThisMachine();
        config.drivers.assign(c.driversBefore, platform::DriverInfo {});
        config.drivers.push_back(platform::DisplayConfig::ThisMachine().drivers[0]);
        config.devices.assign(c.devicesBefore, emulation);
        config.devices.push_back(hardware);
        // The display is replaced before Open, because the drivers and devices are enumerated
        // during activation.
        test.platform.display = std::make_unique<platform::Display>(
            std::make_unique<platform::headless::HeadlessPresenter>(true), config);
        TheDisplayOptions.renderMode = kRenderHardware;
        Screen& screen = Open(640, 480, 16);
        ASSERT_FALSE(screen.HasError()) << c.what;
        EXPECT_EQ(TheDisplayOptions.renderMode, c.renderModeAfter) << c.what;
        screen.Deactivate();
    }
}

TEST_F(ScreenTest, EightBitScreenLoadsPaletteWithoutDepthBuffer)
{
    Screen& screen = OpenForRasteriser(320, 200);
    ASSERT_FALSE(screen.HasError());
    EXPECT_EQ(PixelFormatCode, kPixelFormatPalette8);
    EXPECT_FALSE(screen.depthBuffer);
    ASSERT_TRUE(screen.palette);
    // Entry 1 is red in the bitmap written by SetUp, so this shows that the palette came from that
    // file.
    EXPECT_EQ(screen.palette->entries[1].red, 0xFF);
    // The back buffer shares the screen's palette object, yet is a surface of its own, apart from
    // the primary.
    EXPECT_EQ(screen.back->GetPalette(), screen.palette);
    EXPECT_NE(screen.back, screen.primary);
}

TEST_F(ScreenTest, EightBitModeReachedWithoutTheRasteriserSwitchHasThePalette)
{
    Screen& screen = Open(640, 480, 16);
    // The rasteriser switch was not set here, yet the palette must be found, and its file exists
    // only under "8bit".
    screen.SetMode(320, 200, 8);
    ASSERT_FALSE(screen.HasError());
    ASSERT_TRUE(screen.palette);
    EXPECT_EQ(screen.palette->entries[1].red, 0xFF);
    EXPECT_EQ(screen.primary->GetPalette(), screen.palette);
    screen.SetMode(640, 480, 16);
    // Going back to 16 bits must also undo the move to the 8-bit folder, or later textures would
    // be read from there.
    EXPECT_EQ(TextureFolder, ArtFolder);
}

TEST_F(ScreenTest, WindowedUsesDesktopAndSeparateBackBuffer)
{
    Screen& screen = Open(320, 200, 0);
    ASSERT_FALSE(screen.HasError());
    EXPECT_EQ(screen.depth, 0u);
    // The requested 320x200 gives way to 640x480: in a window the size is not the caller's to
    // choose.
    EXPECT_EQ(screen.width, 640u);
    EXPECT_EQ(screen.height, 480u);
    // A window has no flipping chain to take a back buffer from, so the screen makes a separate
    // one.
    EXPECT_FALSE(screen.back == test.platform.display->AttachedBackBuffer());
}

TEST_F(ScreenTest, RefusedModeFallsBackTo640x480)
{
    platform::DisplayConfig config = platform::DisplayConfig::ThisMachine();
    // Leaves out 320x200, so the SetMode call below is refused and has to fall back.
    config.modes = { { 640, 480, 16 }, { 640, 480, 8 } };
    test.platform.display
        = std::make_unique<platform::Display>(std::make_unique<platform::headless::HeadlessPresenter>(true), config);
    // Set by hand so that the fallback can be seen to clear it.
    LowResolutionActive = true;
    Screen& screen = Open(640, 480, 16);
    screen.SetMode(320, 200, 8);
    ASSERT_FALSE(screen.HasError());
    EXPECT_EQ(screen.width, 640u);
    EXPECT_EQ(screen.height, 480u);
    EXPECT_FALSE(LowResolutionActive);
    EXPECT_TRUE(TheDisplayOptions.useRasteriser);
    EXPECT_EQ(screen.primary->Width(), 640u);
}

TEST_F(ScreenTest, SetModeChangesSurfacesAndSameModeDoesNothing)
{
    Screen& screen = Open(640, 480, 16);
    int textureLoads = 0;
    // Counts how often a mode change asks for the textures again; the hook must run on a real
    // change and stay silent when the mode is the same.
    screen.Hooks().loadTextures = [&textureLoads] { ++textureLoads; };
    const auto back = screen.back;
    screen.SetMode(640, 480, 16);
    // The same pointer as before shows that the surfaces were not rebuilt.
    EXPECT_EQ(screen.back, back);
    EXPECT_EQ(textureLoads, 0);
    screen.SetMode(320, 200, 8);
    EXPECT_EQ(screen.back->Width(), 320u);
    EXPECT_TRUE(screen.back->Format().Palettised());
    EXPECT_EQ(textureLoads, 1);
    screen.SetMode(640, 480, 16);
    EXPECT_EQ(screen.back->Format(), platform::PixelFormat::Rgb565());
    EXPECT_EQ(PixelFormatCode, kPixelFormatRgb565);
}

// A picture loaded for the 16-bit menus is read again from the 8-bit art when a run switches the
// display to 8 bits, and back; a blank raster keeps its surface.
TEST_F(ScreenTest, SetModeReloadsPicturesMadeForTheOldDepth)
{
    test.folder.Write("PIC.BMP", testsupport::Bmp16(4, 2, [](int, int) { return 0xFF0000; }));
    std::filesystem::create_directories(test.folder.Path() / "8bitHi");
    // At 640x480 the 8-bit pictures are read from "8bitHi", not "8bit". The pixels are 4 * 2 = 8
    // copies of index 1.
    test.folder.Write("8bitHi/PIC.BMP",
        testsupport::AsText(
            testsupport::EncodeBmp(4, 2, 8, { { 0, 0, 0 }, { 0xFF, 0, 0 } }, std::vector<std::uint32_t>(8, 1))));
    Screen& screen = Open(640, 480, 16);
    Raster picture;
    picture.SetFileName("PIC.BMP");
    picture.Activate();
    // Made from a size, with no file name, so there is nothing to read again and its contents
    // would be lost if the surface were replaced.
    Raster blank(8, 8);
    blank.Activate();
    ASSERT_TRUE(picture.surface && blank.surface);
    const auto blankSurface = blank.surface;

    screen.SetMode(640, 480, 8);
    ASSERT_FALSE(screen.HasError());
    EXPECT_TRUE(picture.surface->Format().Palettised());
    EXPECT_EQ(blank.surface, blankSurface);
    // Drawing after each switch shows that the reloaded surface can be copied to the new back
    // buffer without an error.
    picture.DrawAt(10, 10, false);
    EXPECT_FALSE(picture.HasError());

    screen.SetMode(640, 480, 16);
    EXPECT_EQ(picture.surface->Format(), screen.back->Format());
    picture.DrawAt(10, 10, false);
    EXPECT_FALSE(picture.HasError());
    // Reloading works on the listed rasters in place: the two remain, with none added or dropped.
    EXPECT_EQ(RasterList().Count(), 2u);
    picture.Deactivate();
    blank.Deactivate();
}

TEST_F(ScreenTest, FlipShowsWhatWasDrawnInTheBackBuffer)
{
    Screen& screen = Open(640, 480, 16);
    // 0xF800 sets the five red bits of RGB565 and nothing else; they widen from 31 to 255 in the
    // presented picture.
    screen.Fill(0xF800);
    screen.Flip();
    const auto& picture = test.presenter->LastPicture();
    ASSERT_EQ(picture.width, 640u);
    EXPECT_EQ(picture.rgb[0], 0xFF);
    EXPECT_EQ(picture.rgb[1], 0);
}

TEST_F(ScreenTest, ScreenShotsCountUpAndHoldTheFrontPixels)
{
    {
        // Screenshots go to the current directory, so it is switched to the test's folder for the
        // length of this block.
        const testsupport::WorkingDirectoryGuard inFolder(test.folder.Path());
        Screen& screen = Open(640, 480, 16);
        screen.Fill(0xFFFF);
        // The shot is taken from the front, so the fill has to be flipped there before saving.
        screen.Flip();
        screen.SaveScreenShot();
        screen.SaveScreenShot();
    }
    EXPECT_EQ(ScreenShotCounter, 2u);
    // Numbering starts at 0, so the second shot is number 1 and the counter ends at 2.
    const std::string shot = test.folder.ReadAll("Tssr0001.bmp");
    // Three bytes for each of 640 * 480 pixels make 921600, plus 54 bytes of headers.
    ASSERT_EQ(shot.size(), 921654u);
    // Offset 28 of a BMP file holds the bits per pixel: a 16-bit screen is saved with 24.
    EXPECT_EQ(static_cast<std::uint8_t>(shot[28]), 24);
    // White RGB565 widens to blue 254, green 255, red 254.
    EXPECT_EQ(static_cast<std::uint8_t>(shot[54]), 254);
    EXPECT_EQ(static_cast<std::uint8_t>(shot[55]), 255);
    EXPECT_EQ(static_cast<std::uint8_t>(shot[56]), 254);
}

TEST_F(ScreenTest, EightBitScreenShotCarriesThePalette)
{
    {
        const testsupport::WorkingDirectoryGuard inFolder(test.folder.Path());
        Screen& screen = OpenForRasteriser(640, 480);
        // On an 8-bit screen the fill value is a palette index, not a colour.
        screen.Fill(2);
        screen.Flip();
        screen.SaveScreenShot();
    }
    const std::string shot = test.folder.ReadAll("Tssr0000.bmp");
    // The headers take 54 bytes, the 256 palette entries of 4 bytes take 1024, and the pixels 640
    // * 480 = 307200. The first pixel is therefore at 54 + 1024 = 1078.
    ASSERT_EQ(shot.size(), 308278u);
    EXPECT_EQ(static_cast<std::uint8_t>(shot[28]), 8);
    // An entry is stored as blue, green, red and a spare byte, so green of entry 2 is at 54 + 8 +
    // 1 = 63.
    EXPECT_EQ(static_cast<std::uint8_t>(shot[54 + 4 * 2 + 1]), 0xFF); // entry 2 is green
    EXPECT_EQ(static_cast<std::uint8_t>(shot[1078]), 2);
}

TEST_F(ScreenTest, ScreenShotThatCannotBeCreatedKeepsTheCounter)
{
    // A directory that already has the first shot's name keeps the file from being created.
    std::filesystem::create_directory(test.folder.Path() / "Tssr0000.bmp");
    const testsupport::WorkingDirectoryGuard inFolder(test.folder.Path());
    Screen& screen = Open(640, 480, 16);
    screen.SaveScreenShot();
    // The number is used up only by a shot that was saved. The failure is not a screen error
    // either, so drawing can continue, and the temporary file is gone.
    EXPECT_EQ(ScreenShotCounter, 0u);
    EXPECT_FALSE(screen.HasError());
    EXPECT_FALSE(std::filesystem::exists(test.folder.Path() / Screen::kScreenShotTemporary));
}

TEST_F(ScreenTest, ErrorSilencesFillAndFlip)
{
    Screen& screen = Open(640, 480, 16);
    // Counted after opening, so that pictures presented by the opening itself do not matter.
    const auto presented = test.presenter->PresentCount();
    screen.SetError(kErrorUnspecified);
    screen.Fill(0xFFFF);
    screen.Flip();
    EXPECT_EQ(test.presenter->PresentCount(), presented);
    // A fill with 0xFFFF would have left 0xFF here; zero shows that the error stopped it before
    // any pixel was written.
    EXPECT_EQ(screen.back->Pixels()[0], 0);
}

} // namespace
} // namespace engine
