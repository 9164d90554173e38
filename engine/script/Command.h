#pragma once

#include "engine/core/Object.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class Command;

using CommandList = std::vector<std::unique_ptr<Command>>;

// Where a run of a script stands: the index of the current command in the script's commands. A
// command may move it; Script::Run goes on after the command it then points at.
class ScriptPosition {
public:
    ScriptPosition(const CommandList& commands, std::size_t index)
        : commands_(commands)
        , index_(index)
    {
    }

    std::size_t Index() const { return index_; }
    void SetIndex(std::size_t index) { index_ = index; }
    // True on the last command and past the end.
    bool AtLastOrPast() const { return index_ + 1 >= commands_.size(); }

    // The skip of a false If and of every Else reached: moves on command by command from here,
    // counting the If blocks it enters, and stops on the Else or EndIf that closes the block it
    // started in (an EndIf at depth 0 stops it, one deeper closes a nested block). A skip that
    // runs off the end stops past the last command.
    void SkipForward();

private:
    const CommandList& commands_;
    std::size_t index_;
};

// A command of the script language. Its own record is empty.
class Command : public Object {
public:
    static constexpr ClassId kClassId = 0x2300;

    bool IsKindOf(std::uint32_t id) const override;
    ClassId GetClassId() const override;
    void Load(BinaryFile& file) override;
    void Save(BinaryFile& file) override;

    // Runs the command. True: the script goes on with the next command; false: it stops here for
    // now. The context and the argument come from Script::Run.
    virtual bool Execute(Object* context, ScriptPosition& position, std::uint32_t argument) = 0;
    // Puts the command's own run state back to its start (a text's frame counter).
    virtual void Reset() { }
};

} // namespace engine
