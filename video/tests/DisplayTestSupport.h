#pragma once

// Pictures, surfaces and services for the display tests.

#include "platform/draw/Surface.h"
#include "video/display/ColourLookup.h"
#include "video/display/DisplayBinding.h"
#include "video/display/DisplayControl.h"

#include <deque>
#include <string>
#include <vector>

namespace video::test {

// A planar 4:2:0 picture held in memory.
struct PlanarPicture {
    int width;
    int height;
    std::vector<std::uint8_t> y, cb, cr;

    PlanarPicture(int w, int h, std::uint8_t luma = 100, std::uint8_t blue = 128, std::uint8_t red = 128)
        : width(w)
        , height(h)
        , y(static_cast<std::size_t>(w) * h, luma)
        , cb(static_cast<std::size_t>(w / 2) * (h / 2), blue)
        , cr(static_cast<std::size_t>(w / 2) * (h / 2), red)
    {
    }
    std::uint8_t& Y(int x, int row) { return y[static_cast<std::size_t>(row) * width + x]; }
    std::uint8_t& Cb(int x, int row) { return cb[static_cast<std::size_t>(row) * (width / 2) + x]; }
    std::uint8_t& Cr(int x, int row) { return cr[static_cast<std::size_t>(row) * (width / 2) + x]; }
    // Luma that differs from column to column and row to row.
    void FillPattern()
    {
        for (int r = 0; r < height; ++r)
            for (int x = 0; x < width; ++x)
                Y(x, r) = static_cast<std::uint8_t>(16 + (x * 7 + r * 3) % 220);
        for (int r = 0; r < height / 2; ++r)
            for (int x = 0; x < width / 2; ++x) {
                Cb(x, r) = static_cast<std::uint8_t>(40 + (x * 5 + r) % 180);
                Cr(x, r) = static_cast<std::uint8_t>(60 + (x + r * 9) % 150);
            }
    }
    DisplayPicture View() const
    {
        DisplayPicture p;
        p.luma = y.data();
        p.cb = cb.data();
        p.cr = cr.data();
        p.lumaPitch = width;
        p.chromaPitch = width / 2;
        p.width = width;
        p.height = height;
        return p;
    }
};

// The RGB565 table, computed once for all tests.
inline ColourTable& ComputedTable565()
{
    static ColourTable* table = [] {
        auto* t = new ColourTable;
        t->SetPixelFormat555(false);
        t->Load("", nullptr, nullptr);
        return t;
    }();
    return *table;
}

// The pixel the formatters give for a luma value and chroma pair.
inline std::uint16_t Pixel(int y, int cb, int cr)
{
    return ColourRow(ComputedTable565().Entries(), static_cast<std::uint8_t>(cb), static_cast<std::uint8_t>(cr))[y];
}

inline std::uint16_t SurfacePixel(const platform::MemorySurface& s, int x, int y)
{
    const std::uint8_t* p = s.Pixels().data() + static_cast<std::size_t>(y) * s.Pitch() + 2 * x;
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

// A memory surface whose Lock and Restore answers can be scripted.
class ScriptedSurface final : public platform::Surface {
public:
    ScriptedSurface(std::uint32_t w, std::uint32_t h, platform::PixelFormat f = platform::PixelFormat::Rgb565())
        : memory(w, h, f)
    {
    }
    std::uint32_t Width() const override { return memory.Width(); }
    std::uint32_t Height() const override { return memory.Height(); }
    platform::PixelFormat Format() const override { return memory.Format(); }
    std::uint32_t Lock(platform::LockedSurface& locked) override
    {
        ++locks;
        if (!lockResults.empty()) {
            const std::uint32_t r = lockResults.front();
            lockResults.pop_front();
            if (r != 0)
                return r;
        }
        return memory.Lock(locked);
    }
    std::uint32_t Unlock() override { return memory.Unlock(); }
    bool IsLost() const override { return false; }
    std::uint32_t Restore() override
    {
        ++restores;
        return restoreResult;
    }

    platform::MemorySurface memory;
    std::deque<std::uint32_t> lockResults;
    std::uint32_t restoreResult = 0;
    int locks = 0;
    int restores = 0;
};

// Services with the computed RGB565 table and debug texts collected.
struct TestServices {
    DisplayServices services;
    std::vector<std::string> debug;
    TestServices()
    {
        services.colourTable = &ComputedTable565();
        services.debugOutput = [this](const char* text) { debug.emplace_back(text); };
    }
};

// A session after its first sequence header, showing a picture (a 352 x 240 pattern unless
// given), with no output bound yet.
struct PictureSession {
    TestServices host;
    DisplayBinding binding;
    PlanarPicture picture;
    DisplayPicture view;

    explicit PictureSession(PlanarPicture shown = Pattern(352, 240))
        : picture(std::move(shown))
    {
        binding.services = &host.services;
        ResizeView(binding, picture.width, picture.height);
        view = picture.View();
        binding.currentPicture = &view;
    }
    static PlanarPicture Pattern(int w, int h)
    {
        PlanarPicture p(w, h);
        p.FillPattern();
        return p;
    }
};

// A session bound to a surface of its own, as the game binds its surface.
struct SurfaceSession : PictureSession {
    ScriptedSurface surface;

    SurfaceSession(PlanarPicture shown, int surfaceWidth, int surfaceHeight)
        : PictureSession(std::move(shown))
        , surface(static_cast<std::uint32_t>(surfaceWidth), static_cast<std::uint32_t>(surfaceHeight))
    {
        DefineWindow(binding, windowflag::kSurface, &surface);
    }
    std::uint16_t At(int x, int y) const { return SurfacePixel(surface.memory, x, y); }
};

} // namespace video::test
