/*
 * Draws the meshes of a frame tree, seen from a camera frame, into a rectangle of a 3D device's
 * target, and finds the meshes under a point of it. Render first gathers the lights of the whole
 * tree, then walks it again: opaque groups go straight to DrawGroup, while those with alpha below
 * one wait until the walk is over. DrawGroup compares what a group's picture depends on with what
 * was kept from before and calls Project only on a difference, then sets the device's states and
 * hands the vertices to the drawing record. Pick shares the view plane and clipping distances but
 * none of the kept drawings; it sends a ray through the meshes themselves.
 */
#include "puzzle/retained/Viewport.h"

#include "puzzle/retained/Geometry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <initializer_list>

namespace puzzle::rm {

namespace {

// A corner of a triangle in camera space, with what is interpolated across it: the colour that
// multiplies the texture, and the light added on top of it.
struct CameraVertex {
    Vector3 position;
    // May exceed 1 where lights add up; PackColour clamps it only after clipping, so Lerp works on
    // the unclamped sums.
    Colour colour;
    Colour added { 0, 0, 0, 0 };
    float u = 0;
    float v = 0;
};

// A t of 0 gives a and 1 gives b. The alpha of the added light is not interpolated, since it stays
// 0 throughout.
CameraVertex Lerp(const CameraVertex& a, const CameraVertex& b, float t)
{
    CameraVertex out;
    out.position = a.position + (b.position - a.position) * t;
    out.colour = { a.colour.r + (b.colour.r - a.colour.r) * t, a.colour.g + (b.colour.g - a.colour.g) * t,
        a.colour.b + (b.colour.b - a.colour.b) * t, a.colour.a + (b.colour.a - a.colour.a) * t };
    out.added = { a.added.r + (b.added.r - a.added.r) * t, a.added.g + (b.added.g - a.added.g) * t,
        a.added.b + (b.added.b - a.added.b) * t, 0 };
    out.u = a.u + (b.u - a.u) * t;
    out.v = a.v + (b.v - a.v) * t;
    return out;
}

// Keeps the part of a convex polygon on the side of z = limit that `keep` names; `out` is scratch.
template <typename Keep>
void ClipZ(std::vector<CameraVertex>& polygon, float limit, Keep keep, std::vector<CameraVertex>& out)
{
    // Walks the edges in order, so the result keeps its winding. A triangle with one corner cut
    // off comes out with four corners, one with two cut off with three. An empty polygon skips the
    // loop and stays empty.
    out.clear();
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const CameraVertex& a = polygon[i];
        const CameraVertex& b = polygon[(i + 1) % polygon.size()];
        const bool inA = keep(a.position.z);
        const bool inB = keep(b.position.z);
        if (inA)
            out.push_back(a);
        // The edge crosses the limit, so its ends differ in depth and the divisor is not zero.
        // With limit 1 and depths 0.5 and 3, t is 0.5 / 2.5 = 0.2.
        if (inA != inB)
            out.push_back(Lerp(a, b, (limit - a.position.z) / (b.position.z - a.position.z)));
    }
    polygon.swap(out);
}

// Packs as alpha, red, green, blue from the top byte down. Fractions are cut off, so 0.5 becomes
// 127; the clamp keeps an overbright channel from spilling into its neighbour.
std::uint32_t PackColour(const Colour& c)
{
    const auto channel = [](float v) { return static_cast<std::uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f); };
    return channel(c.a) << 24 | channel(c.r) << 16 | channel(c.g) << 8 | channel(c.b);
}

// Project uses this to drop a face with an infinite or not-a-number corner, which would fail the
// depth comparisons or spoil the summed areas.
bool Finite(const Vector3& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Climbs from the frame through its parents and then reverses, so the root comes first and the
// frame last; both are included. The const is cast away because a PickHit hands out frames that
// can be changed.
std::vector<Frame*> PathTo(const Frame& frame, const Frame* root)
{
    std::vector<Frame*> path;
    for (Frame* f = const_cast<Frame*>(&frame); f; f = f->Parent()) {
        path.push_back(f);
        if (f == root)
            break;
    }
    std::reverse(path.begin(), path.end());
    return path;
}

} // namespace

// Filled completely before the first group is drawn, because a light anywhere in the tree shines
// on the whole scene.
struct Viewport::Lights {
    Colour ambient { 0, 0, 0, 1 };
    std::vector<std::pair<Vector3, Colour>> directional; // towards the light, and its colour
};

