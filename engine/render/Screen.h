#pragma once

#include "engine/core/Device.h"
#include "engine/render/ScreenHooks.h"
#include "platform/draw/Palette.h"
#include "platform/draw/Surface.h"

#include <array>
#include <cstdint>
#include <memory>

namespace engine {

class Raster;

// The one screen: the program's window, the display mode, the front and back buffers (and the
// depth buffer of the 3D modes), presentation, the 8-bit palette, mode changes and screen shots.
// Every 2D blit and the 3D device draw into the back buffer.
class Screen : public Device {
public:
    static constexpr ClassId kClassId = 0x2002;
    static constexpr std::uint32_t kDefaultWidth = 640;
    static constexpr std::uint32_t kDefaultHeight = 480;
    static constexpr std::uint32_t kDefaultDepth = 16;
    static constexpr std::uint32_t kWindowStylePopup = 0x80000000;
    static constexpr ErrorCode kErrorNoWindow = 0xE0020000;
    static constexpr const char* kNoDirectDraw = "DDraw has not been created yet.";
    static constexpr const char* kResolutionNotSupported
        = "The current game resolution is not supported by this Video card. Try using a different resolution or card.";
    static constexpr const char* kPaletteFile = "MOONBG02.bmp";
    static constexpr const char* kLowResolutionArt = "8bit\\";
    static constexpr const char* kScreenShotFormat = "Tssr%04d.bmp";
    static constexpr const char* kScreenShotTemporary = "ScreenShot.new";

    Screen();
    // Takes the display down and closes the window.
    ~Screen() override;

    bool IsKindOf(std::uint32_t id) const override;
    ClassId GetClassId() const override;
    void Load(BinaryFile& file) override;
    void Save(BinaryFile& file) override;

    // Builds the display with a new window, then clears and shows it; nothing while an error is set.
    void Activate() override;
    // Takes the whole display down and puts the default error box back.
    void Deactivate() override;
    void Restart() override { }
    void Suspend() override { }
    // Pause: gives the display mode back.
    void ReleaseData() override;
    // Resume: restores lost surfaces, the palette, render states, textures and materials.
    void RestoreData() override;
    void Update() override { }

    // Shows the back buffer: a page flip in the full-screen 3D modes, else a copy to the front.
    virtual void Flip();
    // Fills the whole back buffer with a raw pixel value.
    virtual void Fill(std::uint32_t colour);
    // Clears the 3D target and depth (the rasteriser's depth buffer in render mode 1).
    virtual void ClearViewport();

    // Builds the display for the current size, depth and render mode; see the steps inside.
    void CreateDisplay(bool createWindow);
    // Takes down textures, device and surfaces; the window and error box stay.
    void ReleaseDisplay();
    // Switches the display mode; false when the mode is not offered (or there is no display).
    bool TrySetDisplayMode(std::uint32_t width, std::uint32_t height, std::uint32_t depth);
    // Rebuilds the display at another size and depth; nothing when they are the current ones.
    void SetMode(std::uint32_t width, std::uint32_t height, std::uint32_t depth);

    // The back buffer's memory for the rasteriser; null when the lock failed.
    std::uint8_t* LockBackBuffer();
    void UnlockBackBuffer();
    const platform::LockedSurface& LockDescription() const { return lock_; }
    // Copies the back buffer into the raster, and the front to the back.
    void GrabToRaster(Raster& raster);
    void CopyFrontToBack();

    // Writes the front surface to "Tssr%04d.bmp" in the current folder with ScreenShotCounter,
    // which counts up only when the file was written whole; the file appears under its name only
    // then.
    void SaveScreenShot();
    // The screen palette from the colour table of the palette picture in TextureFolder.
    void LoadPalette();
    void ReleasePalette();

    ScreenHooks& Hooks() { return hooks_; }

    std::uint32_t width = kDefaultWidth;
    std::uint32_t height = kDefaultHeight;
    std::uint32_t depth = kDefaultDepth; // 0: windowed at the desktop's depth
    std::uint32_t windowStyle = kWindowStylePopup;
    std::shared_ptr<platform::MemorySurface> primary;
    std::shared_ptr<platform::MemorySurface> back;
    std::shared_ptr<platform::MemorySurface> depthBuffer;
    std::shared_ptr<platform::Palette> palette;
    // The identifier of the 3D device chosen for the display.
    std::array<std::uint8_t, 16> deviceGuid {};

private:
    // Materials, device and surfaces go, and the desktop's display mode comes back.
    void TakeDown();
    bool BuildSurfaces();
    void ReleaseSurfaces();
    void ReadPixelFormat();
    void SetSurfaceError(std::uint32_t result);

    ScreenHooks hooks_;
    platform::LockedSurface lock_;
    bool hasWindow_ = false;
    bool displayMade_ = false;
};

// The program's one screen, made at first use and kept until the program ends.
Screen& TheScreen();

} // namespace engine
