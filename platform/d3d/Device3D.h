#pragma once

#include "platform/d3d/DrawObserver.h"
#include "platform/d3d/PaletteRasteriser.h"
#include "platform/d3d/SoftwareDevices.h"
#include "platform/d3d/Types3D.h"
#include "platform/d3d/Viewport3D.h"
#include "platform/draw/Surface.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace platform {

class Renderer3D;
class DrawPipeline;

// A software fixed-function 3D device drawing into one 16-bit (RGB565 or RGB555) or 8-bit
// palettised target with a 16-bit depth buffer of its own. Made by Renderer3D::CreateDevice.
//
// The same calls give the same pixels on every machine: all rounding is explicit (pixel centres at
// whole coordinates, a pixel is covered when its centre lies inside the triangle or on a top or
// left edge), and no floating-point mode is changed.
//
// Drawing: triangles are clipped against the near (z = 0) and far (z = w) planes, projected through
// the current viewport, culled, and rasterised with the depth test "nearer or equal" (depth 0 is
// near). Textured pixels are the texel times the diffuse colour; the specular colour is added when
// SpecularEnable is set. Degenerate triangles and vertices that are not finite draw nothing;
// nothing is ever written outside the target or the depth buffer.
class Device3D {
public:
    // Textures of either side above this are refused.
    static constexpr std::uint32_t kMaxTextureSide = 1024;
    // The depth buffer holds this many entries past width x height, so that a clear that writes in
    // blocks of 16 cannot run past its end.
    static constexpr std::uint32_t kDepthBufferSlack = 16;

    ~Device3D();
    Device3D(const Device3D&) = delete;
    Device3D& operator=(const Device3D&) = delete;

    const DeviceInfo& Info() const { return info_; }
    void GetCaps(DeviceDescription& hardware, DeviceDescription& software) const;
    std::span<const TextureFormat> EnumTextureFormats() const { return SoftwareTextureFormats(); }

    // A scene brackets a frame's drawing. Drawing outside one is allowed (an 8-bit frame has no
    // scene). kSceneInScene / kSceneNotInScene when unbalanced.
    std::uint32_t BeginScene();
    std::uint32_t EndScene();
    bool InScene() const { return inScene_; }

    std::uint32_t SetTransform(TransformState state, const Matrix4& matrix);
    std::uint32_t GetTransform(TransformState state, Matrix4& matrix) const;
    // kInvalidParams for a state past the last one; values are not checked (a value the device
    // does not know draws as the state's default).
    std::uint32_t SetRenderState(RenderState state, std::uint32_t value);
    std::uint32_t GetRenderState(RenderState state, std::uint32_t& value) const;
    std::uint32_t SetLightState(LightState state, std::uint32_t value);
    std::uint32_t GetLightState(LightState state, std::uint32_t& value) const;

    // The device holds its viewports; the current one is what drawing and clears use. Without a
    // current viewport the whole target is drawn with clip space -1..1 on both axes.
    std::uint32_t AddViewport(const std::shared_ptr<Viewport3D>& viewport);
    std::uint32_t DeleteViewport(const std::shared_ptr<Viewport3D>& viewport);
    // The viewport is added when the device does not hold it yet.
    std::uint32_t SetCurrentViewport(const std::shared_ptr<Viewport3D>& viewport);
    const std::shared_ptr<Viewport3D>& CurrentViewport() const { return current_; }

    // A texture that reads `surface` (8-bit palettised, RGB555 or RGB565) whenever it is drawn, so
    // later changes to the surface's pixels, colour key and palette show. The device keeps the
    // surface alive while the handle exists. kTextureBadFormat / kTextureBadSize (zero side or
    // above kMaxTextureSide) refuse it; `handle` is 0 then.
    [[nodiscard]] std::uint32_t CreateTexture(std::shared_ptr<MemorySurface> surface, TextureHandle& handle);
    std::uint32_t ReleaseTexture(TextureHandle handle);
    // The surface of a texture, or null.
    std::shared_ptr<MemorySurface> TextureSurface(TextureHandle handle) const;

    // Triangle lists: three vertices (or indices) per triangle; a trailing incomplete triangle is
    // ignored. Indexed draws answer kBadIndex, drawing nothing, when an index is at or past the
    // vertex count. Untransformed vertices are transformed by world * view * projection and lit
    // with the current material, the ambient light state and the current viewport's lights
    // (see Lighting.h).
    std::uint32_t DrawPrimitive(PrimitiveType type, std::span<const TLVertex> vertices);
    std::uint32_t DrawPrimitive(PrimitiveType type, std::span<const Vertex> vertices);
    std::uint32_t DrawIndexedPrimitive(
        PrimitiveType type, std::span<const TLVertex> vertices, std::span<const std::uint16_t> indices);
    std::uint32_t DrawIndexedPrimitive(
        PrimitiveType type, std::span<const Vertex> vertices, std::span<const std::uint16_t> indices);

    // With an 8-bit target, hands every polygon to `rasteriser` (not owned; null for the device's
    // own 8-bit drawing, which writes texel indices, or for untextured polygons the palette entry
    // nearest to the first vertex's colour, without lighting the texels).
    void SetPaletteRasteriser(PaletteRasteriser* rasteriser) { paletteRasteriser_ = rasteriser; }

    // Tells `observer` (not owned; null for none) of every draw the device accepts.
    void SetDrawObserver(DrawObserver* observer) { observer_ = observer; }
    DrawObserver* Observer() const { return observer_; }
    // The renderer that holds the materials and lights the device draws with.
    const Renderer3D& Renderer() const { return renderer_; }

    const std::shared_ptr<MemorySurface>& Target() const { return target_; }
    // Depth per pixel, rows of target-width entries, 0 near to 0xFFFF far; kDepthBufferSlack more
    // entries than pixels.
    std::span<const std::uint16_t> DepthBuffer() const { return depth_; }
    // The same, to write depths the device's drawing gave before (a recorded draw put back).
    std::span<std::uint16_t> DepthBuffer() { return depth_; }

private:
    friend class Renderer3D;
    friend class Viewport3D;
    friend class DrawPipeline;

    struct TextureSlot {
        std::shared_ptr<MemorySurface> surface;
        std::uint16_t generation = 0;
        // A 16-bit texture's texels spread for linear filtering, inside a border of its edge texels
        // (see TriangleRasteriser.h), made when first drawn so and again whenever the surface's
        // pixels may have changed.
        std::vector<std::uint32_t> spread;
        std::uint64_t spreadFrom = 0; // the surface's generation they were made from
    };

    Device3D(Renderer3D& renderer, DeviceInfo info, std::shared_ptr<MemorySurface> target);
    void ClearViewport(const Viewport3D& viewport, std::span<const SurfaceRect> rects, std::uint32_t flags);
    void DetachViewports();
    const TextureSlot* FindTexture(TextureHandle handle) const;

    Renderer3D& renderer_;
    DeviceInfo info_;
    std::shared_ptr<MemorySurface> target_;
    std::vector<std::uint16_t> depth_;
    bool inScene_ = false;
    std::array<Matrix4, kTransformStateCount> transforms_ {};
    std::array<std::uint32_t, kRenderStateCount> renderStates_ {};
    std::array<std::uint32_t, kLightStateCount> lightStates_ {};
    std::vector<std::shared_ptr<Viewport3D>> viewports_;
    std::shared_ptr<Viewport3D> current_;
    std::vector<TextureSlot> textures_;
    PaletteRasteriser* paletteRasteriser_ = nullptr;
    DrawObserver* observer_ = nullptr;
    std::unique_ptr<DrawPipeline> pipeline_;
};

} // namespace platform