// The pointers reach into the scene being rendered, so an entry means something only until that
// Render returns.
struct Viewport::Translucent {
    const Frame* frame;
    const Mesh* mesh;
    const MeshGroup* group;
    platform::Matrix4 world;
};

// Nothing here carries meaning from one use to the next: each user clears, resizes or overwrites
// what it needs first. ClipZ swaps the storage of polygon and clipped, so both keep their
// capacity.
struct Viewport::Scratch {
    std::vector<const Frame*> pending;
    std::vector<Translucent> later;
    std::vector<CameraVertex> lit;
    std::vector<CameraVertex> polygon;
    std::vector<CameraVertex> clipped;
    std::vector<platform::TLVertex> screen;
    std::vector<bool> onScreen;
    std::vector<float> inputs;
};

Viewport::Viewport(platform::Device3D& device, Frame& camera, std::uint32_t x, std::uint32_t y, std::uint32_t width,
    std::uint32_t height)
    : device_(device)
    , camera_(camera)
    , deviceViewport_(std::make_shared<platform::Viewport3D>())
    , x_(x)
    , y_(y)
    , width_(std::max(1u, width))
    , height_(std::max(1u, height))
    , scratch_(std::make_unique<Scratch>())
{
    // Uses the members rather than the arguments, since width and height have been raised to at
    // least 1; SetField divides by the width.
    platform::ViewportRecord record;
    record.x = x_;
    record.y = y_;
    record.width = width_;
    record.height = height_;
    (void)deviceViewport_->SetViewport2(record);
    (void)device_.SetCurrentViewport(deviceViewport_);
    // Needs width_ and height_ to be set already, and replaces the square default plane with one
    // that fits the rectangle.
    SetField(0.5f);
}

// The device is held by reference and is still called here, so it must outlive the viewport.
Viewport::~Viewport()
{
    for (const auto& [surface, entry] : textures_)
        (void)device_.ReleaseTexture(entry.second);
    (void)device_.DeleteViewport(deviceViewport_);
}

// Scales the plane's height by the rectangle's shape so that pixels cover square pieces of it: a
// field of 0.5 on 640 x 480 gives -0.5 to 0.5 across and -0.375 to 0.375 up.
void Viewport::SetField(float field)
{
    const float aspect = static_cast<float>(height_) / static_cast<float>(width_);
    SetPlane(-field, field, -field * aspect, field * aspect);
}

// The edges are taken as given and need not be centred on the view axis. Project divides by half
// the plane's width and height, so opposite edges have to differ.
void Viewport::SetPlane(float left, float right, float bottom, float top)
{
    left_ = left;
    right_ = right;
    bottom_ = bottom;
    top_ = top;
}

void Viewport::GetPlane(float& left, float& right, float& bottom, float& top) const
{
    left = left_;
    right = right_;
    bottom = bottom_;
    top = top_;
}

// A refused value leaves the earlier setting in force.
bool Viewport::SetTextureQuality(std::uint32_t quality)
{
    if (quality != kTextureNearest && quality != kTextureLinear)
        return false;
    textureQuality_ = quality;
    return true;
}

void Viewport::Clear()
{
    // The edges are in the target's coordinates, not the viewport's: a 100 wide rectangle at x 20
    // runs from 20 to 120.
    const platform::SurfaceRect whole { static_cast<std::int32_t>(x_), static_cast<std::int32_t>(y_),
        static_cast<std::int32_t>(x_ + width_), static_cast<std::int32_t>(y_ + height_) };
    record_.Clear(whole);
}

// The camera's world transform leads from camera space to the world, so its inverse leads back. It
// is empty when there is no inverse, as with a scale of zero, and callers then draw or pick
// nothing.
std::optional<platform::Matrix4> Viewport::ViewTransform() const
{
    return Inverse(camera_.WorldTransform());
}

platform::TextureHandle Viewport::TextureFor(const Texture& texture, std::size_t level)
{
    // A level beyond the chain becomes the smallest one, so a texture without mip-maps uses its
    // picture for any level.
    const auto& surface = texture.Level(std::min(level, texture.LevelCount() - 1));
    // The key is only an address, which a new surface may take over once the old one is gone. The
    // weak pointer tells the two apart without keeping the surface alive.
    auto& entry = textures_[surface.get()];
    if (entry.second != 0 && entry.first.lock() == surface)
        return entry.second;
    if (entry.second != 0)
        (void)device_.ReleaseTexture(entry.second);
    // On failure the entry keeps handle 0, so the next call tries again; DrawGroup also uses 0 for
    // a group without a texture.
    entry = { surface, 0 };
    if (device_.CreateTexture(surface, entry.second) != platform::result3d::kOk)
        entry.second = 0;
    return entry.second;
}

