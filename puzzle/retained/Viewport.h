#pragma once

#include "platform/d3d/Device3D.h"
#include "puzzle/retained/DrawingRecord.h"
#include "puzzle/retained/Frame.h"

#include <map>
#include <memory>
#include <vector>

namespace puzzle::rm {

// One object under a point of the viewport: the visual, the frames from the scene's root down to
// the one showing it, and its distance from the camera along the camera's view axis.
struct PickHit {
    const Visual* visual = nullptr;
    std::vector<Frame*> framePath;
    float depth = 0;
};

// The camera's view of a scene drawn into a rectangle of a 3D device's target. The projection
// maps the view plane, a rectangle at distance 1 in front of the camera (by default the field's
// half width across, and the same scaled by the rectangle's aspect up and down), onto the
// rectangle; only what lies between the front and back clipping distances is drawn.
class Viewport {
public:
    // Texture quality: nearest texel, or a blend of the nearest four.
    static constexpr std::uint32_t kTextureNearest = 0;
    static constexpr std::uint32_t kTextureLinear = 1;

    Viewport(platform::Device3D& device, Frame& camera, std::uint32_t x, std::uint32_t y, std::uint32_t width,
        std::uint32_t height);
    ~Viewport();
    Viewport(const Viewport&) = delete;
    Viewport& operator=(const Viewport&) = delete;

    void SetBack(float distance) { back_ = distance; }
    float Back() const { return back_; }
    void SetFront(float distance) { front_ = distance; }
    void SetField(float field);
    float Field() const { return (right_ - left_) / 2; }
    void SetPlane(float left, float right, float bottom, float top);
    void GetPlane(float& left, float& right, float& bottom, float& top) const;

    void SetQuality(std::uint32_t quality) { quality_ = quality; }
    std::uint32_t Quality() const { return quality_; }
    // False for a quality other than the two above.
    bool SetTextureQuality(std::uint32_t quality);
    std::uint32_t TextureQuality() const { return textureQuality_; }
    void SetDither(bool on) { dither_ = on; }

    // Clears the rectangle to black and the depth buffer to far, as the frame's first call.
    void Clear();
    // Draws every visual of `scene` with its lights, and ends the frame: its calls are made on the
    // device then, or, when they repeat the last frame's, that frame's picture is copied back
    // (DrawingRecord).
    void Render(Frame& scene);
    // The objects of the camera's scene (the root of its tree) under the point (x, y) of the
    // viewport, nearest first, one hit for each visual of each frame; nothing outside it.
    std::vector<PickHit> Pick(int x, int y) const;

    std::uint32_t Width() const { return width_; }
    std::uint32_t Height() const { return height_; }

private:
    struct Lights;
    struct Translucent;
    struct Scratch;
    // One group as a frame showed it: what its screen vertices and faces were made from, and those.
    struct GroupDrawing {
        std::vector<float> inputs; // transforms, lights, colours and view, as DrawGroup lists them
        std::vector<MeshVertex> vertices;
        std::vector<std::uint16_t> faces;
        std::uint32_t verticesPerFace = 0;
        std::vector<platform::TLVertex> screen;
        std::vector<std::uint16_t> indices;
        double screenArea = 0; // on the screen, and in the texture's coordinates
        double textureArea = 0;
        bool drawn = false; // by the frame being rendered
    };

    void DrawFrame(const Frame& frame, const platform::Matrix4& view, const Lights& lights);
    void DrawGroup(const Frame& frame, const Mesh& mesh, const MeshGroup& group, const platform::Matrix4& world,
        const platform::Matrix4& view, const Lights& lights);
    // Lights the group's vertices and puts its faces on the screen, into `drawing`.
    void Project(const MeshGroup& group, const platform::Matrix4& world, const platform::Matrix4& view,
        const Lights& lights, const Colour& colour, const Material& material, const Colour& added,
        GroupDrawing& drawing);
    platform::TextureHandle TextureFor(const Texture& texture, std::size_t level);
    std::optional<platform::Matrix4> ViewTransform() const;

    platform::Device3D& device_;
    Frame& camera_;
    std::shared_ptr<platform::Viewport3D> deviceViewport_;
    std::uint32_t x_;
    std::uint32_t y_;
    std::uint32_t width_;
    std::uint32_t height_;
    float front_ = 1;
    float back_ = 100;
    float left_ = -0.5f;
    float right_ = 0.5f;
    float bottom_ = -0.5f;
    float top_ = 0.5f;
    std::uint32_t quality_ = kQualityGouraud;
    std::uint32_t textureQuality_ = kTextureLinear;
    bool dither_ = true;
    // Device textures of the texture levels drawn so far, by level surface.
    std::map<const platform::MemorySurface*, std::pair<std::weak_ptr<platform::MemorySurface>, platform::TextureHandle>>
        textures_;
    // The screen vertices and faces of each group that the last frame drew, by the frame that
    // showed it: a group whose vertices, transforms, lights, colours and view are as they were
    // keeps them, unlit and unprojected again.
    std::map<std::pair<const Frame*, const MeshGroup*>, GroupDrawing> drawings_;
    DrawingRecord record_;
    // Buffers of every frame, kept so that drawing allocates nothing once they have grown.
    std::unique_ptr<Scratch> scratch_;
};

} // namespace puzzle::rm
