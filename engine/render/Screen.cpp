/*
 * Builds, shows, rebuilds and takes down the display through one process-wide Screen. Activate
 * calls CreateDisplay, which picks driver and device, opens the window, sets the mode, makes the
 * surfaces and then runs the hooks for the 3D device. Drawing goes into back, and Flip brings it
 * to primary. SetMode passes through ReleaseDisplay and CreateDisplay again but keeps the window.
 * A failed step sets the screen's error, which Activate, Fill, Flip and SetMode check before they
 * act.
 */
#include "engine/render/Screen.h"

#include "engine/core/Engine.h"
#include "engine/core/ErrorBox.h"
#include "engine/core/File.h"
#include "engine/core/GlobalState.h"
#include "engine/core/ProgramGlobals.h"
#include "engine/render/DisplayChoice.h"
#include "engine/render/DisplayOptions.h"
#include "engine/render/DisplayState.h"
#include "engine/render/FullScreenErrorBox.h"
#include "engine/render/Raster.h"
#include "platform/WinError.h"
#include "platform/draw/BitmapToSurface.h"
#include "platform/draw/Blit.h"
#include "platform/draw/DecodedImage.h"
#include "platform/draw/Display.h"
#include "platform/draw/PictureFile.h"
#include "platform/draw/ScreenShotWriter.h"
#include "platform/fs/FileHandle.h"

#include <cstdio>
#include <vector>

