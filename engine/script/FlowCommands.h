#pragma once

#include "engine/core/Named.h"
#include "engine/script/Command.h"
#include "engine/script/Operator.h"

#include <memory>

namespace engine {

// Stops a script that runs in steps when its condition is not 0; a script keeps these apart from
// its commands and tests them first on every call. The target names the object that then takes
// over; from text it has an empty name, which names nothing.
class AbortIf : public Command {
public:
    static constexpr ClassId kClassId = 0x2400;

    bool IsKindOf(std::uint32_t id) const override;
    ClassId GetClassId() const override;
    // An expression.
    void ParseText(File& file) override;
    // The condition's expression; a presence byte, then the target's 32-byte name when it is 1.
    void Load(BinaryFile& file) override;
    void Save(BinaryFile& file) override;
    // True when the condition is not 0.
    bool Execute(Object* context, ScriptPosition& position, std::uint32_t argument) override;

    std::unique_ptr<Operator> condition;
    std::unique_ptr<Named> target;
};

// The start of a block: when its condition is 0 the run skips to the block's Else or EndIf.
class If : public Command {
public:
    static constexpr ClassId kClassId = 0x240F;

    bool IsKindOf(std::uint32_t id) const override;
    ClassId GetClassId() const override;
    // An expression, then a "{" token; opensBlock tells whether it came.
    void ParseText(File& file) override;
    // The condition's expression.
    void Load(BinaryFile& file) override;
    void Save(BinaryFile& file) override;
    bool Execute(Object* context, ScriptPosition& position, std::uint32_t argument) override;

    std::unique_ptr<Operator> condition;
    bool opensBlock = false;
};

// The other branch of an If: reached from the branch before it, the run skips to the EndIf.
class Else : public Command {
public:
    static constexpr ClassId kClassId = 0x2409;

    bool IsKindOf(std::uint32_t id) const override;
    ClassId GetClassId() const override;
    // A "{" token; an "IF" there is put back, so that "ELSE IF" starts a nested If.
    void ParseText(File& file) override;
    bool Execute(Object* context, ScriptPosition& position, std::uint32_t argument) override;

    bool opensBlock = false;
};

// Does nothing; a case of a Select that runs nothing.
class EmptyCommand : public Command {
public:
    static constexpr ClassId kClassId = 0x240A;

    bool IsKindOf(std::uint32_t id) const override;
    ClassId GetClassId() const override;
    bool Execute(Object* context, ScriptPosition& position, std::uint32_t argument) override;
};

// The end of an If block. It only marks where skips stop: reaching it runs on with the command
// after it, so that the commands written after a block always run.
class EndIf : public Command {
public:
    static constexpr ClassId kClassId = 0x240B;

    bool IsKindOf(std::uint32_t id) const override;
    ClassId GetClassId() const override;
    bool Execute(Object* context, ScriptPosition& position, std::uint32_t argument) override;
};

} // namespace engine
