/*
 * Draws a recorded frame again on the software 3D device. The constructor does the work that one
 * pass shares with the next: device, viewport, lights, textures and materials. DrawFrame then
 * sends the transforms, states and vertices of each draw in recorded order. The frame is held by
 * reference and read on every pass, so it must outlive this object and keep its draws and textures
 * in place.
 */
#include "platform/bench/FrameReplay.h"

namespace platform::bench {

DeviceFrameReplay::DeviceFrameReplay(const testsupport::CapturedFrame& frame)
    : frame_(frame)
{
    target_ = std::make_shared<MemorySurface>(frame.width, frame.height, PixelFormat::Rgb565());
    (void)renderer_.CreateDevice(kHardwareDeviceGuid, target_, device_);
    viewport_ = std::make_shared<Viewport3D>();
    viewport_->SetViewport2(frame.viewport);
    device_->SetCurrentViewport(viewport_);
    for (const LightRecord& record : frame.lights) {
        LightHandle light = 0;
        (void)renderer_.CreateLight(light);
        renderer_.SetLight(light, record);
        viewport_->AddLight(light);
    }
    // The slot is appended before the call fills it, so the handles keep the order of
    // frame.textures, which draw.texture indexes.
    for (const auto& texture : frame.textures)
        (void)device_->CreateTexture(texture, textures_.emplace_back());
    for (const testsupport::CapturedDraw& draw : frame.draws) {
        MaterialHandle material = 0;
        if (draw.lit) {
            (void)renderer_.CreateMaterial(material);
            renderer_.SetMaterial(material, draw.material);
        }
        // Pushed for unlit draws too, so that materials_[n] belongs to draws[n].
        materials_.push_back(material);
    }
}

void DeviceFrameReplay::DrawFrame()
{
    const SurfaceRect all { 0, 0, static_cast<std::int32_t>(frame_.width), static_cast<std::int32_t>(frame_.height) };
    viewport_->Clear({ &all, 1 }, clear::kTarget | clear::kZBuffer);
    device_->BeginScene();
    for (std::size_t n = 0; n < frame_.draws.size(); ++n) {
        const testsupport::CapturedDraw& draw = frame_.draws[n];
        device_->SetTransform(TransformState::World, draw.world);
        device_->SetTransform(TransformState::View, draw.view);
        device_->SetTransform(TransformState::Projection, draw.projection);
        // Every state is sent for every draw, so nothing set by an earlier draw leaks into this
        // one.
        for (std::uint32_t i = 0; i < kRenderStateCount; ++i)
            device_->SetRenderState(static_cast<RenderState>(i), draw.renderStates[i]);
        // Must follow the loop: a handle recorded from the program means nothing to this device,
        // so the one made in the constructor has to win.
        device_->SetRenderState(RenderState::TextureHandle,
            draw.texture == testsupport::CapturedDraw::kNoTexture ? 0 : textures_[draw.texture]);
        device_->SetLightState(LightState::Ambient, draw.ambient);
        device_->SetLightState(LightState::Material, materials_[n]);
        // Transformed draws bring screen coordinates in tl, the others model coordinates in
        // vertices. Without indices, the vertices are taken three at a time as they stand.
        if (draw.transformed) {
            if (draw.indices.empty())
                device_->DrawPrimitive(PrimitiveType::TriangleList, std::span<const TLVertex>(draw.tl));
            else
                device_->DrawIndexedPrimitive(
                    PrimitiveType::TriangleList, std::span<const TLVertex>(draw.tl), draw.indices);
        } else if (draw.indices.empty()) {
            device_->DrawPrimitive(PrimitiveType::TriangleList, std::span<const Vertex>(draw.vertices));
        } else {
            device_->DrawIndexedPrimitive(
                PrimitiveType::TriangleList, std::span<const Vertex>(draw.vertices), draw.indices);
        }
    }
    device_->EndScene();
}

} // namespace platform::bench
