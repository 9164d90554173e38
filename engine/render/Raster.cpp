#include "engine/render/Raster.h"

#include "engine/core/BinaryFile.h"
#include "engine/core/Engine.h"
#include "engine/core/ErrorBox.h"
#include "engine/core/File.h"
#include "engine/core/GlobalState.h"
#include "engine/core/ProgramGlobals.h"
#include "engine/render/DisplayState.h"
#include "engine/render/Screen.h"
#include "platform/WinError.h"
#include "platform/draw/BitmapToSurface.h"
#include "platform/draw/Blit.h"
#include "platform/draw/Display.h"
#include "platform/draw/PictureFile.h"
#include "platform/fs/WindowsPath.h"
#include "platform/text/AsciiCase.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace engine {

kaListNamedSL& RasterList()
{
    static kaListNamedSL list(false);
    return list;
}

namespace {
// The list does not own its rasters: each leaves it when destroyed, and those left are dropped.
[[maybe_unused]] const bool kRasterRegistered
    = globals::Register({ "RasterList()::list" }, [] { RasterList().Clear(); });

// Cuts a copy of `source` onto `destination` to the part that falls on a target of the given
// size, the source in proportion. The display has no clipper, so a picture or a text reaching past
// the screen's edge is drawn only as far as the edge. False when nothing of it is on the target.
bool ClipToTarget(platform::SurfaceRect& destination, platform::SurfaceRect& source, const platform::Surface& target)
{
    const platform::SurfaceRect clipped { std::max(destination.left, 0), std::max(destination.top, 0),
        static_cast<std::int32_t>(std::min<std::int64_t>(destination.right, target.Width())),
        static_cast<std::int32_t>(std::min<std::int64_t>(destination.bottom, target.Height())) };
    if (clipped.Empty() || source.Empty() || destination.Empty())
        return false;
    if (clipped == destination)
        return true;
    // Source columns and rows of the clipped part: from the one under its first pixel to the one
    // under its last.
    auto scale = [](std::int64_t offset, std::int64_t sourceSize, std::int64_t destinationSize, bool roundUp) {
        return static_cast<std::int32_t>((offset * sourceSize + (roundUp ? destinationSize - 1 : 0)) / destinationSize);
    };
    const std::int64_t dw = destination.Width();
    const std::int64_t dh = destination.Height();
    const platform::SurfaceRect part { source.left + scale(clipped.left - destination.left, source.Width(), dw, false),
        source.top + scale(clipped.top - destination.top, source.Height(), dh, false),
        source.left + scale(clipped.right - destination.left, source.Width(), dw, true),
        source.top + scale(clipped.bottom - destination.top, source.Height(), dh, true) };
    if (part.Empty())
        return false;
    destination = clipped;
    source = part;
    return true;
}
} // namespace

Raster::Raster(std::uint32_t width, std::uint32_t height, std::uint32_t flags)
    : Resource(kNoBitmap)
    , flags(flags)
    , width_(width)
    , height_(height)
{
    SetFileName(kNoBitmap);
}

Raster::~Raster()
{
    Raster::Deactivate();
}

bool Raster::IsKindOf(std::uint32_t id) const
{
    return id == kClassId || Resource::IsKindOf(id);
}

ClassId Raster::GetClassId() const
{
    return kClassId;
}

bool Raster::IsBlank() const
{
    return GetFileName().empty() || platform::EqualsIgnoreCase(GetFileName(), kNoBitmap);
}

void Raster::ParseText(File& file)
{
    Resource::ParseText(file);
    if (HasError())
        return;
    std::string token;
    file.ReadToken(token, true);
    SetFileName(token.c_str());
    file.ReadToken(token, true);
    if (token == kTransparentWord || token == "1") {
        flags |= kTransparent;
    } else if (token != kOpaqueWord && token != "0") {
        char message[96];
        std::snprintf(message, sizeof message, kExpectedTransparency, token.c_str());
        file.SyntaxError(message);
        flags &= ~kTransparent;
    }
    if (IsBlank()) {
        file.ReadU32(width_);
        file.ReadU32(height_);
    }
}

void Raster::Load(BinaryFile& file)
{
    if (HasError())
        return;
    Resource::Load(file);
    SetFileName(file.GetFixedString(kFileNameField).c_str());
    flags = file.GetU32();
    if (IsBlank()) {
        width_ = file.GetU32();
        height_ = file.GetU32();
    }
}

void Raster::Save(BinaryFile& file)
{
    Resource::Save(file);
    file.PutFixedString(GetFileName(), kFileNameField);
    file.PutU32(flags);
    if (IsBlank()) {
        file.PutU32(width_);
        file.PutU32(height_);
    }
}

std::string Raster::FolderVariant()
{
    const bool eightBit = TheScreen().depth == 8;
    if (eightBit)
        return LowResolutionActive ? kFolder8BitLow : kFolder8BitHigh;
    return LowResolutionActive ? kFolderLowResolution : "";
}

void Raster::Activate()
{
    // Listed once however often it is activated, so that leaving the list on deactivation or
    // deletion leaves no entry behind.
    if (!RasterList().Contains(this))
        RasterList().PushFront(this);
    if (HasError())
        return;
    if (!Engine::IsAttached() || !Engine::Platform().display) {
        SetError(kErrorUnspecified);
        return;
    }
    if (IsBlank()) {
        const std::uint32_t result = Engine::Platform().display->CreateSurface(width_, height_, nullptr, surface);
        if (result != platform::surfaceresult::kOk) {
            SetError(result);
            return;
        }
    } else if (!LoadBitmap()) {
        return;
    }
    surface->SetColorKey(platform::ColorKey { 0, 0 });
}

