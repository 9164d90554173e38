/*
 * Holds a triangle mesh, with vertex arrays shared by index groups that each name one material,
 * and loads, saves, copies, culls and draws it. The source arrays keep model space, while
 * vertices_ and normals_ are working copies of equal length that software drawing overwrites. Draw
 * tests the bounding box, then either gives each group to the device with a world matrix or
 * lights, maps, transforms, clips and projects it here before the device or the rasteriser fills
 * it. Both paths use one static set of buffers, so just one mesh can be drawn at a time.
 */
#include "engine/model/BRep.h"

#include "engine/core/BinaryFile.h"
#include "engine/core/ErrorBox.h"
#include "engine/core/ErrorCode.h"
#include "engine/core/GlobalState.h"
#include "engine/core/TextFormat.h"
#include "engine/model/AnimUVController.h"
#include "engine/model/MaterialRecordIO.h"
#include "engine/render/DisplayOptions.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialLibrary.h"
#include "engine/render/PolygonClip.h"
#include "engine/render/Scene.h"
#include "engine/render/Screen.h"
#include "engine/render/ScreenDevice3D.h"
#include "engine/render/SoftwareRasteriser.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureManager.h"
#include "engine/render/VertexLighting.h"
#include "engine/render/VertexPipeline.h"

#include <algorithm>
#include <array>
#include <span>
#include <string>

