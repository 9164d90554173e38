#pragma once

#include "engine/core/Base.h"

#include <array>
#include <optional>
#include <string>

namespace engine {

// An object with a description and an 8.3 file name that can enter and leave the global
// ResourceList. Adds the operations Activate, Deactivate, Restart, Suspend, ReleaseData and
// RestoreData, in this order.
class Resource : public Base {
public:
    static constexpr ClassId kClassId = 0x2007;
    static constexpr std::size_t kFileNameField = 13;

    Resource() = default;
    explicit Resource(const char* name);
    Resource(const char* name, const char* description, const char* fileName);
    // Frees the description and leaves ResourceList.
    ~Resource() override;
    Resource(const Resource&) = delete;
    Resource& operator=(const Resource&) = delete;

    bool IsKindOf(std::uint32_t id) const override;
    ClassId GetClassId() const override;
    void ParseText(File& file) override;
    // The name, then the 13-byte file name; nothing while an error is set.
    void Load(BinaryFile& file) override;
    void Save(BinaryFile& file) override;

    // Pushes the object to the front of ResourceList (a second call adds a second entry).
    virtual void Activate();
    // Unlinks the first entry that holds the object; nothing when there is none.
    virtual void Deactivate();
    virtual void Restart();
    virtual void Suspend();
    // Releases device data (sound buffers, surfaces) while the application is paused.
    virtual void ReleaseData();
    // Rebuilds what ReleaseData released.
    virtual void RestoreData();

    // At most 12 characters are kept; null empties the field.
    void SetFileName(const char* name);
    std::string_view GetFileName() const { return fileName_.data(); }
    // Replaces the description with a copy of the text; null leaves it as it is.
    void SetDescription(const char* text);
    const std::optional<std::string>& GetDescription() const { return description_; }

private:
    std::optional<std::string> description_;
    std::array<char, kFileNameField> fileName_ {};
};

} // namespace engine
