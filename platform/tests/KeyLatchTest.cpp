#include "platform/input/KeyLatch.h"

#include <cctype>
#include <gtest/gtest.h>
#include <string>

namespace {

using platform::KeyboardState;
using platform::KeyChanges;
using platform::KeyLatch;

constexpr std::uint8_t kKey = 30;

// What `reads` reads of the key show, one letter each: D down, u up.
std::string ReadKey(KeyLatch& latch, const KeyChanges& changes, int reads)
{
    std::string shown;
    KeyboardState state;
    for (int read = 0; read < reads; ++read) {
        latch.Read(changes, state);
        shown += state.keys[kKey] == platform::kDownBit ? 'D' : 'u';
    }
    return shown;
}

void Tap(KeyChanges& changes, int taps)
{
    for (int tap = 0; tap < taps; ++tap) {
        changes.Set(kKey, true);
        changes.Set(kKey, true); // a repeat changes nothing
        changes.Set(kKey, false);
    }
}

TEST(KeyLatch, HandsOutEachChangeOnceAndKeepsAtMostItsLimit)
{
    KeyChanges changes;
    KeyLatch latch;
    Tap(changes, 2);
    EXPECT_EQ(ReadKey(latch, changes, 5), "DuDuu");
    // Ten taps between two reads (a stalled frame) are all handed out, one change a read.
    Tap(changes, 10);
    EXPECT_EQ(ReadKey(latch, changes, 21), "DuDuDuDuDuDuDuDuDuDuu");
    // More taps than the latch keeps: the oldest are dropped in whole taps, the key ends up.
    Tap(changes, KeyLatch::kMostWaiting / 2 + 4);
    std::string expected;
    for (std::uint32_t change = 0; change < KeyLatch::kMostWaiting; ++change)
        expected += change % 2 == 0 ? 'D' : 'u';
    EXPECT_EQ(ReadKey(latch, changes, KeyLatch::kMostWaiting + 1), expected + "u");
    // A key held down and released and pressed again between two reads shows both changes.
    changes.Set(kKey, true);
    EXPECT_EQ(ReadKey(latch, changes, 1), "D");
    changes.Set(kKey, false);
    changes.Set(kKey, true);
    EXPECT_EQ(ReadKey(latch, changes, 3), "uDD");
}

// Changes of two keys, A and B, made one after another ('A' a press of A, 'a' its release; a space
// is a read in between), and what each read shows of the two (D down, u up).
TEST(KeyLatch, HandsOutTheChangesOfSeveralKeysInTheirOrder)
{
    constexpr std::uint8_t kA = 42; // a shift, say
    constexpr std::uint8_t kB = 30;
    struct Case {
        const char* what;
        const char* changes;
        const char* reads;
    };
    const Case cases[] = {
        { "a chord between two reads", "AB", "DD DD" },
        { "a shift released right after its letter, the shift read down before", "A Bba", "Du DD uu uu" },
        { "a shift and its letter pressed and released between two reads", "ABba", "DD uu uu" },
        { "two letters tapped one after the other", "AaBb", "Du uD uu" },
        { "a key held while another is tapped twice", "ABbBb", "DD Du DD Du" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KeyChanges changes;
        KeyLatch latch;
        KeyboardState state;
        std::string shown;
        const auto read = [&] {
            latch.Read(changes, state);
            shown
                += std::string(shown.empty() ? "" : " ") + (state.keys[kA] ? 'D' : 'u') + (state.keys[kB] ? 'D' : 'u');
        };
        for (const char* change = c.changes; *change; ++change) {
            if (*change == ' ')
                read();
            else
                changes.Set(std::tolower(*change) == 'a' ? kA : kB, std::isupper(*change) != 0);
        }
        while (shown.size() < std::string(c.reads).size())
            read();
        EXPECT_EQ(shown, c.reads);
    }
}

TEST(KeyLatch, SettlingDropsTheChangesMadeUntilThen)
{
    KeyChanges changes;
    KeyLatch latch;
    Tap(changes, 3);
    changes.Set(kKey, true);
    latch.Settle(changes);
    EXPECT_EQ(ReadKey(latch, changes, 2), "DD");
}

} // namespace
