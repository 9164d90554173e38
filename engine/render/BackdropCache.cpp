#include "engine/render/BackdropCache.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace engine {

namespace {

bool SameKey(const std::optional<platform::ColorKey>& a, const std::optional<platform::ColorKey>& b)
{
    if (a.has_value() != b.has_value())
        return false;
    return !a || (a->low == b->low && a->high == b->high);
}

bool SameVertices(std::span<const platform::TLVertex> a, std::span<const platform::TLVertex> b)
{
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size_bytes()) == 0;
}

} // namespace

bool BackdropCache::Cacheable(const platform::Device3D& device)
{
    if (device.Observer() || !device.Target() || device.Target()->Format().Palettised())
        return false;
    std::uint32_t handle = 0;
    device.GetRenderState(platform::RenderState::TextureHandle, handle);
    const std::shared_ptr<platform::MemorySurface> texture = device.TextureSurface(handle);
    return !texture || !texture->Format().Palettised();
}

BackdropCache::DrawInputs BackdropCache::Inputs(
    const platform::Device3D& device, std::span<const platform::TLVertex> vertices)
{
    DrawInputs inputs;
    inputs.vertices.assign(vertices.begin(), vertices.end());
    for (std::uint32_t state = 0; state < platform::kRenderStateCount; ++state)
        device.GetRenderState(static_cast<platform::RenderState>(state), inputs.renderStates[state]);
    inputs.target = device.Target();
    inputs.viewport = device.CurrentViewport();
    if (device.CurrentViewport())
        inputs.viewportRecord = device.CurrentViewport()->GetViewport2();
    const auto handle = inputs.renderStates[static_cast<std::uint32_t>(platform::RenderState::TextureHandle)];
    if (const std::shared_ptr<platform::MemorySurface> texture = device.TextureSurface(handle)) {
        inputs.texture = texture;
        inputs.textureGeneration = texture->Generation();
        inputs.textureKey = texture->GetColorKey();
    }
    return inputs;
}

// Surfaces and viewports are told apart by identity: a weak pointer to one that is gone matches
// nothing, not even a new one made at the same address.
bool BackdropCache::Same(const DrawInputs& a, const DrawInputs& b)
{
    const auto sameObject = [](const auto& x, const auto& y) { return !x.owner_before(y) && !y.owner_before(x); };
    return SameVertices(a.vertices, b.vertices) && a.renderStates == b.renderStates && sameObject(a.target, b.target)
        && sameObject(a.viewport, b.viewport) && a.viewportRecord == b.viewportRecord
        && sameObject(a.texture, b.texture) && a.textureGeneration == b.textureGeneration
        && SameKey(a.textureKey, b.textureKey);
}

bool BackdropCache::FindsRecordedStart(const platform::Device3D& device) const
{
    const std::vector<std::uint8_t>& pixels = std::as_const(*device.Target()).Pixels();
    const std::span<const std::uint16_t> depths = device.DepthBuffer();
    return pixels.size() == pixelsBefore_.size() && depths.size() == depthsBefore_.size()
        && std::memcmp(pixels.data(), pixelsBefore_.data(), pixels.size()) == 0
        && std::memcmp(depths.data(), depthsBefore_.data(), depths.size_bytes()) == 0;
}

bool BackdropCache::Draw(platform::Device3D& device, std::span<const platform::TLVertex> vertices)
{
    if (!Cacheable(device)) {
        recorded_.reset();
        device.DrawPrimitive(platform::PrimitiveType::TriangleList, vertices);
        return false;
    }
    DrawInputs inputs = Inputs(device, vertices);
    if (recorded_ && Same(*recorded_, inputs) && FindsRecordedStart(device)) {
        std::vector<std::uint8_t>& pixels = device.Target()->Pixels();
        std::copy(pixelsAfter_.begin(), pixelsAfter_.end(), pixels.begin());
        std::ranges::copy(depthsAfter_, device.DepthBuffer().begin());
        return true;
    }
    const platform::MemorySurface& target = *device.Target();
    pixelsBefore_ = target.Pixels();
    depthsBefore_.assign(device.DepthBuffer().begin(), device.DepthBuffer().end());
    device.DrawPrimitive(platform::PrimitiveType::TriangleList, vertices);
    pixelsAfter_ = target.Pixels();
    depthsAfter_.assign(device.DepthBuffer().begin(), device.DepthBuffer().end());
    recorded_ = std::move(inputs);
    return false;
}

} // namespace engine
