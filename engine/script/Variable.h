#pragma once

#include "engine/core/Named.h"

#include <cstdint>

namespace engine {

// A named variable of the script language; its record is the 32-byte name.
class Variable : public Named {
public:
    static constexpr ClassId kClassId = 0x2303;

    bool IsKindOf(std::uint32_t id) const override;
    ClassId GetClassId() const override;
};

// A variable holding a signed 32-bit value. Record: the name, then the value (4 bytes); text: one
// decimal token.
class IntegerVariable : public Variable {
public:
    static constexpr ClassId kClassId = 0x2304;

    IntegerVariable() = default;
    IntegerVariable(const char* name, std::int32_t value);

    bool IsKindOf(std::uint32_t id) const override;
    ClassId GetClassId() const override;
    // A token that is no number, or a number outside 32 bits, reports a syntax error and leaves 0.
    void ParseText(File& file) override;
    void Load(BinaryFile& file) override;
    void Save(BinaryFile& file) override;

    virtual void SetValue(std::int32_t value) { value_ = value; }
    virtual std::int32_t GetValue() const { return value_; }

private:
    std::int32_t value_ = 0;
};

} // namespace engine
