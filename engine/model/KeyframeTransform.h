#pragma once

#include "engine/render/SceneNode.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class BinaryFile;

// What selects the keys of keyframe nodes: an object's snippet animation answers its current frame.
class KeyframeDriver {
public:
    virtual ~KeyframeDriver() = default;
    virtual float CurrentFrame() const = 0;
};

// A transform node animated by keys read from an X file: rotation, scale and position keys, one
// per frame. Once a frame its transform becomes scale x rotation x translation of the keys at the
// driver's frame number.
class KeyframeTransform : public AnimateTransform {
public:
    static constexpr ClassId kClassId = 0x2103;
    static constexpr const char* kTag = "KeyframeTransform";
    static constexpr std::size_t kTagField = 32;
    static constexpr std::size_t kMeshReferenceField = 256;
    // More keys than any animation of the game has; a record that claims more is refused before
    // anything is allocated for it.
    static constexpr std::uint32_t kMaxKeys = 100000;

    struct RotationKey {
        float time = 0.0f;
        float x = 0.0f;
        float y = 0.0f;
        float z = 0.0f;
        float w = 0.0f;
    };
    struct ScaleKey {
        float time = 0.0f;
        float x = 0.0f;
        float y = 0.0f;
        float z = 0.0f;
    };
    struct PositionKey {
        float time = 0.0f;
        float x = 0.0f;
        float y = 0.0f;
        float z = 0.0f;
        float unused = 0.0f;
    };

    using AnimateTransform::AnimateTransform;

    bool IsKindOf(std::uint32_t id) const override;
    ClassId GetClassId() const override;
    // The record: tag, mesh reference, length, matrix and the three key tables. A wrong tag, a
    // count beyond the limit or a short file sets 0xE0070002 (the file's own error when it ran
    // short).
    void Load(BinaryFile& file) override;
    void Save(BinaryFile& file) override;
    void Restart() override { }
    void Suspend() override { }
    void ReleaseData() override { }
    void RestoreData() override { }

    // Evaluates `local` from the keys at the driver's frame (nothing without a driver). A frame
    // beyond the last key uses the last key, a negative one the first.
    void ResetLinks(std::uint32_t unused) override;
    void GetMatrix(Matrix& out) const override { out = local; }
    // Multiplies the current vertices and normals of the nodes chained after this one by `local`
    // and appends the chain to `list`.
    void Collect(SceneNode* list, Matrix matrix) override;

    void AllocRotationKeys(std::uint32_t count) { rotationKeys.assign(count, {}); }
    void AllocScaleKeys(std::uint32_t count) { scaleKeys.assign(count, {}); }
    void AllocPositionKeys(std::uint32_t count) { positionKeys.assign(count, {}); }
    RotationKey* GetRotationKey(std::uint32_t i) { return i < rotationKeys.size() ? &rotationKeys[i] : nullptr; }
    ScaleKey* GetScaleKey(std::uint32_t i) { return i < scaleKeys.size() ? &scaleKeys[i] : nullptr; }
    PositionKey* GetPositionKey(std::uint32_t i) { return i < positionKeys.size() ? &positionKeys[i] : nullptr; }
    void SetLength(float first, float last) { length = last - first; }
    // Matrix, keys, mesh reference and name.
    void CopyFrom(const KeyframeTransform& other);

    void SetMeshReference(std::string_view name);
    const std::string& MeshReference() const { return meshReference_; }
    void SetDriver(const KeyframeDriver* driver) { driver_ = driver; }
    const KeyframeDriver* Driver() const { return driver_; }

    // The rotation of a unit quaternion (w, x, y, z) as a matrix for row vectors.
    static Matrix RotationFromKey(const RotationKey& key);

    Matrix local = Matrix::Identity();
    float length = 0.0f;
    std::vector<RotationKey> rotationKeys;
    std::vector<ScaleKey> scaleKeys;
    std::vector<PositionKey> positionKeys;

private:
    bool LoadBody(BinaryFile& file);

    std::string meshReference_;
    const KeyframeDriver* driver_ = nullptr;
};

} // namespace engine
