/*
 * Holds the state a 3D device draws with and checks every call before it changes anything or
 * draws. States live in plain arrays indexed by the enum's number; DrawPipeline, a friend, reads
 * them afresh at the start of each draw, so a setter only has to store. A draw passes the type and
 * index checks, then goes to the observer, then to the pipeline. Textures are named by handles
 * that carry a slot number and a generation. Viewports are shared with the caller but point back
 * to the device with a raw pointer, which must be cleared before the device goes.
 */
#include "platform/d3d/Device3D.h"

#include "platform/d3d/DrawPipeline.h"
#include "platform/d3d/Renderer3D.h"

#include <algorithm>

namespace platform {

// The depth buffer is sized from the member target_, because the parameter of the same name has
// already been moved from. That relies on target_ being declared before depth_ in the class. Every
// depth starts at 0xFFFF, the far end.
Device3D::Device3D(Renderer3D& renderer, DeviceInfo info, std::shared_ptr<MemorySurface> target)
    : renderer_(renderer)
    , info_(std::move(info))
    , target_(std::move(target))
    , depth_(static_cast<std::size_t>(target_->Width()) * target_->Height() + kDepthBufferSlack, 0xFFFF)
    , pipeline_(std::make_unique<DrawPipeline>(*this))
{
    // States not listed here keep the zero their array starts with, so AlphaBlendEnable,
    // ColourKeyEnable, SpecularEnable and TextureHandle begin off or empty.
    auto set
        = [this](RenderState state, std::uint32_t value) { renderStates_[static_cast<std::uint32_t>(state)] = value; };
    set(RenderState::ShadeMode, shade::kGouraud);
    set(RenderState::ZEnable, 1);
    set(RenderState::ZWriteEnable, 1);
    set(RenderState::CullMode, cull::kCounterClockwise);
    set(RenderState::TextureMag, filter::kNearest);
    set(RenderState::TextureMin, filter::kNearest);
    set(RenderState::TextureAddress, address::kWrap);
    set(RenderState::TexturePerspective, 0);
    set(RenderState::SourceBlend, blend::kOne);
    set(RenderState::DestinationBlend, blend::kZero);
    // One RGB description out of the two is enough to choose the RGB model; mono remains only when
    // neither has it.
    const bool rgb = info_.hardware.colourModel == DeviceDescription::kColourRgb
        || info_.software.colourModel == DeviceDescription::kColourRgb;
    lightStates_[static_cast<std::uint32_t>(LightState::ColourModel)]
        = rgb ? DeviceDescription::kColourRgb : DeviceDescription::kColourMono;
}

Device3D::~Device3D()
{
    // Callers may keep a viewport longer than the device, so its back pointer is cleared here or
    // it would dangle.
    DetachViewports();
}

void Device3D::GetCaps(DeviceDescription& hardware, DeviceDescription& software) const
{
    hardware = info_.hardware;
    software = info_.software;
}

std::uint32_t Device3D::BeginScene()
{
    // A second begin is refused and leaves the scene open, so one EndScene still closes it.
    if (inScene_)
        return result3d::kSceneInScene;
    inScene_ = true;
    return result3d::kOk;
}

std::uint32_t Device3D::EndScene()
{
    if (!inScene_)
        return result3d::kSceneNotInScene;
    inScene_ = false;
    return result3d::kOk;
}

std::uint32_t Device3D::SetTransform(TransformState state, const Matrix4& matrix)
{
    // The unsigned cast turns a negative enum value into a huge index, so the single upper bound
    // check covers both ends of the array.
    const auto index = static_cast<std::uint32_t>(state);
    if (index >= kTransformStateCount)
        return result3d::kInvalidParams;
    transforms_[index] = matrix;
    return result3d::kOk;
}

std::uint32_t Device3D::GetTransform(TransformState state, Matrix4& matrix) const
{
    const auto index = static_cast<std::uint32_t>(state);
    if (index >= kTransformStateCount)
        return result3d::kInvalidParams;
    matrix = transforms_[index];
    return result3d::kOk;
}

std::uint32_t Device3D::SetRenderState(RenderState state, std::uint32_t value)
{
    const auto index = static_cast<std::uint32_t>(state);
    if (index >= kRenderStateCount)
        return result3d::kInvalidParams;
    renderStates_[index] = value;
    return result3d::kOk;
}

std::uint32_t Device3D::GetRenderState(RenderState state, std::uint32_t& value) const
{
    const auto index = static_cast<std::uint32_t>(state);
    if (index >= kRenderStateCount)
        return result3d::kInvalidParams;
    value = renderStates_[index];
    return result3d::kOk;
}

std::uint32_t Device3D::SetLightState(LightState state, std::uint32_t value)
{
    const auto index = static_cast<std::uint32_t>(state);
    if (index >= kLightStateCount)
        return result3d::kInvalidParams;
    lightStates_[index] = value;
    return result3d::kOk;
}

std::uint32_t Device3D::GetLightState(LightState state, std::uint32_t& value) const
{
    const auto index = static_cast<std::uint32_t>(state);
    if (index >= kLightStateCount)
        return result3d::kInvalidParams;
    value = lightStates_[index];
    return result3d::kOk;
}

std::uint32_t Device3D::AddViewport(const std::shared_ptr<Viewport3D>& viewport)
{
    // A viewport belongs to one device at a time. One held by another device has to be deleted
    // there first, or two lists would share one back pointer.
    if (!viewport || (viewport->device_ && viewport->device_ != this))
        return result3d::kInvalidParams;
    // Adding a viewport again succeeds without a second entry, so one DeleteViewport is enough to
    // remove it.
    if (std::find(viewports_.begin(), viewports_.end(), viewport) == viewports_.end())
        viewports_.push_back(viewport);
    viewport->device_ = this;
    return result3d::kOk;
}

std::uint32_t Device3D::DeleteViewport(const std::shared_ptr<Viewport3D>& viewport)
{
    // A null pointer is never found, since AddViewport refuses null, and so answers
    // kInvalidParams.
    const auto found = std::find(viewports_.begin(), viewports_.end(), viewport);
    if (found == viewports_.end())
        return result3d::kInvalidParams;
    (*found)->device_ = nullptr;
    viewports_.erase(found);
    // Deleting the current viewport leaves none current, and drawing falls back to the whole
    // target.
    if (current_ == viewport)
        current_.reset();
    return result3d::kOk;
}

std::uint32_t Device3D::SetCurrentViewport(const std::shared_ptr<Viewport3D>& viewport)
{
    // Null or another device's viewport fails here, and the current viewport stays as it was.
    const std::uint32_t added = AddViewport(viewport);
    if (added != result3d::kOk)
        return added;
    current_ = viewport;
    return result3d::kOk;
}

void Device3D::DetachViewports()
{
    for (const auto& viewport : viewports_)
        viewport->device_ = nullptr;
    viewports_.clear();
    current_.reset();
}

std::uint32_t Device3D::CreateTexture(std::shared_ptr<MemorySurface> surface, TextureHandle& handle)
{
    handle = 0;
    if (!surface)
        return result3d::kInvalidParams;
    const PixelFormat format = surface->Format();
    if (!(format.Palettised() || format == PixelFormat::Rgb565() || format == PixelFormat::Rgb555()))
        return result3d::kTextureBadFormat;
    if (surface->Width() == 0 || surface->Height() == 0 || surface->Width() > kMaxTextureSide
        || surface->Height() > kMaxTextureSide)
        return result3d::kTextureBadSize;
    // A released slot is used again before the list grows, which keeps slot numbers small.
    auto slot = std::find_if(textures_.begin(), textures_.end(), [](const TextureSlot& s) { return !s.surface; });
    if (slot == textures_.end()) {
        // The slot number plus one has to fit the handle's low 16 bits, so 0xFFFF slots are the
        // limit.
        if (textures_.size() >= 0xFFFF)
            return result3d::kOutOfMemory;
        slot = textures_.insert(textures_.end(), TextureSlot {});
    }
    slot->surface = std::move(surface);
    // The new surface can have the same size and generation number as the old one, so stale spread
    // texels would pass the check in SpreadTexels if they were kept.
    slot->spread.clear();
    // The generation moves on at each reuse and skips 0 when it wraps, so a handle to the slot's
    // previous texture no longer matches. The first texture gets 0x00010001; released and created
    // again in the same slot, it gets 0x00020001.
    slot->generation = static_cast<std::uint16_t>(slot->generation == 0xFFFF ? 1 : slot->generation + 1);
    handle = std::uint32_t { slot->generation } << 16 | static_cast<std::uint32_t>(slot - textures_.begin() + 1);
    return result3d::kOk;
}

const Device3D::TextureSlot* Device3D::FindTexture(TextureHandle handle) const
{
    // For a handle with low half 0 the subtraction wraps, which the test below catches before the
    // index is used.
    const std::uint32_t index = (handle & 0xFFFF) - 1;
    if ((handle & 0xFFFF) == 0 || index >= textures_.size())
        return nullptr;
    const TextureSlot& slot = textures_[index];
    // Both tests are needed: a released slot keeps its generation until reuse and is known by its
    // null surface, while a reused slot is told apart by its generation.
    return slot.surface && slot.generation == handle >> 16 ? &slot : nullptr;
}

std::uint32_t Device3D::ReleaseTexture(TextureHandle handle)
{
    const TextureSlot* slot = FindTexture(handle);
    if (!slot)
        return result3d::kInvalidHandle;
    // The slot itself stays in the list, because erasing it would shift the slots that later
    // handles point to.
    textures_[(handle & 0xFFFF) - 1].surface.reset();
    return result3d::kOk;
}

std::shared_ptr<MemorySurface> Device3D::TextureSurface(TextureHandle handle) const
{
    const TextureSlot* slot = FindTexture(handle);
    return slot ? slot->surface : nullptr;
}

std::uint32_t Device3D::DrawPrimitive(PrimitiveType type, std::span<const TLVertex> vertices)
{
    if (type != PrimitiveType::TriangleList)
        return result3d::kUnsupportedPrimitive;
    // The observer runs before the pipeline, so the target and depth buffer it can read still show
    // what was there before this draw.
    if (observer_)
        observer_->OnDraw(*this, vertices, {}, {});
    pipeline_->DrawTransformed(vertices, {});
    return result3d::kOk;
}

std::uint32_t Device3D::DrawPrimitive(PrimitiveType type, std::span<const Vertex> vertices)
{
    if (type != PrimitiveType::TriangleList)
        return result3d::kUnsupportedPrimitive;
    if (observer_)
        observer_->OnDraw(*this, {}, vertices, {});
    pipeline_->DrawUntransformed(vertices, {});
    return result3d::kOk;
}

namespace {
// The pipeline indexes its vertex buffer without checks, and that buffer keeps vertices of
// earlier, larger draws. An index at the vertex count or above would pick up one of those or read
// past the end.
bool IndicesInRange(std::span<const std::uint16_t> indices, std::size_t vertexCount)
{
    return std::all_of(indices.begin(), indices.end(), [&](std::uint16_t i) { return i < vertexCount; });
}
} // namespace

std::uint32_t Device3D::DrawIndexedPrimitive(
    PrimitiveType type, std::span<const TLVertex> vertices, std::span<const std::uint16_t> indices)
{
    if (type != PrimitiveType::TriangleList)
        return result3d::kUnsupportedPrimitive;
    // The whole index list is checked before the observer is told, so a refused draw is neither
    // recorded nor partly drawn.
    if (!IndicesInRange(indices, vertices.size()))
        return result3d::kBadIndex;
    if (observer_)
        observer_->OnDraw(*this, vertices, {}, indices);
    pipeline_->DrawTransformed(vertices, indices);
    return result3d::kOk;
}

std::uint32_t Device3D::DrawIndexedPrimitive(
    PrimitiveType type, std::span<const Vertex> vertices, std::span<const std::uint16_t> indices)
{
    if (type != PrimitiveType::TriangleList)
        return result3d::kUnsupportedPrimitive;
    if (!IndicesInRange(indices, vertices.size()))
        return result3d::kBadIndex;
    if (observer_)
        observer_->OnDraw(*this, {}, vertices, indices);
    pipeline_->DrawUntransformed(vertices, indices);
    return result3d::kOk;
}

void Device3D::ClearViewport(const Viewport3D& viewport, std::span<const SurfaceRect> rects, std::uint32_t flags)
{
    pipeline_->Clear(viewport, rects, flags);
}

} // namespace platform