bool Raster::LoadBitmap()
{
    const std::string path = ArtFolder + FolderVariant() + std::string(GetFileName());
    platform::DecodedImage picture;
    // A picture that cannot be read is reported until it can be, or the user gives up (which ends
    // the program): a missing one as not found, one that is there but damaged or of another kind
    // as such, and the path as this system spells it.
    for (;;) {
        std::uint32_t systemError = platform::winerror::kSuccess;
        const platform::ImageStatus status = platform::LoadPictureFile(path, picture, &systemError);
        if (status == platform::ImageStatus::Ok)
            break;
        const bool missing
            = systemError == platform::winerror::kFileNotFound || systemError == platform::winerror::kPathNotFound;
        const ErrorCode error = status != platform::ImageStatus::CannotRead ? kErrorWrongRecord
            : missing                                                       ? kErrorFileNotFound
                                                                            : systemError;
        SetError(error);
        const int answer = ShowError(ErrorBox::kStop, ErrorBox::kRetryCancel, platform::fs::ResolvePath(path));
        ClearError();
        if (answer != ErrorBox::kAnswerGoOn) {
            SetError(error);
            return false;
        }
    }
    std::uint32_t result = Engine::Platform().display->CreateSurface(picture.width, picture.height, nullptr, surface);
    if (result == platform::surfaceresult::kOk && surface->Format().Palettised())
        surface->SetPalette(std::make_shared<platform::Palette>(platform::PaletteFromBitmap(picture)));
    if (result == platform::surfaceresult::kOk)
        result = platform::CopyBitmapToSurface(picture, *surface, surface->GetPalette().get());
    if (result != platform::surfaceresult::kOk) {
        SetError(result);
        surface.reset();
        return false;
    }
    width_ = picture.width;
    height_ = picture.height;
    return true;
}

void Raster::Deactivate()
{
    surface.reset();
    RasterList().Remove(this);
}

void Raster::ReloadForDisplay(const platform::PixelFormat& display)
{
    // Deactivation takes a raster off the list and activation puts it back at the front: the
    // list is read before any of them changes.
    std::vector<Raster*> stale;
    RasterList().ForEach([&stale, &display](Object* item) {
        auto* raster = static_cast<Raster*>(item);
        if (raster->surface && !raster->IsBlank() && raster->surface->Format() != display)
            stale.push_back(raster);
    });
    for (Raster* raster : stale) {
        raster->Deactivate();
        raster->Activate();
    }
}

void Raster::RestoreData()
{
    if (!surface || !surface->IsLost())
        return;
    const std::uint32_t result = surface->Restore();
    if (result != platform::surfaceresult::kOk)
        SetError(result);
}

void Raster::Blit(platform::Surface& target, std::int32_t x, std::int32_t y)
{
    if (HasError() || !surface)
        return;
    const platform::ColorKey key { 0, 0 };
    platform::SurfaceRect source { 0, 0, static_cast<std::int32_t>(width_), static_cast<std::int32_t>(height_) };
    platform::SurfaceRect destination { x, y, static_cast<std::int32_t>(std::int64_t { x } + width_),
        static_cast<std::int32_t>(std::int64_t { y } + height_) };
    if (!ClipToTarget(destination, source, target))
        return;
    const std::uint32_t result = platform::BltFast(
        target, destination.left, destination.top, *surface, source, IsTransparent() ? &key : nullptr);
    if (result != platform::surfaceresult::kOk)
        SetError(result);
}

void Raster::Stretch(platform::Surface& target, const platform::SurfaceRect& wholeSource,
    const platform::SurfaceRect& wholeDestination, bool ignoreUnsupported)
{
    if (HasError() || !surface)
        return;
    // An empty rectangle asks for no pixels (a font with empty cells, a picture of no size): there
    // is nothing to draw, and no cause to stop the program over it; neither is a part off the target.
    platform::SurfaceRect source = wholeSource;
    platform::SurfaceRect destination = wholeDestination;
    if (!ClipToTarget(destination, source, target))
        return;
    const platform::ColorKey key { 0, 0 };
    const std::uint32_t result
        = platform::StretchBlt(target, destination, *surface, source, IsTransparent() ? &key : nullptr);
    if (result == platform::surfaceresult::kOk
        || (ignoreUnsupported && result == platform::surfaceresult::kUnsupported))
        return;
    SetError(result);
    ShowError(ErrorBox::kStop, ErrorBox::kOk);
}

// The wait flag asks to wait for a busy blitter; memory blits never are, so it changes nothing.
void Raster::Draw(bool)
{
    if (TheScreen().back)
        Blit(*TheScreen().back, 0, 0);
}

void Raster::DrawAt(std::int32_t x, std::int32_t y, bool)
{
    if (TheScreen().back)
        Blit(*TheScreen().back, x, y);
}

void Raster::DrawStretched(const platform::SurfaceRect& source, const platform::SurfaceRect& destination, bool)
{
    if (TheScreen().back)
        Stretch(*TheScreen().back, source, destination, true);
}

void Raster::BlitToRaster(Raster& destination, std::int32_t x, std::int32_t y, bool)
{
    if (destination.surface)
        Blit(*destination.surface, x, y);
}

void Raster::StretchToRaster(
    Raster& destination, const platform::SurfaceRect& source, const platform::SurfaceRect& destinationRect, bool)
{
    if (destination.surface)
        Stretch(*destination.surface, source, destinationRect, false);
}

} // namespace engine
