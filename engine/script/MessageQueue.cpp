/*
 * Collects posted records in a fixed table, which is filled from the front and emptied as a whole
 * by Reset. Dispatch passes records for menus to the router.
 */
#include "engine/script/MessageQueue.h"

#include "engine/core/GlobalState.h"
#include "engine/core/Menu.h"

namespace engine {

MessageQueue* ThePostQueue = nullptr;

namespace {
[[maybe_unused]] const bool kMessageQueueRegistered = globals::RegisterValue("ThePostQueue", ThePostQueue);
} // namespace

bool MenuRouter::Route(MessageRecord& record)
{
    if (record.GetValue() == kSelectMenu) {
        // Null when no entry has the name or the entry is not a Menu; current stays as it was.
        found = dynamic_cast<Menu*>(menus.Find(record.targetName));
        return true;
    }
    return current && current->HandleEvent(&record);
}

MessageRecord* MessageQueue::NextSlot()
{
    if (count_ >= kCapacity)
        return nullptr;
    return &records_[count_++];
}

void MessageQueue::Post(const MessageRecord& record)
{
    if (MessageRecord* slot = NextSlot())
        *slot = record;
}

void MessageQueue::Reset()
{
    // Names, values and texts keep their old content. Post overwrites the whole slot, but a caller
    // filling one from NextSlot must set them itself.
    for (MessageRecord& record : records_) {
        record.SetValue(0);
        record.argument = 0;
        record.spare = 0;
        record.targetClass = 0;
    }
    count_ = 0;
}

std::uint32_t MessageQueue::Dispatch(MessageRecord& record)
{
    if (record.targetClass != kMenuClass)
        return record.targetClass;
    return router.Route(record) ? 1 : 0;
}

void PostMessageRecord(const MessageRecord& record)
{
    if (ThePostQueue)
        ThePostQueue->Post(record);
}

} // namespace engine
