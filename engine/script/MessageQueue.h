#pragma once

#include "engine/core/kaListNamedSL.h"
#include "engine/script/MessageRecord.h"

#include <array>
#include <cstdint>

namespace engine {

class Menu;

// The router of records aimed at menus: record 160 selects a menu of its own list by name, any
// other goes to the current menu's HandleEvent.
class MenuRouter {
public:
    static constexpr std::uint32_t kSelectMenu = 160;

    // True for record 160 (whether or not the menu was found); else the current menu's answer,
    // false when there is none.
    bool Route(MessageRecord& record);

    kaListNamedSL menus { true };
    Menu* current = nullptr;
    Menu* found = nullptr;
};

// A fixed table of records that scripts post into; full, it drops further records.
class MessageQueue {
public:
    static constexpr std::size_t kCapacity = 150;
    static constexpr std::uint32_t kMenuClass = 0x20E1;

    MessageQueue() { Reset(); }
    ~MessageQueue() { Reset(); }

    // The next free record, or null when all are in use.
    MessageRecord* NextSlot();
    // Copies the record into the next free one; dropped without notice when the queue is full.
    void Post(const MessageRecord& record);
    // Clears every record and the counts.
    void Reset();
    // Records for menus go to the router (the answer is its answer); any other record is not
    // handled and the answer is its target class.
    std::uint32_t Dispatch(MessageRecord& record);

    std::size_t Count() const { return count_; }
    const MessageRecord& At(std::size_t index) const { return records_[index]; }

    MenuRouter router;

private:
    std::array<MessageRecord, kCapacity> records_ {};
    std::size_t count_ = 0;
};

// The queue that the game application creates; PostMessageRecord drops records while there is none.
extern MessageQueue* ThePostQueue;
void PostMessageRecord(const MessageRecord& record);

} // namespace engine
