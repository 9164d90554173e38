/*
 * Performs a triangle-list draw or replays its stored result. Draw asks Cacheable first, then
 * gathers the draw's inputs and compares them with recorded_, and the device's present pixels and
 * depths with the held "before" bytes. A full match copies the "after" buffers back; any
 * difference draws and records anew. recorded_ and the four buffers describe one draw and must be
 * replaced together.
 */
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
    // The test above leaves both present or both absent, so b can be read whenever a can, and two
    // absent keys are equal.
    return !a || (a->low == b->low && a->high == b->high);
}

std::span<const std::uint8_t> BytesOf(std::span<const std::uint16_t> values)
{
    return { reinterpret_cast<const std::uint8_t*>(values.data()), values.size_bytes() };
}

bool SameVertices(std::span<const platform::TLVertex> a, std::span<const platform::TLVertex> b)
{
    // Compares raw bytes, so coordinates of 0.0 and -0.0 count as different; such a mismatch costs
    // only a fresh draw.
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size_bytes()) == 0;
}

} // namespace

bool BackdropCache::Cacheable(const platform::Device3D& device)
{
    // The null test precedes Format(), and passing it is what lets Draw and FindsRecordedStart use
    // Target() unchecked.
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
    // Every render state is copied, so a change in any of them forces a new draw. The texture
    // handle below is read from this copy.
    for (std::uint32_t state = 0; state < platform::kRenderStateCount; ++state)
        device.GetRenderState(static_cast<platform::RenderState>(state), inputs.renderStates[state]);
    inputs.target = device.Target();
    inputs.viewport = device.CurrentViewport();
    if (device.CurrentViewport())
        inputs.viewportRecord = device.CurrentViewport()->GetViewport2();
    const auto handle = inputs.renderStates[static_cast<std::uint32_t>(platform::RenderState::TextureHandle)];
    if (const std::shared_ptr<platform::MemorySurface> texture = device.TextureSurface(handle)) {
        inputs.texture = texture;
        // The pointer shows only that the surface is the same one; the generation and colour key
        // are there to tell when its contents or key differ.
        inputs.textureGeneration = texture->Generation();
        inputs.textureKey = texture->GetColorKey();
    }
    return inputs;
}

// Surfaces and viewports are told apart by identity: a weak pointer to one that is gone matches
// nothing, not even a new one made at the same address.
bool BackdropCache::Same(const DrawInputs& a, const DrawInputs& b)
{
    // Two pointers match when neither orders before the other by owner. Two empty ones match as
    // well, so untextured draws can be replayed.
    const auto sameObject = [](const auto& x, const auto& y) { return !x.owner_before(y) && !y.owner_before(x); };
    return SameVertices(a.vertices, b.vertices) && a.renderStates == b.renderStates && sameObject(a.target, b.target)
        && sameObject(a.viewport, b.viewport) && a.viewportRecord == b.viewportRecord
        && sameObject(a.texture, b.texture) && a.textureGeneration == b.textureGeneration
        && SameKey(a.textureKey, b.textureKey);
}

void BackdropCache::HeldBytes::Keep(std::span<const std::uint8_t> bytes, std::size_t rowBytes)
{
    size_ = bytes.size();
    rowBytes_ = rowBytes;
    const std::size_t rows = rowBytes == 0 ? 0 : size_ / rowBytes;
    // Needs at least two rows, so a row size of 0 falls back to a full copy and Same never divides
    // by 0.
    rowsRepeat_ = rows > 1;
    for (std::size_t row = 1; row < rows && rowsRepeat_; ++row)
        rowsRepeat_ = std::memcmp(bytes.data() + row * rowBytes, bytes.data(), rowBytes) == 0;
    if (!rowsRepeat_) {
        kept_.assign(bytes.begin(), bytes.end());
        return;
    }
    kept_.assign(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(rowBytes));
    // With 10 bytes in rows of 4 there are two whole rows; if they are equal, kept_ holds 4 bytes
    // of row and the 2 trailing bytes, 6 in all.
    kept_.insert(kept_.end(), bytes.begin() + static_cast<std::ptrdiff_t>(rows * rowBytes), bytes.end());
}

bool BackdropCache::HeldBytes::Same(std::span<const std::uint8_t> bytes) const
{
    // Equal sizes are required first, because the comparisons below read as many bytes as were
    // recorded.
    if (bytes.size() != size_)
        return false;
    if (!rowsRepeat_)
        return std::memcmp(bytes.data(), kept_.data(), size_) == 0;
    const std::size_t rows = size_ / rowBytes_;
    for (std::size_t row = 0; row < rows; ++row)
        if (std::memcmp(bytes.data() + row * rowBytes_, kept_.data(), rowBytes_) != 0)
            return false;
    // The tail sits right after the single row in kept_: for 10 bytes in rows of 4, offset 8 here
    // is compared with offset 4 there.
    return std::memcmp(bytes.data() + rows * rowBytes_, kept_.data() + rowBytes_, size_ - rows * rowBytes_) == 0;
}

bool BackdropCache::FindsRecordedStart(const platform::Device3D& device) const
{
    return pixelsBefore_.Same(std::as_const(*device.Target()).Pixels())
        && depthsBefore_.Same(BytesOf(device.DepthBuffer()));
}

bool BackdropCache::Draw(platform::Device3D& device, std::span<const platform::TLVertex> vertices)
{
    if (!Cacheable(device)) {
        // Drops the record, so the next cacheable draw is made and recorded afresh.
        recorded_.reset();
        device.DrawPrimitive(platform::PrimitiveType::TriangleList, vertices);
        return false;
    }
    DrawInputs inputs = Inputs(device, vertices);
    // The inputs are compared first, since the check of the recorded start may read the whole
    // target and depth buffer.
    if (recorded_ && Same(*recorded_, inputs) && FindsRecordedStart(device)) {
        std::vector<std::uint8_t>& pixels = device.Target()->Pixels();
        // The matching "before" sizes mean that the target and depth buffer are as large as when
        // recorded, so both copies fit.
        std::copy(pixelsAfter_.begin(), pixelsAfter_.end(), pixels.begin());
        std::ranges::copy(depthsAfter_, device.DepthBuffer().begin());
        return true;
    }
    const platform::MemorySurface& target = *device.Target();
    // Both must be kept before DrawPrimitive, which overwrites them. A depth row is two bytes per
    // pixel, 1280 bytes for a width of 640.
    pixelsBefore_.Keep(target.Pixels(), static_cast<std::size_t>(target.Pitch()));
    depthsBefore_.Keep(BytesOf(std::as_const(device).DepthBuffer()), target.Width() * sizeof(std::uint16_t));
    device.DrawPrimitive(platform::PrimitiveType::TriangleList, vertices);
    pixelsAfter_ = target.Pixels();
    depthsAfter_.assign(device.DepthBuffer().begin(), device.DepthBuffer().end());
    // Set last, when all four buffers already belong to this draw.
    recorded_ = std::move(inputs);
    return false;
}

} // namespace engine