void Viewport::Render(Frame& scene)
{
    // Without a view nothing is drawn, but the frame must still be finished, as Clear may already
    // have been recorded for it.
    const auto view = ViewTransform();
    if (!view) {
        record_.Finish(device_, *deviceViewport_);
        return;
    }
    Lights lights;
    // This walk uses a stack of its own and only gathers lights; drawing needs the complete sums,
    // so it cannot be done in the same pass.
    std::vector<const Frame*>& pending = scratch_->pending;
    pending.assign(1, &scene);
    while (!pending.empty()) {
        const Frame* frame = pending.back();
        pending.pop_back();
        for (const auto& light : frame->Lights()) {
            if (light->type == LightType::Ambient) {
                lights.ambient.r += light->colour.r;
                lights.ambient.g += light->colour.g;
                lights.ambient.b += light->colour.b;
            } else {
                // The light shines along its frame's z axis, the third row of the matrix. It is
                // negated to point towards the light, so an unturned frame gives (0, 0, -1) and
                // surfaces facing the light get a positive dot product. The frame's position plays
                // no part.
                const platform::Matrix4 world = frame->WorldTransform();
                lights.directional.push_back(
                    { Normalised(Vector3 { -world.m[2][0], -world.m[2][1], -world.m[2][2] }), light->colour });
            }
        }
        for (const auto& child : frame->Children())
            pending.push_back(child.get());
    }

    // DrawFrame appends to this queue, so what the last Render left must go first.
    std::vector<Translucent>& later = scratch_->later;
    later.clear();
    DrawFrame(scene, *view, lights);
    // Translucent groups go last, over what they cover, without hiding what lies behind them.
    for (const Translucent& t : later)
        DrawGroup(*t.frame, *t.mesh, *t.group, t.world, *view, lights);
    // Groups this frame did not draw are forgotten.
    std::erase_if(drawings_, [](const auto& entry) { return !entry.second.drawn; });
    // Lowered only after the erasing above, which relies on the flags; DrawGroup raises them again
    // in the next frame.
    for (auto& [key, drawing] : drawings_)
        drawing.drawn = false;
    record_.Finish(device_, *deviceViewport_);
}

// Draws a frame's opaque groups at once and queues the others, then does the same for its
// children. The lights and the view are shared by the whole walk.
void Viewport::DrawFrame(const Frame& frame, const platform::Matrix4& view, const Lights& lights)
{
    const platform::Matrix4 world = frame.WorldTransform();
    for (const auto& visual : frame.Visuals()) {
        // A visual that is not a mesh is passed over, as it is in Pick.
        const auto* mesh = dynamic_cast<const Mesh*>(visual.get());
        if (!mesh)
            continue;
        for (const MeshGroup& group : mesh->Groups()) {
            // Must choose between frame and group just as DrawGroup does, or a group could be
            // queued by one alpha and blended by another.
            const float alpha
                = frame.GetMaterialMode() == MaterialMode::FromFrame ? frame.GetColour().a : group.colour.a;
            if (alpha < 1.0f)
                scratch_->later.push_back({ &frame, mesh, &group, world });
            else
                DrawGroup(frame, *mesh, group, world, view, lights);
        }
    }
    for (const auto& child : frame.Children())
        DrawFrame(*child, view, lights);
}

