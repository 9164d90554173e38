#pragma once

#include "engine/core/Named.h"
#include "engine/script/Command.h"

#include <cstddef>
#include <cstdint>
#include <limits>

namespace engine {

class kaListBaseSL;

// A list of commands of the script language with its abort conditions. It runs either all its
// commands in one call (mode kRunAll) or in steps: each call goes on from the position the
// caller passes until a command asks to stop for now.
class Script : public Named {
public:
    static constexpr ClassId kClassId = 0x2302;
    static constexpr std::uint32_t kRunAll = 1;
    static constexpr std::uint32_t kSteps = 0;
    static constexpr std::size_t kNoPosition = std::numeric_limits<std::size_t>::max();
    // The most commands and abort conditions that a stored script may claim, each.
    static constexpr std::uint32_t kMaxStoredCommands = 65535;
    static constexpr const char* kEndIfWord = "ENDIF";

    Script() = default;
    ~Script() override;

    bool IsKindOf(std::uint32_t id) const override;
    ClassId GetClassId() const override;
    // A "{" block of command keywords, each read by TextCommandFactory. The braces that an IF or
    // ELSE opens are counted, so that only the block's own "}" ends it; a file that ends first,
    // and an IF without its ENDIF, report a syntax error.
    void ParseText(File& file) override;
    // The 32-byte name, mode (u32), flags (u8), the number of commands (u32) and each command,
    // the number of abort conditions (u32) and each of them; a command is its class id and its
    // record. Unknown command ids give no command.
    void Load(BinaryFile& file) override;
    void Save(BinaryFile& file) override;

    // Runs the script. All at once: every command, then false. In steps: the abort conditions
    // first (one that holds clears the position and hands control to the script of its target
    // in the target list, whose answer is returned; without one the answer is true); then from
    // the position (or the first command when there is none) command after command while each
    // answers true; true when the last one has run, false when one stopped the run, whose
    // position is then left in the cell, and false for a script without commands.
    bool Run(Object* context, std::size_t* position, std::uint32_t argument, const kaListBaseSL* targets);
    // Puts every command's run state back to its start.
    void Reset();
    // Abort conditions go to their own list, every other command to the commands. Takes ownership.
    void Append(Command* command);
    // Called by commands that read a "{" of the script's text.
    void OpenBlock() { ++nesting_; }

    const CommandList& Commands() const { return commands_; }
    const CommandList& AbortConditions() const { return aborts_; }

    std::uint32_t mode = kSteps;
    std::uint8_t flags = 1;
    // Set again whenever a run in steps moves past a command.
    bool started = true;

private:
    std::uint32_t nesting_ = 0;
    CommandList commands_;
    CommandList aborts_;
};

} // namespace engine
