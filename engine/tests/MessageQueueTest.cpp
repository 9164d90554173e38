/*
 * Parses one-line messages, stores them in a queue of fixed size and dispatches them to menus. A
 * record is filled by ParseLine or ParseText, copied into the queue by Post, and routed by
 * Dispatch according to its target class and number. PostMessageRecord reaches the queue through
 * the global ThePostQueue, which may be null.
 */
#include "engine/app/MessageQueue.h"

#include "engine/app/Menu.h"
#include "engine/core/File.h"
#include "engine/testing/TestPlatform.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(MessageRecord, ReadsEitherForm)
{
    struct Case {
        const char* line;
        bool read;
        std::uint32_t number;
        const char* target;
        const char* second;
        std::uint32_t value1, value2, value3;
        const char* text;
    };
    // These strings are locals because the case table keeps only a c_str() pointer to the line.
    // The 40-letter name is cut short, yet the whole word is consumed, so B still lands in
    // secondName.
    const std::string longName(40, 'N');
    const std::string longLine = "7 " + longName + " B 1 2";
    const Case cases[] = {
        { "160 MENU_MAIN X 0 0 0", true, 160, "MENU_MAIN", "X", 0, 0, 0, "" },
        { "5 A B 7 WORD", true, 5, "A", "B", 7, 0, 0, "WORD" },
        { "5 A B 7 8", true, 5, "A", "B", 7, 8, 0, "" }, // five fields are enough
        { longLine.c_str(), true, 7, "NNNNNNNNNNNNNNNNNNNNNNNNNNNNNNN", "B", 1, 2, 0, "" },
        { "-1 A B 2 3 4", true, 0xFFFFFFFF, "A", "B", 2, 3, 4, "" },
        { "X A B 1 2", false, 0, "", "", 0, 0, 0, "" },
        { "5 A B", false, 0, "", "", 0, 0, 0, "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // A fresh record for each line: after a refused one the fields still have their starting
        // values, so "5 A B" leaves the number 0 although the 5 could be read.
        MessageRecord record;
        EXPECT_EQ(record.ParseLine(c.line), c.read);
        EXPECT_EQ(record.GetValue(), c.number);
        EXPECT_EQ(record.targetName, c.target);
        EXPECT_EQ(record.secondName, c.second);
        EXPECT_EQ(record.value1, c.value1);
        EXPECT_EQ(record.value2, c.value2);
        EXPECT_EQ(record.value3, c.value3);
        EXPECT_EQ(record.text, c.text);
    }
}

TEST(MessageRecord, ParseTextReadsOneLine)
{
    test::TestPlatform env;
    // The comment line and the leading blanks are skipped, and the first read stops at the end of
    // its line so that the second starts at 5.
    env.folder.Write("m.txt", "# message\n  160   MENU_MAIN X 0 0 0\n5 A B 7 WORD\n");
    File file;
    ASSERT_TRUE(file.Open(env.folder.Prefix().c_str(), "m.txt", File::kRead, false));
    MessageRecord first;
    first.ParseText(file);
    EXPECT_EQ(first.GetValue(), 160u);
    MessageRecord second;
    second.ParseText(file);
    EXPECT_EQ(second.text, "WORD");
    EXPECT_EQ(second.GetClassId(), 0x206D);
    EXPECT_TRUE(second.IsKindOf(Number::kClassId));
}

TEST(MessageQueue, DropsPostsWhenFull)
{
    MessageQueue queue;
    MessageRecord record;
    // 151 posts are one more than fits: number 150 is dropped and slot 149 keeps 149. One record
    // is reused for all the posts, so the queue must hold copies.
    for (std::uint32_t i = 0; i < 151; ++i) {
        record.SetValue(i);
        queue.Post(record);
    }
    EXPECT_EQ(queue.Count(), 150u);
    EXPECT_EQ(queue.At(149).GetValue(), 149u);
    EXPECT_EQ(queue.NextSlot(), nullptr);
    queue.Reset();
    EXPECT_EQ(queue.Count(), 0u);
    EXPECT_EQ(queue.At(0).GetValue(), 0u);
}

TEST(MessageQueue, DispatchesByTargetClass)
{
    struct Listener : Menu {
        using Menu::Menu;
        bool HandleEvent(MessageRecord* event) override
        {
            handled = event->GetValue();
            return true;
        }
        std::uint32_t handled = 0;
    };
    MessageQueue queue;
    auto* listener = new Listener("MENU_MAIN");
    queue.router.menus.Append(listener);
    MessageRecord record;
    record.ParseLine("160 menu_main X 0 0 0");
    EXPECT_EQ(queue.Dispatch(record), 0x0u); // no target class: not handled
    record.targetClass = 0x2002;
    EXPECT_EQ(queue.Dispatch(record), 0x2002u);
    record.targetClass = MessageQueue::kMenuClass;
    EXPECT_EQ(queue.Dispatch(record), 1u);
    EXPECT_EQ(queue.router.found, listener);
    // Number 12 goes to the current menu's HandleEvent, while 160 above went by the target name,
    // matched without regard to case.
    record.SetValue(12);
    EXPECT_EQ(queue.Dispatch(record), 0u); // no current menu
    queue.router.current = listener;
    EXPECT_EQ(queue.Dispatch(record), 1u);
    EXPECT_EQ(listener->handled, 12u);
}

TEST(MessageQueue, PostMessageRecordNeedsTheQueue)
{
    MessageRecord record;
    PostMessageRecord(record); // no queue yet: dropped
    MessageQueue queue;
    ThePostQueue = &queue;
    PostMessageRecord(record);
    // The queue is a local, so the global must not go on pointing to it after the test.
    ThePostQueue = nullptr;
    EXPECT_EQ(queue.Count(), 1u);
}

} // namespace
} // namespace engine
