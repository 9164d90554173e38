/*
 * Keeps a device material in step with its record. Edits only raise the flag, and the next Select
 * uploads the record before the handle goes to the device. Device materials can be released and
 * made again while the object, its record and its texture pointer live on.
 */
#include "engine/render/Material.h"

#include "engine/render/Texture.h"
#include "platform/d3d/Device3D.h"
#include "platform/d3d/Renderer3D.h"

namespace engine {

Material::Material(platform::Renderer3D& renderer)
    : renderer_(renderer)
{
    record.rampSize = kRampSize;
    record.diffuse.a = 1.0f;
    // The ramp size and alpha must be set first, because this call uploads the record.
    RecreateDeviceMaterial();
    changed = false;
}

Material::~Material()
{
    ReleaseDeviceMaterial();
}

void Material::AttachTexture(Texture* newTexture)
{
    texture = newTexture;
    record.texture = newTexture ? newTexture->Handle() : 0;
    changed = true;
}

void Material::Select(platform::Device3D& device)
{
    if (changed) {
        changed = false;
        renderer_.SetMaterial(handle_, record);
    }
    if (device.SetLightState(platform::LightState::Material, handle_) == platform::result3d::kOk)
        device.SetRenderState(platform::RenderState::TextureHandle, record.texture);
}

void Material::ReleaseDeviceMaterial()
{
    if (handle_ != 0)
        renderer_.ReleaseMaterial(handle_);
    handle_ = 0;
}

void Material::RecreateDeviceMaterial()
{
    ReleaseDeviceMaterial();
    if (renderer_.CreateMaterial(handle_) != platform::result3d::kOk)
        handle_ = 0;
    renderer_.SetMaterial(handle_, record);
    // The upload above used the handle stored earlier, so the flag makes the next Select send the
    // fresh one.
    if (texture) {
        record.texture = texture->Handle();
        changed = true;
    }
}

} // namespace engine