void Viewport::DrawGroup(const Frame& frame, const Mesh& mesh, const MeshGroup& group, const platform::Matrix4& world,
    const platform::Matrix4& view, const Lights& lights)
{
    const bool fromFrame = frame.GetMaterialMode() == MaterialMode::FromFrame;
    const Colour colour = fromFrame ? frame.GetColour() : group.colour;
    const Material* material = fromFrame ? frame.GetMaterial().get() : group.material.get();
    const Texture* texture = fromFrame ? frame.GetTexture().get() : group.texture.get();
    // Stands in when there is no material, so that m can be read without a test.
    const Material none;
    const Material& m = material ? *material : none;
    // Leaves before the group is marked as drawn, so a fully transparent group also loses its kept
    // drawing at the end of Render.
    if (colour.a <= 0.0f)
        return;

    // The material's extra reflection of the ambient light, added on top of the textured colour.
    const Colour added { lights.ambient.r * m.ambient.r, lights.ambient.g * m.ambient.g, lights.ambient.b * m.ambient.b,
        0 };
    // The added light travels in the vertices' specular colour, which the device is told to use
    // only when there is some.
    const bool adds = added.r > 0 || added.g > 0 || added.b > 0;

    // Everything besides the group itself that its screen vertices come from, compared by its
    // bytes: a value that is not a number still repeats itself.
    std::vector<float>& inputs = scratch_->inputs;
    // Anything more that Project comes to read must be listed here too, or a stale picture would
    // be kept. The rectangle is left out because it is set only in the constructor.
    inputs.clear();
    const auto add = [&inputs](std::initializer_list<float> values) { inputs.insert(inputs.end(), values); };
    for (const platform::Matrix4* matrix : { &world, &view })
        for (const auto& row : matrix->m)
            inputs.insert(inputs.end(), row.begin(), row.end());
    add({ colour.r, colour.g, colour.b, colour.a, m.emissive.r, m.emissive.g, m.emissive.b, added.r, added.g, added.b,
        lights.ambient.r, lights.ambient.g, lights.ambient.b });
    // Six values a light, so a light added or removed changes the length, which sameBytes compares
    // first.
    for (const auto& [towards, light] : lights.directional)
        add({ towards.x, towards.y, towards.z, light.r, light.g, light.b });
    add({ left_, right_, bottom_, top_, front_, back_ });
    // Values that are equal but differ in bytes, such as 0 and -0, count as different; that costs
    // one more projection and nothing else.
    const auto sameBytes = [](const auto& a, const auto& b) {
        return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(a[0])) == 0;
    };
    // A group seen for the first time gets an empty entry, whose inputs cannot match, so it is
    // projected.
    GroupDrawing& drawing = drawings_[{ &frame, &group }];
    drawing.drawn = true;
    // The vertices and faces are compared by content because the key holds only addresses: a group
    // edited in place, or another at the same address, is noticed this way.
    if (!(sameBytes(drawing.inputs, inputs) && sameBytes(drawing.vertices, group.vertices)
            && drawing.faces == group.faces && drawing.verticesPerFace == group.verticesPerFace)) {
        Project(group, world, view, lights, colour, m, added, drawing);
        drawing.inputs = inputs;
        drawing.vertices = group.vertices;
        drawing.faces = group.faces;
        drawing.verticesPerFace = group.verticesPerFace;
    }
    // Every face was clipped away or dropped. The entry stays, so an unchanged group off the
    // screen is not projected again.
    if (drawing.indices.empty())
        return;

    platform::TextureHandle handle = 0;
    if (texture) {
        // The mip-map level whose texels come closest to one a pixel.
        std::size_t level = 0;
        // The area in texture coordinates times the picture's size gives texels. A 256 x 256
        // texture shown once has 65536; on 4096 pixels that is 16 to a pixel, log2 is 4, and half
        // of it picks level 2, 64 x 64. The halving is there because each level has a quarter of
        // the texels above it.
        const double texels = drawing.textureArea * texture->Width() * texture->Height();
        // A magnified texture stays at level 0, and an area of zero is not divided by.
        if (drawing.screenArea > 0 && texels > drawing.screenArea)
            level = static_cast<std::size_t>(std::floor(std::log2(texels / drawing.screenArea) / 2));
        handle = TextureFor(*texture, level);
    }
    // A translucent group is still tested against the depth buffer but does not write to it. The
    // states are set for each group, since the one before may have left others.
    const bool translucent = colour.a < 1.0f;
    const std::uint32_t filter
        = textureQuality_ == kTextureLinear ? platform::filter::kLinear : platform::filter::kNearest;
    using platform::RenderState;
    (void)device_.SetRenderState(RenderState::TextureHandle, handle);
    (void)device_.SetRenderState(RenderState::ShadeMode,
        mesh.GetShading() == Shading::Flat || ShadingOf(quality_) == Shading::Flat ? platform::shade::kFlat
                                                                                   : platform::shade::kGouraud);
    (void)device_.SetRenderState(RenderState::SpecularEnable, adds ? 1 : 0);
    (void)device_.SetRenderState(RenderState::ZEnable, 1);
    (void)device_.SetRenderState(RenderState::ZWriteEnable, translucent ? 0 : 1);
    (void)device_.SetRenderState(RenderState::AlphaBlendEnable, translucent ? 1 : 0);
    (void)device_.SetRenderState(RenderState::SourceBlend, platform::blend::kSourceAlpha);
    (void)device_.SetRenderState(RenderState::DestinationBlend, platform::blend::kInverseSourceAlpha);
    (void)device_.SetRenderState(RenderState::ColourKeyEnable, texture && texture->DecalTransparency() ? 1 : 0);
    // Faces wind clockwise seen from their front; their backs are not drawn.
    (void)device_.SetRenderState(RenderState::CullMode, platform::cull::kCounterClockwise);
    (void)device_.SetRenderState(RenderState::TexturePerspective, 1);
    (void)device_.SetRenderState(RenderState::TextureMag, filter);
    (void)device_.SetRenderState(RenderState::TextureMin, filter);
    (void)device_.SetRenderState(RenderState::TextureAddress, platform::address::kWrap);
    (void)device_.SetRenderState(RenderState::DitherEnable, dither_ ? 1 : 0);
    record_.Draw(device_, drawing.screen, drawing.indices);
}

