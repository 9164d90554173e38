/*
 * Turns three key tables into one node matrix and moves those tables to and from a binary record.
 * ResetLinks picks a key from each table by the driver's frame number and builds `local`; Collect
 * then applies `local` to the chained nodes, so ResetLinks has to come first in a frame. Keys are
 * not blended, and their time fields are stored but not consulted when picking. LoadBody and Save
 * walk the same field order, so a change to one needs the same change in the other.
 */
#include "engine/model/KeyframeTransform.h"

#include "engine/core/BinaryFile.h"
#include "engine/core/ErrorCode.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// The key of frame k in a table of `count` keys (count > 0).
std::size_t KeyIndex(float frame, std::size_t count)
{
    // Written as a negated test so that a NaN frame also ends at key 0 instead of reaching the
    // cast below.
    if (!(frame > 0.0f))
        return 0;
    const float last = static_cast<float>(count - 1);
    // The fraction is dropped: with 10 keys, frame 3.7 gives key 3 and frame 12 gives key 9.
    // Comparing before the cast keeps a huge frame out of the integer conversion.
    return frame >= last ? count - 1 : static_cast<std::size_t>(frame);
}

} // namespace

bool KeyframeTransform::IsKindOf(std::uint32_t id) const
{
    return id == kClassId || AnimateTransform::IsKindOf(id);
}

ClassId KeyframeTransform::GetClassId() const
{
    return kClassId;
}

void KeyframeTransform::SetMeshReference(std::string_view name)
{
    // Leaves one byte of the record's field for a terminating zero.
    meshReference_ = std::string(name.substr(0, kMeshReferenceField - 1));
}

Matrix KeyframeTransform::RotationFromKey(const RotationKey& key)
{
    // Rounding can push w just past 1, where acos answers NaN and would spoil the whole matrix.
    const float w = std::clamp(key.w, -1.0f, 1.0f);
    const float half = std::acos(w);
    const float theta = 2.0f * half;
    const float s = std::sin(half);
    float a = 0.0f, b = 0.0f, c = 0.0f;
    // With almost no rotation the axis can't be recovered from the key. It stays zero, and as C is
    // then about 1 the result is the identity.
    if (std::fabs(s) > 0.00001f) {
        a = key.x / s;
        b = key.y / s;
        c = key.z / s;
    }
    const float C = std::cos(theta), S = std::sin(theta), t = 1.0f - C;
    Matrix m = Matrix::Identity();
    // Example: z = w = 0.7071 gives c = 1, C = 0 and S = 1, so the first row is (0, -1, 0) and the
    // second (1, 0, 0).
    m[0] = { a * a + (1 - a * a) * C, a * b * t - c * S, a * c * t + b * S, 0.0f };
    m[1] = { a * b * t + c * S, b * b + (1 - b * b) * C, b * c * t - a * S, 0.0f };
    m[2] = { a * c * t - b * S, b * c * t + a * S, c * c + (1 - c * c) * C, 0.0f };
    return m;
}

void KeyframeTransform::ResetLinks(std::uint32_t unused)
{
    if (!driver_)
        return;
    SceneNode::ResetLinks(unused);
    // KeyIndex needs at least one key, so a single empty table makes the node fall back to its
    // stored matrix and ignore the other two.
    if (rotationKeys.empty() || scaleKeys.empty() || positionKeys.empty()) {
        local = matrix;
        return;
    }
    const float frame = driver_->CurrentFrame();
    // Each table is clamped by its own size: at frame 20, 30 rotation keys and one scale key give
    // rotation key 20 and scale key 0.
    const RotationKey& r = rotationKeys[KeyIndex(frame, rotationKeys.size())];
    const ScaleKey& s = scaleKeys[KeyIndex(frame, scaleKeys.size())];
    const PositionKey& p = positionKeys[KeyIndex(frame, positionKeys.size())];
    Matrix scale = Matrix::Identity();
    scale[0][0] = s.x;
    scale[1][1] = s.y;
    scale[2][2] = s.z;
    Matrix translate = Matrix::Identity();
    translate[3] = { p.x, p.y, p.z, 1.0f };
    // Row vectors meet the leftmost factor first: the scale works along the unrotated axes, and
    // the translation is neither scaled nor turned.
    local = scale * RotationFromKey(r) * translate;
}

void KeyframeTransform::Collect(SceneNode* list, Matrix)
{
    // The chain is transformed even when there is no list to append it to.
    TransformChain(local);
    if (list)
        list->AppendLink(ProcessingLink());
}

// The driver and `local` are not copied, so the copy needs a driver of its own and a ResetLinks
// before `local` matches its keys.
void KeyframeTransform::CopyFrom(const KeyframeTransform& other)
{
    matrix = other.matrix;
    rotationKeys = other.rotationKeys;
    scaleKeys = other.scaleKeys;
    positionKeys = other.positionKeys;
    length = other.length;
    meshReference_ = other.meshReference_;
    SetName(std::string(other.GetName()).c_str());
}

void KeyframeTransform::Load(BinaryFile& file)
{
    Resource::Load(file);
    if (!LoadBody(file))
        SetError(file.HasError() ? file.GetError() : kErrorWrongRecord);
}

bool KeyframeTransform::LoadBody(BinaryFile& file)
{
    if (file.GetFixedString(kTagField) != kTag)
        return false;
    SetMeshReference(file.GetFixedString(kMeshReferenceField));
    length = file.GetF32();
    for (auto& row : matrix.m)
        for (float& value : row)
            value = file.GetF32();
    std::uint32_t count = file.GetU32();
    if (file.HasError() || count > kMaxKeys)
        return false;
    AllocRotationKeys(count);
    // Braces evaluate left to right, which ties the reads to the order of the struct's fields.
    for (RotationKey& k : rotationKeys)
        k = { file.GetF32(), file.GetF32(), file.GetF32(), file.GetF32(), file.GetF32() };
    count = file.GetU32();
    if (file.HasError() || count > kMaxKeys)
        return false;
    AllocScaleKeys(count);
    for (ScaleKey& k : scaleKeys)
        k = { file.GetF32(), file.GetF32(), file.GetF32(), file.GetF32() };
    count = file.GetU32();
    if (file.HasError() || count > kMaxKeys)
        return false;
    AllocPositionKeys(count);
    for (PositionKey& k : positionKeys)
        k = { file.GetF32(), file.GetF32(), file.GetF32(), file.GetF32(), file.GetF32() };
    return !file.HasError();
}

void KeyframeTransform::Save(BinaryFile& file)
{
    Resource::Save(file);
    file.PutFixedString(kTag, kTagField);
    file.PutFixedString(meshReference_, kMeshReferenceField);
    file.PutF32(length);
    for (const auto& row : matrix.m)
        for (const float value : row)
            file.PutF32(value);
    file.PutU32(static_cast<std::uint32_t>(rotationKeys.size()));
    for (const RotationKey& k : rotationKeys)
        for (const float v : { k.time, k.x, k.y, k.z, k.w })
            file.PutF32(v);
    file.PutU32(static_cast<std::uint32_t>(scaleKeys.size()));
    for (const ScaleKey& k : scaleKeys)
        for (const float v : { k.time, k.x, k.y, k.z })
            file.PutF32(v);
    file.PutU32(static_cast<std::uint32_t>(positionKeys.size()));
    // The unused float is written too, because LoadBody reads five floats for each position key.
    for (const PositionKey& k : positionKeys)
        for (const float v : { k.time, k.x, k.y, k.z, k.unused })
            file.PutF32(v);
}

} // namespace engine
