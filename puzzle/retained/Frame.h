#pragma once

#include "platform/d3d/Types3D.h"
#include "puzzle/retained/Colour.h"
#include "puzzle/retained/Mesh.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace puzzle::rm {

class Texture;

// Where a frame's visuals take their colour, material and texture from: their own groups, or the
// frame's settings for the whole visual.
enum class MaterialMode { FromMesh, FromFrame };

enum class CallbackOrder { BeforeChildren, AfterChildren };

// A node of the scene graph: a local transform (scale, then orientation, then position) relative
// to its parent, the visuals and lights it shows, and per-frame overrides. Children are owned by
// their parent.
class Frame {
public:
    using MoveCallback = std::function<void(Frame& frame, float delta)>;

    Frame() = default;
    Frame(const Frame&) = delete;
    Frame& operator=(const Frame&) = delete;

    // Makes a new child frame; it lives until DeleteChild or the parent's end.
    Frame& AddChild();
    void DeleteChild(Frame& child);
    Frame* Parent() const { return parent_; }
    const std::vector<std::unique_ptr<Frame>>& Children() const { return children_; }

    // Position and orientation relative to `reference` (the parent when null).
    void SetPosition(const Frame* reference, const Vector3& position);
    // The z axis along `direction`, the y axis towards `up`; false (unchanged) when they are
    // parallel or zero.
    bool SetOrientation(const Frame* reference, const Vector3& direction, const Vector3& up);
    void SetScale(const Vector3& scale);
    Vector3 Position() const { return position_; }
    Vector3 Scale() const { return scale_; }

    // This frame's transform to its parent, and to the root of its tree.
    platform::Matrix4 LocalTransform() const;
    platform::Matrix4 WorldTransform() const;

    void AddVisual(std::shared_ptr<Visual> visual);
    void DeleteVisual(const Visual* visual);
    const std::vector<std::shared_ptr<Visual>>& Visuals() const { return visuals_; }

    void AddLight(std::shared_ptr<Light> light) { lights_.push_back(std::move(light)); }
    const std::vector<std::shared_ptr<Light>>& Lights() const { return lights_; }

    void SetMaterialMode(MaterialMode mode) { materialMode_ = mode; }
    MaterialMode GetMaterialMode() const { return materialMode_; }
    void SetMaterial(std::shared_ptr<Material> material) { material_ = std::move(material); }
    const std::shared_ptr<Material>& GetMaterial() const { return material_; }
    void SetTexture(std::shared_ptr<Texture> texture) { texture_ = std::move(texture); }
    const std::shared_ptr<Texture>& GetTexture() const { return texture_; }
    void SetColour(const Colour& colour) { colour_ = colour; }
    const Colour& GetColour() const { return colour_; }

    void SetAppData(std::uint32_t value) { appData_ = value; }
    std::uint32_t AppData() const { return appData_; }

    void SetZBufferEnabled(bool on) { zbuffer_ = on; }
    bool ZBufferEnabled() const { return zbuffer_; }

    void AddMoveCallback(MoveCallback callback, CallbackOrder order);
    // Runs this frame's before-children callbacks, moves the children, then runs its
    // after-children callbacks.
    void Move(float delta);

private:
    Frame* parent_ = nullptr;
    std::vector<std::unique_ptr<Frame>> children_;
    Vector3 position_;
    Vector3 scale_ { 1, 1, 1 };
    platform::Matrix4 rotation_;
    std::vector<std::shared_ptr<Visual>> visuals_;
    std::vector<std::shared_ptr<Light>> lights_;
    MaterialMode materialMode_ = MaterialMode::FromMesh;
    std::shared_ptr<Material> material_;
    std::shared_ptr<Texture> texture_;
    Colour colour_;
    std::uint32_t appData_ = 0;
    bool zbuffer_ = false;
    std::vector<std::pair<MoveCallback, CallbackOrder>> callbacks_;
};

} // namespace puzzle::rm