// Rebuilds the drawing's screen vertices, indices and areas in three steps: light the vertices in
// world space, clip faces in camera space, then divide by depth. The copies that DrawGroup
// compares are left to the caller.
void Viewport::Project(const MeshGroup& group, const platform::Matrix4& world, const platform::Matrix4& view,
    const Lights& lights, const Colour& colour, const Material& m, const Colour& added, GroupDrawing& drawing)
{
    std::vector<platform::TLVertex>& screenVertices = drawing.screen;
    std::vector<std::uint16_t>& indices = drawing.indices;
    // Light every vertex: what it gives off, the ambient light on its colour, and each
    // directional light by the angle of incidence, all multiplying the texture. The material's
    // extra reflection of the ambient light is added on top of the textured colour, so that it
    // shows even where the other light already makes the surface as bright as its texture.
    std::vector<CameraVertex>& lit = scratch_->lit;
    lit.resize(group.vertices.size());
    for (std::size_t i = 0; i < group.vertices.size(); ++i) {
        const MeshVertex& v = group.vertices[i];
        // Normalised after the transform, because a scaled frame would otherwise brighten or
        // darken the light.
        const Vector3 normal = Normalised(TransformDirection(v.normal, world));
        // What the material gives off is not multiplied by the colour, while the ambient light is.
        // Alpha comes from the colour alone; no light changes it.
        Colour c { m.emissive.r + lights.ambient.r * colour.r, m.emissive.g + lights.ambient.g * colour.g,
            m.emissive.b + lights.ambient.b * colour.b, colour.a };
        for (const auto& [towards, light] : lights.directional) {
            // A surface turned away gets nothing rather than negative light. At 60 degrees the
            // incidence is 0.5, so a light of 1 on a colour of 0.8 adds 0.4.
            const float incidence = std::max(0.0f, Dot(normal, towards));
            c.r += light.r * incidence * colour.r;
            c.g += light.g * incidence * colour.g;
            c.b += light.b * incidence * colour.b;
        }
        lit[i] = { TransformPoint(TransformPoint(v.position, world), view), c, added, v.u, v.v };
    }

    screenVertices.clear();
    indices.clear();
    const float halfWidth = (right_ - left_) / 2;
    const float halfHeight = (top_ - bottom_) / 2;
    const float centreX = (left_ + right_) / 2;
    const float centreY = (bottom_ + top_) / 2;
    // Makes depth 0 at the front distance and 1 at the back. With 1 and 100 the scale is about
    // 1.01, and z = 2 already gives about 0.505. This needs a front above zero and below the back.
    const float depthScale = back_ / (back_ - front_);
    double screenArea = 0;
    double textureArea = 0;
    // At least three corners make a face, and a step of zero would never move the face loop on.
    const std::uint32_t perFace = std::max(3u, group.verticesPerFace);
    std::vector<CameraVertex>& polygon = scratch_->polygon;
    // Expects a depth between the clipping planes, since it divides by z.
    const auto toScreen = [&](const CameraVertex& cv) {
        const float z = cv.position.z;
        platform::TLVertex tl;
        // Runs from -1 to 1 across the plane: x = 1 at z = 4 with edges at -0.5 and 0.5 gives 0.5,
        // which on a 640 wide rectangle at 0 lands on 479.5.
        const float ndcX = (cv.position.x / z - centreX) / halfWidth;
        const float ndcY = (cv.position.y / z - centreY) / halfHeight;
        // Pixel centres lie on whole coordinates, so the rectangle's edge is half a pixel out.
        tl.x = static_cast<float>(x_) + (ndcX + 1) * 0.5f * static_cast<float>(width_) - 0.5f;
        // Turned over, because the plane's y grows upwards and the screen's downwards.
        tl.y = static_cast<float>(y_) + (1 - ndcY) * 0.5f * static_cast<float>(height_) - 0.5f;
        // The clamp takes up rounding at corners that lie on a clipping plane.
        tl.z = std::clamp((z - front_) * depthScale / z, 0.0f, 1.0f);
        // The reciprocal depth lets the device interpolate texture coordinates in perspective.
        tl.rhw = 1.0f / z;
        tl.colour = PackColour(cv.colour);
        tl.specular = PackColour({ cv.added.r, cv.added.g, cv.added.b, 0 });
        tl.tu = cv.u;
        tl.tv = cv.v;
        return tl;
    };
    // A face between the clipping planes keeps its corners as they are: each corner is put on the
    // screen once, when a face first uses it, rather than once for every face that shares it.
    std::vector<platform::TLVertex>& screen = scratch_->screen;
    std::vector<bool>& onScreen = scratch_->onScreen;
    // May still hold another group's vertices; the cleared flags beside it are what keep them from
    // being used.
    screen.resize(lit.size());
    onScreen.assign(lit.size(), false);
    // Leftover indices too few for a whole face are ignored.
    for (std::size_t f = 0; f + perFace <= group.faces.size(); f += perFace) {
        polygon.clear();
        bool valid = true;
        bool between = true;
        for (std::uint32_t c = 0; c < perFace; ++c) {
            const std::uint16_t index = group.faces[f + c];
            // The order matters: the range is checked before the vertex is read, and once one
            // corner fails the later ones are not looked at.
            valid = valid && index < lit.size() && Finite(lit[index].position);
            if (valid) {
                polygon.push_back(lit[index]);
                const float z = lit[index].position.z;
                between = between && z >= front_ && z <= back_;
            }
        }
        if (!valid)
            continue;
        const auto first = static_cast<std::uint16_t>(screenVertices.size());
        // Only the computing is shared. Each face still appends its own corners, so that they lie
        // in a row from `first` on.
        if (between) {
            for (std::uint32_t c = 0; c < perFace; ++c) {
                const std::uint16_t index = group.faces[f + c];
                if (!onScreen[index]) {
                    screen[index] = toScreen(lit[index]);
                    onScreen[index] = true;
                }
                screenVertices.push_back(screen[index]);
            }
        } else {
            // Clipping comes before the division by depth, because a corner at or behind the eye
            // has no place on the screen.
            ClipZ(
                polygon, front_, [&](float z) { return z >= front_; }, scratch_->clipped);
            ClipZ(
                polygon, back_, [&](float z) { return z <= back_; }, scratch_->clipped);
            // A face wholly outside one of the planes has no corners left.
            if (polygon.size() < 3)
                continue;
            for (const CameraVertex& cv : polygon)
                screenVertices.push_back(toScreen(cv));
        }
        // Splits the convex polygon into a fan from its first corner: four corners give 0 1 2 and
        // 0 2 3.
        for (std::size_t c = 1; c + 1 < polygon.size(); ++c) {
            const auto& a = screenVertices[first];
            const auto& b = screenVertices[first + c];
            const auto& d = screenVertices[first + c + 1];
            // Half the cross product of two edges is the triangle's area. The absolute value makes
            // faces turned away count as well, in both sums alike.
            screenArea += std::fabs((b.x - a.x) * (d.y - a.y) - (d.x - a.x) * (b.y - a.y)) / 2;
            textureArea += std::fabs((b.tu - a.tu) * (d.tv - a.tv) - (d.tu - a.tu) * (b.tv - a.tv)) / 2;
            indices.insert(indices.end(),
                { first, static_cast<std::uint16_t>(first + c), static_cast<std::uint16_t>(first + c + 1) });
        }
        // Indices have 16 bits. The next face starts at 65000 at the latest, which leaves it 536
        // values up to 65535; the group's remaining faces are not drawn.
        if (screenVertices.size() > 65000)
            break;
    }
    drawing.screenArea = screenArea;
    drawing.textureArea = textureArea;
}

