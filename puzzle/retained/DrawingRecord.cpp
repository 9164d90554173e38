/*
 * Records a drawing as data and decides at its end whether the device has to do it. Clear begins a
 * recording, Draw adds calls with the render states of that moment, and Finish closes it. If the
 * recording equals the last one made on the same target, the pixels saved then are copied back;
 * otherwise it is replayed on the device and its result saved for next time.
 */
#include "puzzle/retained/DrawingRecord.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace puzzle::rm {

// The vertex counts must be found equal before the bytes are compared, since the comparison reads
// the same length from both.
bool DrawingRecord::Calls::SameAs(const Calls& other) const
{
    // Vertices compare by their bytes: a coordinate that is not a number still repeats itself.
    return cleared == other.cleared && rect == other.rect && draws == other.draws && indices == other.indices
        && vertices.size() == other.vertices.size()
        && std::memcmp(vertices.data(), other.vertices.data(), vertices.size() * sizeof(platform::TLVertex)) == 0;
}

void DrawingRecord::Calls::Reset()
{
    cleared = false;
    rect = {};
    draws.clear();
    vertices.clear();
    indices.clear();
}

// Drops whatever was recorded since the last Finish.
void DrawingRecord::Clear(const platform::SurfaceRect& rect)
{
    next_.Reset();
    next_.cleared = true;
    next_.rect = rect;
}

void DrawingRecord::Draw(const platform::Device3D& device, std::span<const platform::TLVertex> vertices,
    std::span<const std::uint16_t> indices)
{
    Call call;
    // The states are captured now because the device may hold others by the time Finish replays
    // the call.
    for (std::uint32_t state = 0; state < platform::kRenderStateCount; ++state)
        (void)device.GetRenderState(static_cast<platform::RenderState>(state), call.states[state]);
    const auto texture
        = device.TextureSurface(call.states[static_cast<std::uint32_t>(platform::RenderState::TextureHandle)]);
    // The handle alone would make two drawings look equal after the texture's generation has
    // changed. Zero stands for no texture.
    call.textureGeneration = texture ? texture->Generation() : 0;
    call.vertexCount = static_cast<std::uint32_t>(vertices.size());
    call.indexCount = static_cast<std::uint32_t>(indices.size());
    next_.draws.push_back(call);
    // The data is copied, so the caller's spans need not outlive this call.
    next_.vertices.insert(next_.vertices.end(), vertices.begin(), vertices.end());
    next_.indices.insert(next_.indices.end(), indices.begin(), indices.end());
}

void DrawingRecord::Finish(platform::Device3D& device, platform::Viewport3D& viewport)
{
    const platform::MemorySurface* target = device.Target().get();
    // Without a clear the result depends on what the target already held, so such a drawing is
    // always made anew. When the picture is reused, the device gets no clear, state or draw calls.
    if (next_.cleared && target && pictureTarget_ == target && next_.SameAs(drawn_)) {
        PutPicture(*device.Target());
    } else {
        Make(device, viewport);
        // Forgotten first, so that a drawing without a clear or target leaves no picture for the
        // next Finish to match.
        pictureTarget_ = nullptr;
        if (next_.cleared && target) {
            KeepPicture(*target, next_.rect);
            pictureTarget_ = target;
        }
        // The recording just made becomes the one to compare with, and the older one's storage is
        // emptied below for the next recording.
        std::swap(next_, drawn_);
    }
    next_.Reset();
}

void DrawingRecord::Make(platform::Device3D& device, platform::Viewport3D& viewport) const
{
    if (next_.cleared)
        (void)viewport.Clear(std::span(&next_.rect, 1), platform::clear::kTarget | platform::clear::kZBuffer);
    if (next_.draws.empty())
        return;
    (void)device.BeginScene();
    std::size_t vertex = 0;
    std::size_t index = 0;
    // Calls share the two arrays and store only counts, so running offsets find their parts: after
    // a call of 4 vertices and 6 indices, the next starts at vertex 4 and index 6.
    for (const Call& call : next_.draws) {
        for (std::uint32_t state = 0; state < platform::kRenderStateCount; ++state)
            (void)device.SetRenderState(static_cast<platform::RenderState>(state), call.states[state]);
        (void)device.DrawIndexedPrimitive(platform::PrimitiveType::TriangleList,
            std::span(next_.vertices).subspan(vertex, call.vertexCount),
            std::span(next_.indices).subspan(index, call.indexCount));
        vertex += call.vertexCount;
        index += call.indexCount;
    }
    (void)device.EndScene();
}

void DrawingRecord::KeepPicture(const platform::MemorySurface& target, const platform::SurfaceRect& rect)
{
    // Cut to the target so that the row copies stay inside it: -10, 0, 700, 500 on a 640 by 480
    // surface becomes 0, 0, 640, 480.
    pictureRect_ = { std::max(rect.left, 0), std::max(rect.top, 0),
        static_cast<std::int32_t>(std::min<std::int64_t>(rect.right, target.Width())),
        static_cast<std::int32_t>(std::min<std::int64_t>(rect.bottom, target.Height())) };
    // A rectangle wholly outside can come out with a negative width or height, which would turn
    // into a huge size below.
    if (pictureRect_.Empty())
        pictureRect_ = {};
    const std::size_t rowBytes = RowBytes(target);
    // Rows are stored without gaps, whatever the target's pitch.
    picture_.resize(rowBytes * static_cast<std::size_t>(pictureRect_.Height()));
    const std::uint8_t* pixels = target.Pixels().data();
    for (std::int32_t y = pictureRect_.top; y < pictureRect_.bottom; ++y)
        std::memcpy(picture_.data() + static_cast<std::size_t>(y - pictureRect_.top) * rowBytes,
            pixels + PixelOffset(target, pictureRect_.left, y), rowBytes);
}

// Needs the size and format the target had when the picture was kept, as the offsets are computed
// afresh from it.
void DrawingRecord::PutPicture(platform::MemorySurface& target) const
{
    const std::size_t rowBytes = RowBytes(target);
    std::uint8_t* pixels = target.Pixels().data();
    for (std::int32_t y = pictureRect_.top; y < pictureRect_.bottom; ++y)
        std::memcpy(pixels + PixelOffset(target, pictureRect_.left, y),
            picture_.data() + static_cast<std::size_t>(y - pictureRect_.top) * rowBytes, rowBytes);
}

std::size_t DrawingRecord::RowBytes(const platform::MemorySurface& target) const
{
    return static_cast<std::size_t>(pictureRect_.Width()) * target.Format().BytesPerPixel();
}

std::size_t DrawingRecord::PixelOffset(const platform::MemorySurface& target, std::int32_t x, std::int32_t y)
{
    // Rows are a pitch apart, which can be more than the width in bytes.
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(target.Pitch())
        + static_cast<std::size_t>(x) * target.Format().BytesPerPixel();
}

} // namespace puzzle::rm