namespace engine {
namespace {

constexpr std::uint32_t kWindowsCreateAlways = 2;
constexpr std::uint32_t kWindowsGenericWrite = 0x40000000;
constexpr std::uint32_t kGreenMask565 = 0x7E0;

platform::Display& TheDisplay()
{
    return *Engine::Platform().display;
}

// Calling an empty std::function throws std::bad_function_call, so an unset hook is passed over
// here and the callers need no test of their own.
void Run(const std::function<void()>& hook)
{
    if (hook)
        hook();
}

// Copies at most kMaxDisplayTableEntries entries from the front. Taking the smaller count keeps
// the end iterator inside a shorter list, and an empty list gives an empty result.
template <typename T> std::vector<T> FirstEntries(const std::vector<T>& all)
{
    return { all.begin(), all.begin() + static_cast<std::ptrdiff_t>(std::min(all.size(), kMaxDisplayTableEntries)) };
}

platform::SurfaceRect WholeOf(std::uint32_t width, std::uint32_t height)
{
    return { 0, 0, static_cast<std::int32_t>(width), static_cast<std::int32_t>(height) };
}

} // namespace

Screen& TheScreen()
{
    static Screen screen;
    return screen;
}

namespace {

// The screen lives for the whole process: put back, it is the screen as constructed.
void ResetScreen()
{
    if (!Engine::IsAttached())
        return;
    Screen& screen = TheScreen();
    // Deactivate still runs releaseMaterials and releaseDevice, so the hooks may be cleared only
    // after it.
    screen.Deactivate();
    screen.ClearError();
    screen.width = Screen::kDefaultWidth;
    screen.height = Screen::kDefaultHeight;
    screen.depth = Screen::kDefaultDepth;
    screen.Hooks() = {};
}

[[maybe_unused]] const bool kScreenRegistered = globals::Register({ "TheScreen()::screen" }, ResetScreen);

} // namespace

Screen::Screen()
    : Device("Screen")
{
    HardwareAvailable = false;
}

Screen::~Screen()
{
    // The static screen is destroyed as the program exits, when the display may already be gone,
    // so HasDisplay is asked before TheDisplay dereferences the pointer.
    if (hasWindow_ && Engine::HasDisplay())
        TheDisplay().CloseWindow();
}

bool Screen::IsKindOf(std::uint32_t id) const
{
    return id == kClassId || Device::IsKindOf(id);
}

ClassId Screen::GetClassId() const
{
    return kClassId;
}

void Screen::Load(BinaryFile& file)
{
    Device::Load(file);
}

void Screen::Save(BinaryFile& file)
{
    Device::Save(file);
}

void Screen::Activate()
{
    if (HasError())
        return;
    // Needs no error check after it: Fill and Flip return by themselves when CreateDisplay has set
    // an error.
    CreateDisplay(true);
    Fill(0);
    Flip();
}

// Unlike ReleaseDisplay, this does not run releaseTextures. Both flags end up false, so a second
// call closes no window and restores no mode.
void Screen::Deactivate()
{
    ErrorBox::SetHandler(nullptr);
    if (hasWindow_ && Engine::HasDisplay())
        TheDisplay().CloseWindow();
    hasWindow_ = false;
    TakeDown();
}

void Screen::ReleaseDisplay()
{
    Run(hooks_.releaseTextures);
    TakeDown();
}

// Works from the dependants down: materials, the 3D device, the surfaces it draws on, and the
// desktop's mode last. displayMade_ guards the last part, so the mode is given back once for each
// display made.
void Screen::TakeDown()
{
    Run(hooks_.releaseMaterials);
    Run(hooks_.releaseDevice);
    ReleaseSurfaces();
    if (displayMade_ && Engine::HasDisplay()) {
        TheDisplay().RestoreDisplayMode();
        TheDisplay().SetCooperativeLevel(platform::CooperativeLevel::Normal);
    }
    displayMade_ = false;
}

void Screen::ReleaseSurfaces()
{
    ReleasePalette();
    back.reset();
    depthBuffer.reset();
    primary.reset();
    if (Engine::HasDisplay())
        TheDisplay().ReleasePrimary();
}

// Records failures only. A good result does not clear the error of an earlier step, so HasError
// can be asked after several calls.
void Screen::SetSurfaceError(std::uint32_t result)
{
    if (result != platform::surfaceresult::kOk)
        SetError(result);
}

// Needs displayMade_, which CreateDisplay sets before it reaches BuildSurfaces. A missing display
// is reported in a box, whereas a refused mode is a plain false, so that the caller can try
// another.
bool Screen::TrySetDisplayMode(std::uint32_t newWidth, std::uint32_t newHeight, std::uint32_t newDepth)
{
    if (!displayMade_ || !Engine::HasDisplay()) {
        ErrorBox::Show(ErrorBox::kStop, ErrorBox::kOk, kNoDirectDraw);
        return false;
    }
    return TheDisplay().SetDisplayMode({ newWidth, newHeight, newDepth }) == platform::surfaceresult::kOk;
}

void Screen::CreateDisplay(bool createWindow)
{
    if (!Engine::HasDisplay()) {
        SetError(kErrorUnspecified);
        return;
    }
    platform::Display& display = TheDisplay();

    // Drivers and devices, in their order of preference; the tables hold 16 entries each.
    const auto drivers = FirstEntries(display.Drivers());
    if (drivers.empty()) {
        SetError(kErrorUnspecified);
        return;
    }
    ChooseDriver(drivers);
    // Set before the steps that can still fail, so that TakeDown gives back the mode and the
    // cooperative level even after a build that stopped halfway.
    displayMade_ = true;
    const auto devices = FirstEntries(display.Devices());
    const auto device = ChooseDevice(devices);
    if (!device) {
        SetError(kErrorUnspecified);
        return;
    }
    // CreateScreenDevice reads this when it makes the 3D device, so it must be filled in before
    // the createDevice hook runs.
    deviceGuid = devices[*device].guid;

    if (createWindow) {
        platform::AppWindow* window = Engine::Platform().window.get();
        if (!window || !window->Create(ProgramTitle, static_cast<int>(width), static_cast<int>(height))
            || !display.OpenWindow(ProgramTitle, width, height)) {
            SetError(kErrorNoWindow);
            return;
        }
        hasWindow_ = true;
        display.ShowCursor(false);
    }
    // Comes before BuildSurfaces because DirectDraw wants the exclusive level before a full-screen
    // mode is set or a flipping primary is made.
    display.SetCooperativeLevel(
        depth == 0 ? platform::CooperativeLevel::Normal : platform::CooperativeLevel::Exclusive);

    if (!BuildSurfaces())
        return;
    ErrorBox::SetHandler(FullScreenErrorBox);
    // An 8-bit display takes its textures and its palette from the 8-bit art, also when it was
    // reached by a mode change rather than the rasteriser's switch.
    TextureFolder = ArtFolder + (TheDisplayOptions.useRasteriser || depth == 8 ? kLowResolutionArt : "");
    // The order matters: ReadPixelFormat may load the palette from TextureFolder, set just above,
    // and SetScreenRenderStates does nothing until the device exists.
    ReadPixelFormat();
    Run(hooks_.createDevice);
    Run(hooks_.setRenderStates);
}

// Returns false with the error set when a surface cannot be made; those already made stay until
// ReleaseSurfaces.
bool Screen::BuildSurfaces()
{
    platform::Display& display = TheDisplay();
    if (depth == 0) {
        // Windowed: the desktop's format, a separate back buffer copied to the front each frame.
        display.RestoreDisplayMode();
        width = kDefaultWidth;
        height = kDefaultHeight;
        SetSurfaceError(display.CreatePrimary(false, primary));
        if (HasError())
            return false;
        SetSurfaceError(display.CreateSurface(width, height, nullptr, back));
        return !HasError();
    }
    if (!TrySetDisplayMode(width, height, depth)) {
        // A refused size is tried again at 640 by 480 in the same depth. If 1024 by 768 at 16 bits
        // is refused, the fields become 640 and 480 and useRasteriser becomes false; at 8 bits it
        // becomes true. Callers must therefore read the size back from the fields.
        if (TrySetDisplayMode(kDefaultWidth, kDefaultHeight, depth)) {
            width = kDefaultWidth;
            height = kDefaultHeight;
            TheDisplayOptions.lowResolution = false;
            LowResolutionActive = false;
            TheDisplayOptions.useRasteriser = depth == 8;
        } else {
            ErrorBox::Show(ErrorBox::kStop, ErrorBox::kOk, kResolutionNotSupported);
        }
    }
    // These modes get a separate back buffer, which Flip copies. The others get a flipping
    // primary, and its attached buffer serves as back.
    if (TheDisplayOptions.renderMode == kRenderRasteriser || depth == 8) {
        SetSurfaceError(display.CreatePrimary(false, primary));
        if (!HasError())
            SetSurfaceError(display.CreateSurface(width, height, nullptr, back));
    } else {
        SetSurfaceError(display.CreatePrimary(true, primary));
        back = display.AttachedBackBuffer();
    }
    if (HasError())
        return false;
    if (TheDisplayOptions.renderMode != kRenderRasteriser && depth != 8)
        SetSurfaceError(display.CreateDepthBuffer(width, height, depthBuffer));
    return !HasError();
}

// Sets PixelFormatCode from the front surface. A 16-bit format counts as 565 only when its green
// mask is 0x7E0, six bits wide, and as 555 otherwise. A depth not listed, such as 32 bits, leaves
// the code as it was.
void Screen::ReadPixelFormat()
{
    const platform::PixelFormat format = primary->Format();
    if (format.Palettised()) {
        LoadPalette();
        PixelFormatCode = kPixelFormatPalette8;
    } else if (format.bitsPerPixel == 16) {
        PixelFormatCode = format.greenMask == kGreenMask565 ? kPixelFormatRgb565 : kPixelFormatRgb555;
    } else if (format.bitsPerPixel == 24) {
        PixelFormatCode = kPixelFormatRgb24;
    }
}

void Screen::Flip()
{
    if (HasError() || !primary || !back)
        return;
    platform::Display& display = TheDisplay();
    // Comparing the attached buffer with back sends an 8-bit display down the copy path even in a
    // 3D render mode, because BuildSurfaces gave it a separate back buffer.
    if (depth != 0 && TheDisplayOptions.renderMode != kRenderRasteriser && display.AttachedBackBuffer() == back) {
        // A lost surface here is repaired by the next resume.
        display.Flip();
        return;
    }
    const platform::SurfaceRect whole = WholeOf(width, height);
    SetSurfaceError(platform::BltFast(*primary, 0, 0, *back, whole, nullptr));
    display.Present();
}

void Screen::Fill(std::uint32_t colour)
{
    if (HasError() || !back)
        return;
    SetSurfaceError(platform::FillRect(*back, nullptr, colour));
}

void Screen::ClearViewport()
{
    if (HasError())
        return;
    Run(TheDisplayOptions.renderMode == kRenderRasteriser ? hooks_.clearSoftwareDepthBuffer : hooks_.clearViewport);
}

// Only the mode is given back. The surfaces and displayMade_ stay, so that RestoreData can work on
// the same surfaces.
void Screen::ReleaseData()
{
    if (!displayMade_ || !Engine::HasDisplay())
        return;
    SetSurfaceError(TheDisplay().RestoreDisplayMode());
    if (HasError())
        ShowError(ErrorBox::kStop, ErrorBox::kOk);
}

void Screen::RestoreData()
{
    // The surfaces come first because the palette is attached to them. The first one that cannot
    // be restored sets the error and ends the resume before a hook runs.
    for (platform::MemorySurface* surface : { primary.get(), back.get(), depthBuffer.get() }) {
        if (surface && surface->IsLost()) {
            const std::uint32_t result = surface->Restore();
            if (result != platform::surfaceresult::kOk) {
                SetError(result);
                return;
            }
        }
    }
    if (PixelFormatCode == kPixelFormatPalette8)
        LoadPalette();
    Run(hooks_.setRenderStates);
    Run(hooks_.reloadTextures);
    Run(hooks_.restoreMaterials);
}

void Screen::SetMode(std::uint32_t newWidth, std::uint32_t newHeight, std::uint32_t newDepth)
{
    if (HasError() || (newWidth == width && newHeight == height && newDepth == depth))
        return;
    ReleaseDisplay();
    // The hook is asked once and its pointer used again after the rebuild, so the raster must
    // outlive the mode change. Its file name is copied before Deactivate and handed back before
    // Activate.
    Raster* backdrop = hooks_.backdrop ? hooks_.backdrop() : nullptr;
    std::string backdropFile;
    if (backdrop) {
        backdropFile = std::string(backdrop->GetFileName());
        backdrop->Deactivate();
    }
    width = newWidth;
    height = newHeight;
    depth = newDepth;
    CreateDisplay(false);
    if (backdrop) {
        backdrop->SetFileName(backdropFile.c_str());
        backdrop->Activate();
    }
    // The pictures already loaded (fonts, cursors) were made for the old depth: drawn on the new
    // back buffer they would fail.
    if (back)
        Raster::ReloadForDisplay(back->Format());
    Run(hooks_.loadTextures);
    Run(hooks_.recreateMaterials);
    Run(hooks_.buildNearestColourTable);
    Fill(0);
    Flip();
}

std::uint8_t* Screen::LockBackBuffer()
{
    // Cleared first so that LockDescription shows no stale pointer, and again below in case a
    // failed Lock has filled in part of it.
    lock_ = {};
    if (!back || back->Lock(lock_) != platform::surfaceresult::kOk)
        lock_ = {};
    return lock_.bits;
}

void Screen::UnlockBackBuffer()
{
    if (back)
        back->Unlock();
}

void Screen::GrabToRaster(Raster& raster)
{
    if (!back || !raster.surface)
        return;
    SetSurfaceError(platform::BltFast(*raster.surface, 0, 0, *back, WholeOf(width, height), nullptr));
}

void Screen::CopyFrontToBack()
{
    if (!back || !primary)
        return;
    SetSurfaceError(platform::BltFast(*back, 0, 0, *primary, WholeOf(width, height), nullptr));
}

void Screen::SaveScreenShot()
{
    if (!primary)
        return;
    std::vector<std::uint8_t> bytes;
    if (platform::EncodeScreenShot(*primary, palette.get(), bytes) != platform::surfaceresult::kOk)
        return;
    // A counter of 7 gives Tssr0007.bmp. A 32-bit number prints in at most 11 characters, so the
    // name needs no more than 20 bytes with its terminator.
    char name[32];
    std::snprintf(name, sizeof name, kScreenShotFormat, static_cast<unsigned>(ScreenShotCounter));
    // The shot is written under another name and renamed when whole, so that a program watching the
    // folder for shots never reads half a picture.
    File file;
    if (!file.CreateForWrite("", kScreenShotTemporary, kWindowsGenericWrite, 0, kWindowsCreateAlways))
        return;
    const bool written = file.Write(bytes.data(), bytes.size());
    // Close stands first so that it runs even after a failed write, before the file is renamed or
    // deleted. On failure the counter stays, and the next shot tries the same number.
    if (file.Close() && written && platform::fs::MoveFile(kScreenShotTemporary, name) == platform::winerror::kSuccess) {
        ++ScreenShotCounter;
        return;
    }
    (void)platform::fs::DeleteFile(kScreenShotTemporary);
}

void Screen::LoadPalette()
{
    if (!primary || !back)
        return;
    PixelFormatCode = kPixelFormatPalette8;
    platform::DecodedImage picture;
    if (platform::LoadPictureFile(TextureFolder + kPaletteFile, picture) != platform::ImageStatus::Ok)
        return;
    // The old palette is dropped only once the new picture is decoded, so a failed load leaves it
    // in use. Both surfaces then get the same palette, so an index copied from back to primary
    // keeps its colour.
    ReleasePalette();
    palette = std::make_shared<platform::Palette>(platform::PaletteFromBitmap(picture));
    back->SetPalette(palette);
    primary->SetPalette(palette);
}

void Screen::ReleasePalette()
{
    palette.reset();
}

} // namespace engine
