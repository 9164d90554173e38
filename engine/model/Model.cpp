/*
 * Keeps a model as an owned list of mesh parts and moves it to and from a record of tag, count and
 * parts. Activate passes Load, Save and the mesh reader to ActivateFromCache as callbacks, with a
 * filled part list as the sign that there is something to show for it. Deactivate empties the list
 * again.
 */
#include "engine/model/Model.h"

#include "engine/core/BinaryFile.h"
#include "engine/core/ErrorCode.h"
#include "engine/model/AssetCache.h"
#include "engine/model/XMeshReader.h"

namespace engine {

Model::Model(const char* folder, const char* fileName)
    : Resource("", folder, fileName)
{
}

bool Model::IsKindOf(std::uint32_t id) const
{
    return id == kClassId || Resource::IsKindOf(id);
}

ClassId Model::GetClassId() const
{
    return kClassId;
}

void Model::Load(BinaryFile& file)
{
    Resource::Load(file);
    if (file.GetFixedString(kTagField) != kTag) {
        SetError(kErrorWrongRecord);
        return;
    }
    const std::uint32_t count = file.GetU32();
    if (file.HasError() || count > kMaxParts) {
        SetError(file.HasError() ? file.GetError() : kErrorWrongRecord);
        return;
    }
    std::vector<std::unique_ptr<BRep>> read;
    for (std::uint32_t i = 0; i < count; ++i) {
        read.push_back(std::make_unique<BRep>());
        read.back()->Load(file);
        if (read.back()->HasError()) {
            // The part's error becomes the model's, and reading stops because the start of the
            // next part is no longer known.
            SetError(read.back()->GetError());
            break;
        }
    }
    // Parts already present are kept and the ones just read are dropped.
    if (parts_.empty())
        parts_ = std::move(read);
}

void Model::Save(BinaryFile& file)
{
    Resource::Save(file);
    file.PutFixedString(kTag, kTagField);
    file.PutU32(static_cast<std::uint32_t>(parts_.size()));
    for (const auto& part : parts_)
        part->Save(file);
}

void Model::Activate()
{
    ActivateFromCache(*this,
        { kCacheExtension, kCacheTitle, [this](BinaryFile& file) { Load(file); },
            [this](const std::string& path) { ReadXMesh(*this, path); }, [this] { return !parts_.empty(); },
            [this](BinaryFile& file) { Save(file); } });
}

void Model::Deactivate()
{
    for (auto& part : parts_)
        part->Deactivate();
    parts_.clear();
}

// `other` must be a different model, because the list is cleared before it is read.
void Model::CopyFrom(const Model& other)
{
    parts_.clear();
    for (const auto& part : other.parts_) {
        parts_.push_back(std::make_unique<BRep>());
        parts_.back()->CopyFrom(*part);
    }
}

} // namespace engine
