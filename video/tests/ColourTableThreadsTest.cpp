// The colour table is shared by every session of the process, and a host may run its sessions on
// several threads.
#include "video/display/ColourTable.h"

#include <gtest/gtest.h>
#include <latch>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using video::ColourTable;

// Each session does what binding a 565 surface does: it sets the format, then loads the table and
// reads it.
TEST(ColourTableThreads, SessionsBindingAtOnceFillTheTableOnce)
{
    constexpr int kSessions = 4;
    ColourTable table;
    std::mutex textsMutex;
    std::vector<std::string> texts;
    const auto debug = [&](const char* text) {
        std::lock_guard lock(textsMutex);
        texts.emplace_back(text);
    };
    std::latch start(kSessions);
    std::vector<std::uint16_t> firstEntries(kSessions);
    std::vector<std::thread> sessions;
    for (int i = 0; i < kSessions; ++i) {
        sessions.emplace_back([&, i] {
            start.arrive_and_wait();
            table.SetPixelFormat555(false);
            table.Load("", nullptr, debug);
            firstEntries[i] = table.Entries()[0];
        });
    }
    for (std::thread& session : sessions)
        session.join();

    EXPECT_TRUE(table.Filled());
    EXPECT_FALSE(table.IsRgb555(nullptr));
    EXPECT_EQ(texts,
        (std::vector<std::string> {
            "Start 565 color table initialization\n", "End 565 color table initialization\n" }));
    EXPECT_EQ(firstEntries, std::vector<std::uint16_t>(kSessions, 0x0440));
}

} // namespace