// Takes x and y from the viewport's own top left corner. The hits point into the scene and own
// nothing, so they are good only while its visuals and frames exist.
std::vector<PickHit> Viewport::Pick(int x, int y) const
{
    std::vector<PickHit> hits;
    const auto view = ViewTransform();
    // The scene is the root of the camera's tree.
    const Frame* scene = &camera_;
    while (scene->Parent())
        scene = scene->Parent();
    if (!view || x < 0 || y < 0 || x >= static_cast<int>(width_) || y >= static_cast<int>(height_))
        return hits;
    // Aims at the middle of the pixel: x = 0 of 640 gives 0.5 / 640 * 2 - 1, about -0.998.
    const float ndcX = (static_cast<float>(x) + 0.5f) / static_cast<float>(width_) * 2 - 1;
    const float ndcY = 1 - (static_cast<float>(y) + 0.5f) / static_cast<float>(height_) * 2;
    // The ray starts at the eye, the origin of camera space. As its z is 1, the distance t found
    // along it is also the depth, comparable with the clipping distances.
    const Vector3 direction { (left_ + right_) / 2 + ndcX * (right_ - left_) / 2,
        (bottom_ + top_) / 2 + ndcY * (top_ - bottom_) / 2, 1 };

    std::vector<const Frame*> pending { scene };
    while (!pending.empty()) {
        const Frame* frame = pending.back();
        pending.pop_back();
        for (const auto& child : frame->Children())
            pending.push_back(child.get());
        // Tested after the children are queued, since a frame that shows nothing may still have
        // children that do.
        if (frame->Visuals().empty())
            continue;
        const platform::Matrix4 toCamera = platform::Multiply(frame->WorldTransform(), *view);
        for (const auto& visual : frame->Visuals()) {
            const auto* mesh = dynamic_cast<const Mesh*>(visual.get());
            if (!mesh)
                continue;
            // Starts beyond any accepted depth, so a value still above back_ afterwards means that
            // no triangle was hit.
            float nearest = back_ + 1;
            for (const MeshGroup& group : mesh->Groups()) {
                const std::uint32_t perFace = std::max(3u, group.verticesPerFace);
                for (std::size_t f = 0; f + perFace <= group.faces.size(); f += perFace) {
                    // The same fan as in Project, so the triangles tested are those that are drawn
                    // before clipping.
                    for (std::uint32_t c = 1; c + 1 < perFace; ++c) {
                        const std::uint16_t i0 = group.faces[f];
                        const std::uint16_t i1 = group.faces[f + c];
                        const std::uint16_t i2 = group.faces[f + c + 1];
                        if (std::max({ i0, i1, i2 }) >= group.vertices.size())
                            continue;
                        // Where the ray from the eye through the point meets the triangle.
                        const Vector3 a = TransformPoint(group.vertices[i0].position, toCamera);
                        const Vector3 e1 = TransformPoint(group.vertices[i1].position, toCamera) - a;
                        const Vector3 e2 = TransformPoint(group.vertices[i2].position, toCamera) - a;
                        const Vector3 p = Cross(direction, e2);
                        // Near zero when the ray runs along the triangle's plane or the triangle
                        // has no area. Either sign is accepted, so a face is hit from behind too.
                        const float det = Dot(e1, p);
                        if (std::fabs(det) < 1e-12f)
                            continue;
                        // From the first corner to the eye, which is the origin.
                        const Vector3 s = Vector3 {} - a;
                        const float u = Dot(s, p) / det;
                        const Vector3 q = Cross(s, e1);
                        const float v = Dot(direction, q) / det;
                        const float t = Dot(e2, q) / det;
                        // u and v are the weights of the second and third corners; the point is
                        // inside when neither is negative and their sum is at most 1.
                        if (u < 0 || v < 0 || u + v > 1 || t < front_ || t > back_)
                            continue;
                        nearest = std::min(nearest, t);
                    }
                }
            }
            if (nearest <= back_)
                hits.push_back({ visual.get(), PathTo(*frame, scene), nearest });
        }
    }
    // Hits at equal depth keep the order in which the walk found them.
    std::stable_sort(hits.begin(), hits.end(), [](const PickHit& a, const PickHit& b) { return a.depth < b.depth; });
    return hits;
}

} // namespace puzzle::rm
