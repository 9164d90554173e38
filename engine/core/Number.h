#pragma once

#include "engine/core/Object.h"

namespace engine {

// One unsigned 32-bit value; its record is the value, its text one decimal token.
class Number : public Object {
public:
    static constexpr ClassId kClassId = 0x2005;

    bool IsKindOf(std::uint32_t id) const override;
    ClassId GetClassId() const override;
    void ParseText(File& file) override;
    void Load(BinaryFile& file) override;
    void Save(BinaryFile& file) override;

    std::uint32_t GetValue() const { return value_; }
    void SetValue(std::uint32_t value) { value_ = value; }

private:
    std::uint32_t value_ = 0;
};

} // namespace engine
