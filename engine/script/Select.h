#pragma once

#include "engine/script/Command.h"
#include "engine/script/Operator.h"

#include <memory>

namespace engine {

// Runs one of up to 20 case commands, chosen by the value of its selector, and answers for it.
class Select : public Command {
public:
    static constexpr ClassId kClassId = 0x2417;
    static constexpr std::size_t kMaxCases = 20;
    // Selects inside the cases of selects, as deep as text may nest them.
    static constexpr int kMaxNesting = 8;

    bool IsKindOf(std::uint32_t id) const override;
    ClassId GetClassId() const override;
    // An expression, a "{" token, then one command per case up to "}"; cases past the 20th are
    // read and dropped. Commands that open or close blocks are refused in a case.
    void ParseText(File& file) override;
    // The selector's expression, the number of cases (u32), then each case as a stored command
    // (its class id, 0 for none, and its record), so that the cases survive the binary form.
    void Load(BinaryFile& file) override;
    void Save(BinaryFile& file) override;
    // True when the selector's value names no case or an empty one.
    bool Execute(Object* context, ScriptPosition& position, std::uint32_t argument) override;
    void Reset() override;

    std::unique_ptr<Operator> selector;
    CommandList cases;
};

} // namespace engine