namespace engine {

namespace {

// What the getters answer for a position out of range: a readable zero instead of null. No more
// than one vector, one coordinate pair or three indices may be read through such a pointer.
const std::array<Vector4, 1> kZeroVector {};
const std::array<TexCoord, 1> kZeroTexCoord {};
const std::array<std::uint16_t, 3> kZeroIndices {};

// The draw buffers, shared by every mesh. They grow to the largest group drawn, so that neither a
// large mesh nor the vertices that clipping adds can run past them.
struct DrawBuffers {
    // The device path's interleaved copy of the mesh, which a UV controller may rewrite.
    std::vector<platform::Vertex> deviceVertices;
    std::vector<Vector4> world;
    // The software path lights, transforms and projects here in place; the room behind the mesh's
    // own vertices is for those that clipping adds.
    std::vector<PipelineVertex> vertices;
    // The triangle indices that are left after near clipping, pointing into `vertices`.
    std::vector<std::uint16_t> clipped;
};

DrawBuffers& Buffers()
{
    static DrawBuffers buffers;
    return buffers;
}

// Given back, so that the memory a large mesh took does not stay.
[[maybe_unused]] const bool kBRepRegistered = globals::Register({ "Buffers()::buffers" }, [] { Buffers() = {}; });

void ShowFatal(const char* format, std::uint32_t value)
{
    ErrorBox::Show(ErrorBox::kStop, ErrorBox::kOk, FormatText(format, { std::to_string(value) }));
}

} // namespace

BRep::BRep(const char* name)
    : RenderNode(name)
{
}

bool BRep::IsKindOf(std::uint32_t id) const
{
    return id == kClassId || Resource::IsKindOf(id);
}

ClassId BRep::GetClassId() const
{
    return kClassId;
}

void BRep::ResetLinks(std::uint32_t unused)
{
    SceneNode::ResetLinks(unused);
    // Software drawing may have left transformed values in the working copies, and DrawByDevice
    // reads its positions and normals from them.
    vertices_ = sourceVertices_;
    normals_ = sourceNormals_;
}

// The pointer reaches from `first` to the end of the array and holds until the vertices are
// allocated again or freed.
const Vector4* BRep::GetVertices(std::uint32_t first) const
{
    return first < vertices_.size() ? &vertices_[first] : kZeroVector.data();
}

const Vector4* BRep::GetSourceVertices(std::uint32_t first) const
{
    return first < sourceVertices_.size() ? &sourceVertices_[first] : kZeroVector.data();
}

const Vector4* BRep::GetNormals(std::uint32_t first) const
{
    return first < normals_.size() ? &normals_[first] : kZeroVector.data();
}

const Vector4* BRep::GetSourceNormals(std::uint32_t first) const
{
    return first < sourceNormals_.size() ? &sourceNormals_[first] : kZeroVector.data();
}

const TexCoord* BRep::GetTexCoords(std::uint32_t first) const
{
    return first < texCoords_.size() ? &texCoords_[first] : kZeroTexCoord.data();
}

const std::uint16_t* BRep::GetIndices(std::uint32_t group, std::uint32_t first) const
{
    if (group >= groups_.size() || first >= groups_[group].indices.size())
        return kZeroIndices.data();
    return &groups_[group].indices[first];
}

std::uint32_t BRep::GetIndexCount(std::uint32_t group) const
{
    return group < groups_.size() ? static_cast<std::uint32_t>(groups_[group].indices.size()) : 0;
}

Material* BRep::GetMaterial(std::uint32_t group) const
{
    if (group >= groups_.size()) {
        // GetIndexCount and GetMaterialManagerIndex answer a bad group quietly with 0 or -1; here
        // it is reported, and the caller still has to cope with null.
        ShowFatal(kBadGroupMaterial, group);
        return nullptr;
    }
    return groups_[group].material;
}

void BRep::AnimateUV(Material* material, platform::Vertex* vertices, std::size_t vertexCount,
    const std::uint16_t* indices, std::size_t indexCount)
{
    if (controller_)
        controller_->Apply(material, vertices, vertexCount, indices, indexCount);
}

// The groups merely point at their materials, so no material is deleted here. The attribute, the
// bounds and the controller stay as they were.
void BRep::FreeData()
{
    vertexCount_ = 0;
    sourceVertices_.clear();
    vertices_.clear();
    sourceNormals_.clear();
    normals_.clear();
    texCoords_.clear();
    groups_.clear();
}

void BRep::AllocVertices(std::uint32_t count)
{
    // On a mesh that had vertices this drops the groups too, because their indices refer to the
    // old vertices. AllocGroups therefore has to come after this call.
    if (!sourceVertices_.empty())
        FreeData();
    // All five arrays get one length, since the drawing code reads them with the same vertex
    // number.
    vertexCount_ = count;
    sourceVertices_.assign(count, {});
    vertices_.assign(count, {});
    sourceNormals_.assign(count, {});
    normals_.assign(count, {});
    texCoords_.assign(count, {});
}

void BRep::AllocGroups(std::uint32_t count)
{
    // Replaces all groups, so indices and materials have to be set after this call.
    groups_.assign(count, {});
}

void BRep::AllocGroupIndices(std::uint32_t group, std::uint32_t count)
{
    if (group < groups_.size())
        groups_[group].indices.assign(count, 0);
}

// Room for as many values as AllocGroupIndices was given, or null for a bad group. Whoever fills
// it keeps each value below the vertex count, as nothing tests it afterwards.
std::uint16_t* BRep::GroupIndices(std::uint32_t group)
{
    return group < groups_.size() ? groups_[group].indices.data() : nullptr;
}

void BRep::SetMaterialManagerIndex(std::uint32_t group, int index)
{
    if (group >= groups_.size()) {
        ShowFatal(kBadGroupIndex, group);
        return;
    }
    groups_[group].materialIndex = index;
}

int BRep::GetMaterialManagerIndex(std::uint32_t group) const
{
    return group < groups_.size() ? groups_[group].materialIndex : -1;
}

void BRep::SetMaterial(std::uint32_t group, Material* material)
{
    if (group < groups_.size())
        groups_[group].material = material;
}

void BRep::CalcBounds()
{
    if (sourceVertices_.empty()) {
        boundsMin_ = boundsMax_ = { 0.0f, 0.0f, 0.0f, 1.0f };
        return;
    }
    // Starting from a real vertex keeps the origin out of the box: x values from 5 to 7 give 5 to
    // 7, where a start at zero would give 0 to 7. The box is in model space, and CullTest
    // transforms its corners.
    boundsMin_ = boundsMax_ = sourceVertices_[0];
    for (const Vector4& v : sourceVertices_) {
        boundsMin_ = { std::min(boundsMin_.x, v.x), std::min(boundsMin_.y, v.y), std::min(boundsMin_.z, v.z),
            std::min(boundsMin_.w, v.w) };
        boundsMax_ = { std::max(boundsMax_.x, v.x), std::max(boundsMax_.y, v.y), std::max(boundsMax_.z, v.z),
            std::max(boundsMax_.w, v.w) };
    }
}

namespace {

Vector4 GetVector(BinaryFile& file)
{
    Vector4 v;
    v.x = file.GetF32();
    v.y = file.GetF32();
    v.z = file.GetF32();
    v.w = file.GetF32();
    return v;
}

void PutVector(BinaryFile& file, const Vector4& v)
{
    file.PutF32(v.x);
    file.PutF32(v.y);
    file.PutF32(v.z);
    file.PutF32(v.w);
}

} // namespace

void BRep::Load(BinaryFile& file)
{
    Resource::Load(file);
    // A failure at any point empties the mesh, so no half-read arrays remain. When the file
    // reports no error of its own, the data was readable but did not fit the record, hence the
    // wrong-record code.
    if (!LoadBody(file)) {
        FreeData();
        SetError(file.HasError() ? file.GetError() : kErrorWrongRecord);
    }
}

// Reads in the exact order that Save writes. Each count is tested before it sizes an array, so a
// damaged record cannot ask for huge amounts of memory.
bool BRep::LoadBody(BinaryFile& file)
{
    if (file.GetFixedString(kTagField) != kTag)
        return false;
    attribute_ = file.GetF32();
    const std::uint32_t count = file.GetU32();
    if (file.HasError() || count > kMaxVertices)
        return false;
    AllocVertices(count);
    for (Vector4& v : sourceVertices_)
        v = GetVector(file);
    for (Vector4& n : sourceNormals_)
        n = GetVector(file);
    for (TexCoord& t : texCoords_) {
        t.u = file.GetF32();
        t.v = file.GetF32();
    }
    // The working copies start out equal to the source, so the device path can draw the mesh
    // before anything has transformed it.
    vertices_ = sourceVertices_;
    normals_ = sourceNormals_;
    boundsMin_ = GetVector(file);
    boundsMax_ = GetVector(file);
    const std::uint32_t groupCount = file.GetU32();
    if (file.HasError() || groupCount > kMaxGroups)
        return false;
    AllocGroups(groupCount);
    for (Group& group : groups_) {
        const std::uint32_t indexCount = file.GetU32();
        if (file.HasError() || indexCount > kMaxGroupIndices)
            return false;
        group.indices.resize(indexCount);
        for (std::uint16_t& index : group.indices) {
            index = file.GetU16();
            // The drawing code passes indices on without testing them, so a value at or beyond the
            // vertex count refuses the record here. With no vertices, any index does.
            if (index >= count)
                return false;
        }
        if (file.HasError())
            return false;
    }
    // A second loop because the materials stand behind the indices of all groups, in group order.
    for (Group& group : groups_) {
        StoredMaterial stored;
        if (!ReadMaterialRecord(file, stored))
            return false;
        group.material = stored.Resolve();
    }
    return !file.HasError();
}

void BRep::Save(BinaryFile& file)
{
    Resource::Save(file);
    file.PutFixedString(kTag, kTagField);
    file.PutF32(attribute_);
    file.PutU32(vertexCount_);
    // Written from the source arrays, so positions that drawing has transformed do not get into
    // the file.
    for (const Vector4& v : sourceVertices_)
        PutVector(file, v);
    for (const Vector4& n : sourceNormals_)
        PutVector(file, n);
    for (const TexCoord& t : texCoords_) {
        file.PutF32(t.u);
        file.PutF32(t.v);
    }
    PutVector(file, boundsMin_);
    PutVector(file, boundsMax_);
    file.PutU32(static_cast<std::uint32_t>(groups_.size()));
    for (const Group& group : groups_) {
        file.PutU32(static_cast<std::uint32_t>(group.indices.size()));
        for (const std::uint16_t index : group.indices)
            file.PutU16(index);
    }
    for (const Group& group : groups_)
        WriteMaterialRecord(file, group.material);
}

void BRep::CopyFrom(const BRep& other)
{
    attribute_ = other.GetAttribute();
    AllocVertices(other.vertexCount_);
    sourceVertices_ = other.sourceVertices_;
    sourceNormals_ = other.sourceNormals_;
    texCoords_ = other.texCoords_;
    vertices_ = sourceVertices_;
    normals_ = sourceNormals_;
    AllocGroups(static_cast<std::uint32_t>(other.groups_.size()));
    for (std::size_t g = 0; g < groups_.size(); ++g) {
        const Material* source = other.groups_[g].material;
        if (source) {
            // The copy takes over the record by value but shares the texture pointer. When the
            // library answers null, nobody has taken the new material, so it is deleted here and
            // the group stays without one.
            auto* copy = new Material(TheRenderer());
            copy->SetName(std::string(source->GetName()).c_str());
            copy->record = source->record;
            copy->texture = source->texture;
            copy->changed = true;
            groups_[g].material = TheMaterialLibrary().AddExisting(copy);
            if (!groups_[g].material)
                delete copy;
        }
        groups_[g].indices = other.groups_[g].indices;
        groups_[g].materialIndex = other.groups_[g].materialIndex;
    }
    // Shared, not copied: both meshes then play from one step counter, and drawing either of them
    // can advance it.
    controller_ = other.controller_;
    SetEnabled(other.IsEnabled() ? 1 : 0);
    boundsMin_ = other.boundsMin_;
    boundsMax_ = other.boundsMax_;
    SetName(std::string(other.GetName()).c_str());
}

// Returns true when the box lies wholly beyond one clip plane and the mesh can be skipped.
// `allInside` reports that no corner is beyond any plane, which spares DrawBySoftware its polygon
// clipping. The eight corners are taken to clip space, and each gets a code with one bit per
// plane.
bool BRep::CullTest(const DrawContext& context, bool& allInside) const
{
    allInside = false;
    // An empty plane mask counts as inside without a test.
    if (context.planeMask == 0) {
        allInside = true;
        return false;
    }
    if (!TheScene || TheScene->rasteriserFlag == 0)
        return false;
    // With softwareFlag set, `current` has to contain view and projection already; DrawBySoftware
    // makes the same choice when it transforms the points.
    const Matrix clip = context.softwareFlag ? context.current : context.current * context.viewProjection;
    const float cx = (boundsMin_.x + boundsMax_.x) / 2, cy = (boundsMin_.y + boundsMax_.y) / 2,
                cz = (boundsMin_.z + boundsMax_.z) / 2;
    const float hx = boundsMax_.x - cx, hy = boundsMax_.y - cy, hz = boundsMax_.z - cz;
    const bool rasteriser = TheDisplayOptions.renderMode == kRenderRasteriser;
    const Screen& screen = TheScreen();
    // For the rasteriser y is scaled before the test, by 1.33 on a 640 by 480 screen. A height of
    // 0 keeps the factor at 1 and avoids the division.
    const float aspect = rasteriser && screen.height ? static_cast<float>(screen.width) / screen.height : 1.0f;
    // `all` keeps the bits that the eight corners have in common, `any` those that at least one
    // has. Eight corners with x > w leave 16 in `all`, and the mesh is culled. If four of them are
    // inside, `all` is 0 and `any` is 16, so it is drawn with clipping. Corners beyond different
    // planes share no bit, and such a box is kept.
    std::uint32_t all = 0x3F;
    std::uint32_t any = 0;
    for (int corner = 0; corner < 8; ++corner) {
        // The bits of the corner number pick the signs: corner 5, binary 101, is +hx, -hy, +hz.
        const float px = cx + ((corner & 1) ? hx : -hx);
        const float py = cy + ((corner & 2) ? hy : -hy);
        const float pz = cz + ((corner & 4) ? hz : -hz);
        float out[4];
        for (int c = 0; c < 4; ++c)
            out[c] = px * clip[0][c] + py * clip[1][c] + pz * clip[2][c] + clip[3][c];
        const float x = out[0], y = out[1] * aspect, z = out[2], w = out[3];
        std::uint32_t code = 0;
        // At most one of the two depth bits is set. A z equal to w already counts as outside,
        // whereas x or y equal to w still counts as inside.
        if (z * w < 0)
            code |= 1;
        else if (w <= z)
            code |= 2;
        if (y > w)
            code |= 4;
        if (y < -w)
            code |= 8;
        if (x > w)
            code |= 16;
        if (x < -w)
            code |= 32;
        all &= code;
        any |= code;
    }
    allInside = any == 0;
    return all != 0;
}

// The matrix is ignored: the mesh is merely linked into the list, and nothing is transformed
// before Draw.
void BRep::Collect(SceneNode* list, Matrix)
{
    if (list)
        list->AppendLink(this);
}

void BRep::Draw(DrawContext& context)
{
    // Both early returns come before DrawChildren, so a disabled or culled mesh keeps the whole
    // branch below it from being drawn.
    if (!IsEnabled())
        return;
    bool allInside = false;
    if (CullTest(context, allInside))
        return;
    if (context.transformFlag)
        DrawByDevice(context);
    else
        DrawBySoftware(context, allInside);
    DrawChildren(context);
}

void BRep::DrawByDevice(DrawContext& context)
{
    platform::Device3D* device = TheDevice();
    if (!device)
        return;
    SetDeviceTransform(platform::TransformState::World, context.current);
    DrawBuffers& buffers = Buffers();
    for (Group& group : groups_) {
        if (group.indices.empty())
            continue;
        // Filled again for each group, because the controller maps coordinates in place and a
        // vertex used by two groups would start the second one from mapped values.
        buffers.deviceVertices.resize(vertexCount_);
        for (std::uint32_t i = 0; i < vertexCount_; ++i) {
            const Vector4& p = vertices_.empty() ? sourceVertices_[i] : vertices_[i];
            const Vector4& n = normals_.empty() ? sourceNormals_[i] : normals_[i];
            buffers.deviceVertices[i] = { p.x, p.y, p.z, n.x, n.y, n.z, texCoords_[i].u, texCoords_[i].v };
        }
        if (controller_)
            controller_->Apply(group.material, buffers.deviceVertices.data(), vertexCount_, group.indices.data(),
                group.indices.size());
        // Selected after the controller has run, since Apply may attach another frame's texture to
        // this material.
        if (group.material)
            group.material->Select(*device);
        if (device->DrawIndexedPrimitive(platform::PrimitiveType::TriangleList, buffers.deviceVertices, group.indices)
            != 0)
            ErrorBox::Show(ErrorBox::kStop, ErrorBox::kOk, FormatText(kDrawFailed, { GetName() }));
    }
}

void BRep::DrawBySoftware(DrawContext& context, bool allInside)
{
    if (vertexCount_ == 0)
        return;
    const Screen& screen = TheScreen();
    const bool rasteriser = TheDisplayOptions.renderMode == kRenderRasteriser;
    DrawBuffers& buffers = Buffers();
    const Vector4* positions = sourceVertices_.data();
    const Vector4* normals = sourceNormals_.data();
    // Without softwareFlag the points go to world space now and through viewProjection further
    // down, so lighting sees world positions. With it, the source points go through `current` in a
    // single step and lighting sees model space.
    if (!context.softwareFlag) {
        TransformVectors4(context.current, vertexCount_, sourceVertices_.data(), vertices_.data());
        positions = vertices_.data();
        // Normals are rotated just for lighting; without lightFlag the source normals are passed
        // on as they are.
        if (context.lightFlag) {
            normals_ = sourceNormals_;
            RotateNormals(context.current, vertexCount_, sourceNormals_.data(), normals_.data(), true);
            normals = normals_.data();
        }
    }
    const platform::LockedSurface& lock = screen.LockDescription();
    const RasterTarget target { lock.bits, lock.pitch, screen.width, screen.height };
    const ClipRect rect { 0, static_cast<float>(screen.height), static_cast<float>(screen.width), 0 };
    for (Group& group : groups_) {
        // Lighting reads the material, so a group without one is skipped here, while the device
        // path still draws it.
        if (group.indices.empty() || !group.material)
            continue;
        // Clipping adds at most two vertices a triangle and doubles the indices at most.
        const std::size_t vertexRoom = vertexCount_ + 2 * (group.indices.size() / 3);
        // The clipped indices are 16 bits wide, so a group whose worst case passes the vertex
        // limit is left out.
        if (vertexRoom > kMaxVertices)
            continue;
        // 100 vertices and 300 indices, which are 100 triangles, get room for 300 vertices and 600
        // indices.
        buffers.vertices.resize(vertexRoom);
        buffers.clipped.resize(2 * group.indices.size());
        LightVertices(context, *group.material, vertexCount_, positions, normals, buffers.vertices.data());
        // Set anew for each group, since mapping, clipping and projecting the group before has
        // overwritten the shared buffer.
        for (std::uint32_t i = 0; i < vertexCount_; ++i) {
            buffers.vertices[i].tu = texCoords_[i].u;
            buffers.vertices[i].tv = texCoords_[i].v;
        }
        // Has to run before clipping: Apply covers the mesh's own vertices, and those added at a
        // cut have to be derived from mapped coordinates.
        if (controller_)
            controller_->Apply(
                group.material, buffers.vertices.data(), vertexCount_, group.indices.data(), group.indices.size());
        TransformPoints(context.softwareFlag ? context.current : context.viewProjection, vertexCount_, positions,
            buffers.vertices.data());
        ClipBuffers clip { buffers.vertices.data(), vertexCount_, buffers.vertices.size(), group.indices.data(),
            group.indices.size(), buffers.clipped.data(), buffers.clipped.size() };
        // Comes before the projection because the division by w has no useful result for points at
        // or behind the eye. No indices left means that nothing of the group is in front of the
        // plane.
        ClipTrianglesNearPlane(clip);
        if (clip.indexCount == 0)
            continue;
        ProjectToScreen(clip.vertexCount, buffers.vertices.data(), screen.width, screen.height);
        if (!rasteriser) {
            platform::Device3D* device = TheDevice();
            if (!device)
                continue;
            // These vertices are already in screen space, so the device gets them as TLVertex and
            // applies no transform of its own.
            group.material->Select(*device);
            if (device->DrawIndexedPrimitive(platform::PrimitiveType::TriangleList,
                    std::span<const platform::TLVertex>(buffers.vertices.data(), clip.vertexCount),
                    { buffers.clipped.data(), clip.indexCount })
                != 0)
                ErrorBox::Show(ErrorBox::kStop, ErrorBox::kOk, FormatText(kDrawFailed, { GetName() }));
            continue;
        }
        // Whether the image has bits decides further down between the textured and the flat
        // versions of clipping and filling.
        const Texture* texture = group.material->texture;
        const TextureImage image = texture ? texture->Image() : TextureImage {};
        for (std::size_t t = 0; t + 2 < clip.indexCount; t += 3) {
            PipelineVertex triangle[3] = { buffers.vertices[buffers.clipped[t]],
                buffers.vertices[buffers.clipped[t + 1]], buffers.vertices[buffers.clipped[t + 2]] };
            // Twice the signed area on the screen, whose sign gives the winding. (0,0), (10,0),
            // (0,10) gives 100 and is skipped; with the last two corners swapped it gives -100 and
            // is drawn. A result of 0 passes this test.
            const float cross = (triangle[1].x - triangle[0].x) * (triangle[2].y - triangle[0].y)
                - (triangle[2].x - triangle[0].x) * (triangle[1].y - triangle[0].y);
            if (cross > 0)
                continue;
            PipelineVertex polygon[kMaxClipOutput];
            std::size_t corners = 3;
            // With the whole box inside the planes the triangle is taken over uncut. Otherwise the
            // four edges of the screen can turn it into a polygon of up to seven corners.
            if (allInside)
                std::copy(triangle, triangle + 3, polygon);
            else
                corners = image.bits ? ClipPolygonTextured(rect, polygon, triangle, 3)
                                     : ClipPolygon(rect, polygon, triangle, 3);
            // Fewer than three corners enclose no area, so the triangle lies off the screen.
            if (corners < 3)
                continue;
            if (image.bits)
                FillPolygonTexturedZ(target, polygon, corners, image);
            else
                FillPolygonFlatZ(target, polygon, corners);
        }
    }
}

} // namespace engine
