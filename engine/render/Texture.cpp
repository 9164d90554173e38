/*
 * Turns a picture file into a surface the renderer can texture from, and keeps a description of
 * its pixels for the software rasteriser. LoadBitmap drives the rest: it decodes the file, picks a
 * pixel format, creates the surface, sets key colour and palette, copies the pixels, records their
 * layout and finally asks the device for a handle. ReleaseSurfaces undoes all of that except the
 * key colour, which Reload uses again. Both surface pointers share one memory surface.
 */
#include "engine/render/Texture.h"

#include "engine/core/Base.h"
#include "engine/core/Engine.h"
#include "engine/core/ErrorBox.h"
#include "engine/core/ProgramGlobals.h"
#include "engine/render/Screen.h"
#include "engine/render/ScreenDevice3D.h"
#include "platform/d3d/Device3D.h"
#include "platform/draw/BitmapToSurface.h"
#include "platform/draw/PictureFile.h"

#include <cstdio>
#include <string>

namespace engine {
namespace {

bool HasAlpha(const platform::TextureFormat& format)
{
    return (format.flags & (platform::TextureFormat::kAlphaPixels | platform::TextureFormat::kAlphaOnly)) != 0;
}

bool Acceptable(const platform::TextureFormat& format)
{
    if (HasAlpha(format))
        return false;
    // Shallow formats must be exactly 8-bit palette-indexed: a 4-bit indexed format fails the
    // depth test, and an 8-bit format without an indexed flag fails the flag test.
    if (format.format.bitsPerPixel <= 8) {
        const std::uint32_t indexed
            = platform::TextureFormat::kPaletteIndexed4 | platform::TextureFormat::kPaletteIndexed8;
        return (format.flags & indexed) != 0 && format.format.bitsPerPixel == 8;
    }
    return (format.flags & platform::TextureFormat::kRgb) != 0;
}

} // namespace

std::optional<platform::PixelFormat> FindTextureFormat(
    std::span<const platform::TextureFormat> formats, std::uint32_t wantedBits)
{
    std::optional<platform::PixelFormat> kept;
    for (const platform::TextureFormat& format : formats) {
        if (!Acceptable(format))
            continue;
        const std::uint32_t bits = format.format.bitsPerPixel;
        // The subtraction wraps when the kept format is too shallow. With 16 bits wanted and 8,
        // 32, 16 offered, 8 is kept first; 32 replaces it because 16 is less than the wrapped 8 -
        // 16; then 16 replaces 32 because 0 is less than 16. A later format below the wanted depth
        // never replaces the kept one.
        if (!kept || (bits >= wantedBits && bits - wantedBits < kept->bitsPerPixel - wantedBits))
            kept = format.format;
    }
    return kept;
}

std::shared_ptr<platform::Palette> CreatePaletteFromBitmap(const platform::DecodedImage& bitmap)
{
    if (bitmap.colours.empty())
        return nullptr;
    return std::make_shared<platform::Palette>(platform::PaletteFromBitmap(bitmap));
}

Texture::~Texture()
{
    ReleaseSurfaces();
}

bool Texture::LoadBitmap(platform::Device3D* device, const char* name, std::uint32_t keyColour)
{
    const std::string path = TextureFolder + (name ? name : "");
    if (!Engine::HasDisplay()) {
        ShowErrorCode(kErrorTextureLoad);
        return false;
    }
    platform::DecodedImage bitmap;
    if (platform::LoadPictureFile(path, bitmap) != platform::ImageStatus::Ok) {
        ShowErrorCode(kErrorTextureLoad, path);
        return false;
    }
    // The old surfaces go only after the new picture has been decoded, so a missing display or
    // unreadable file leaves the previous texture intact. Failures from here on leave it without
    // surfaces or handle.
    ReleaseSurfaces();
    const auto formats = device ? device->EnumTextureFormats() : platform::SoftwareTextureFormats();
    // On the 8-bit palette display the rasteriser reads palette indices, so a true-colour picture
    // becomes a palettised texture in the screen palette's nearest colours.
    const Screen& screen = TheScreen();
    const bool paletteDisplay = screen.depth == 8 && screen.palette && !bitmap.Indexed();
    const std::optional<platform::PixelFormat> format
        = FindTextureFormat(formats, paletteDisplay ? 8 : bitmap.bitsPerPixel);
    // The rasteriser addresses texture rows through a table of fixed size: a taller picture is
    // refused here rather than drawn out of bounds later.
    if (!format || bitmap.height > kTextureRowTableSize) {
        ShowErrorCode(kErrorTextureLoad, path);
        return false;
    }
    deviceSurface_ = std::make_shared<platform::MemorySurface>(bitmap.width, bitmap.height, *format);
    systemSurface_ = deviceSurface_;
    // The key is applied to the device surface, so this has to follow the surface's creation.
    SetKeyColor(keyColour);
    // The palette must be in place before CopyBitmap, which passes it to the pixel conversion. On
    // the palette display the texture gets its own copy of the screen palette rather than sharing
    // the object.
    if (format->bitsPerPixel <= 8) {
        palette_
            = paletteDisplay ? std::make_shared<platform::Palette>(*screen.palette) : CreatePaletteFromBitmap(bitmap);
        systemSurface_->SetPalette(palette_);
    }
    if (!CopyBitmap(bitmap)) {
        char message[300];
        std::snprintf(message, sizeof message, kCannotCopy, path.c_str());
        ErrorBox::Show(ErrorBox::kStop, ErrorBox::kOk, message);
        ReleaseSurfaces();
        return false;
    }
    // Locking serves only to fill in the description; the surface is unlocked at once, while the
    // recorded pitch and pixel pointer stay in use for as long as the surface exists.
    if (!LockOwnDesc()) {
        ReleaseSurfaces();
        return false;
    }
    Unlock();
    if (device) {
        if (device->CreateTexture(deviceSurface_, handle_) != platform::result3d::kOk) {
            ShowErrorCode(kErrorTextureLoad);
            ReleaseSurfaces();
            return false;
        }
        // Set only after the device has accepted the texture, so the ReleaseSurfaces call on the
        // failure path above does not try to give back a handle.
        handleDevice_ = device;
    }
    return true;
}

bool Texture::Reload()
{
    const std::string name(GetName());
    return LoadBitmap(TheDevice(), name.c_str(), keyColour_);
}

void Texture::ReleaseSurfaces()
{
    // A handle belongs to the device it was taken from; one that is gone took its handles along.
    if (handle_ != 0 && handleDevice_ && handleDevice_ == TheDevice())
        handleDevice_->ReleaseTexture(handle_);
    // Cleared even when the device was not called, so a second release does nothing more.
    // Resetting the description along with the surfaces keeps its pixel pointer from outliving
    // them.
    handle_ = 0;
    handleDevice_ = nullptr;
    systemSurface_.reset();
    deviceSurface_.reset();
    palette_.reset();
    description_ = {};
}

bool Texture::CopyBitmap(const platform::DecodedImage& bitmap)
{
    if (!systemSurface_
        || platform::CopyBitmapToSurface(bitmap, *systemSurface_, palette_.get()) != platform::surfaceresult::kOk)
        return false;
    return LoadToDevice();
}

bool Texture::LoadToDevice()
{
    return systemSurface_ && deviceSurface_;
}

void Texture::SetKeyColor(std::uint32_t colour)
{
    keyColour_ = colour;
    // Both ends of the key range are the same, so exactly one colour is keyed. Without a surface
    // the colour is only remembered.
    if (deviceSurface_)
        deviceSurface_->SetColorKey(platform::ColorKey { colour, colour });
}

bool Texture::LockOwnDesc()
{
    // Cleared first, so a failed lock leaves a null pixel pointer instead of the previous layout.
    // On success the surface is still locked, and the caller must call Unlock.
    description_ = {};
    platform::LockedSurface locked;
    if (!Lock(locked)) {
        ErrorBox::Show(ErrorBox::kStop, ErrorBox::kOk, kCannotLock);
        return false;
    }
    description_
        = { systemSurface_->Width(), systemSurface_->Height(), locked.pitch, systemSurface_->Format(), locked.bits };
    return true;
}

bool Texture::Lock(platform::LockedSurface& locked)
{
    return systemSurface_ && systemSurface_->Lock(locked) == platform::surfaceresult::kOk;
}

bool Texture::Unlock()
{
    return systemSurface_ && systemSurface_->Unlock() == platform::surfaceresult::kOk;
}

TextureImage Texture::Image() const
{
    // The result borrows the surface's memory and must not be used after ReleaseSurfaces or
    // another load. The empty image has null bits and zero size, which FillPolygonTexturedZ draws
    // as nothing.
    if (!systemSurface_ || !description_.format.Palettised())
        return {};
    return { description_.bits, description_.pitch, description_.width, description_.height };
}

} // namespace engine
