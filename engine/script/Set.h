#pragma once

#include "engine/script/Command.h"
#include "engine/script/Operator.h"

#include <memory>

namespace engine {

// Evaluates an expression, normally an assignment such as "X += 2".
class Set : public Command {
public:
    static constexpr ClassId kClassId = 0x2418;

    bool IsKindOf(std::uint32_t id) const override;
    ClassId GetClassId() const override;
    // An expression.
    void ParseText(File& file) override;
    // The expression's binary form.
    void Load(BinaryFile& file) override;
    void Save(BinaryFile& file) override;
    bool Execute(Object* context, ScriptPosition& position, std::uint32_t argument) override;

    std::unique_ptr<Operator> expression;
};

} // namespace engine
