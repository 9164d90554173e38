#pragma once

#include "engine/core/Object.h"

#include <array>
#include <string_view>

namespace engine {

// An object with a name of at most 31 characters, stored as a 32-byte field.
class Named : public Object {
public:
    static constexpr ClassId kClassId = 0x2004;
    static constexpr std::size_t kNameField = 32;
    static constexpr const char* kNoName = "NONE";

    Named() = default;
    explicit Named(const char* name) { SetName(name); }

    bool IsKindOf(std::uint32_t id) const override;
    ClassId GetClassId() const override;
    // Reads the 32-byte name field.
    void Load(BinaryFile& file) override;
    // Writes the 32-byte name field.
    void Save(BinaryFile& file) override;

    // Null becomes "NONE"; a longer name keeps its first 31 characters.
    void SetName(const char* name);
    std::string_view GetName() const { return name_.data(); }

private:
    std::array<char, kNameField> name_ {};
};

} // namespace engine
