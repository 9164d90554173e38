#pragma once

#include "engine/core/Resource.h"
#include "engine/model/BRep.h"

#include <memory>
#include <vector>

namespace engine {

// One loaded 3D model: its mesh parts in file order, read from its X file or from the binary
// cache (".kax") beside it.
class Model : public Resource {
public:
    static constexpr ClassId kClassId = 0x206B;
    static constexpr const char* kTag = "Model";
    static constexpr std::size_t kTagField = 32;
    static constexpr const char* kCacheTitle = "Tessaron Binary Model File";
    static constexpr std::string_view kCacheExtension = ".kax";
    // More parts than any model has; a record that claims more is refused.
    static constexpr std::uint32_t kMaxParts = 1024;

    // folder (the description) and the model's file name.
    Model(const char* folder, const char* fileName);

    bool IsKindOf(std::uint32_t id) const override;
    ClassId GetClassId() const override;
    // The record: Resource record, tag, part count and the parts. A wrong tag sets 0xE0070002, a
    // failing part passes its error on. A model that already has parts reads the parts of the
    // record and drops them, so that the file stays in step, and keeps its own.
    void Load(BinaryFile& file) override;
    void Save(BinaryFile& file) override;
    // Reads the parts from the cache or the X file (and rewrites the cache after the X file).
    void Activate() override;
    // Frees every part.
    void Deactivate() override;
    void Restart() override { }
    void Suspend() override { }
    void ReleaseData() override { }
    void RestoreData() override { }

    // Deep copies of the other model's parts, each with materials of its own.
    void CopyFrom(const Model& other);
    // Replaces the parts.
    void SetParts(std::vector<std::unique_ptr<BRep>> parts) { parts_ = std::move(parts); }

    std::size_t PartCount() const { return parts_.size(); }
    BRep* Part(std::size_t i) const { return i < parts_.size() ? parts_[i].get() : nullptr; }

private:
    std::vector<std::unique_ptr<BRep>> parts_;
};

} // namespace engine
