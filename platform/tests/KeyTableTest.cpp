/*
 * Checks that the key table gives each key one name and one scan code, and that the SDL conversion
 * agrees with it. The first test walks the table to collect names and codes, then looks for the
 * bindable codes among them. The second compares the table with the codes the SDL conversion can
 * reach, in both directions.
 */
#include "platform/input/KeyTable.h"

#include "platform/input/sdl/SdlKeyTable.h"

#include <gtest/gtest.h>
#include <set>
#include <string>

namespace {

using namespace platform;

// The keys a player can bind, as (scan code, key) pairs of the controller configuration.
constexpr int kBindableScanCodes[] = { 11, 2, 3, 4, 5, 6, 7, 8, 9, 10, 30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38,
    50, 49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44, 12, 13, 51, 52, 43, 1, 14, 15, 26, 27, 28, 29, 157, 39, 40,
    41, 42, 54, 53, 56, 184, 59, 60, 61, 62, 63, 64, 65, 66, 67, 68, 87, 88, 57, 82, 79, 80, 81, 75, 76, 77, 71, 72, 73,
    78, 74, 181, 55, 83, 199, 200, 208, 203, 205, 207, 201, 209 };

TEST(KeyTable, NamesAndCodesAreUniqueAndCoverEveryBindableKey)
{
    static_assert(std::size(kBindableScanCodes) == 93);
    std::set<std::string> names;
    std::set<int> codes;
    for (const KeyName& key : KeyTable()) {
        EXPECT_TRUE(names.insert(key.name).second) << key.name;
        EXPECT_TRUE(codes.insert(key.scanCode).second) << key.name;
        // Compares addresses, so a lookup must return the table's own entry; an equal copy would
        // fail.
        EXPECT_EQ(FindKey(key.name), &key);
    }
    for (const int code : kBindableScanCodes)
        EXPECT_TRUE(codes.count(code)) << code;
    EXPECT_EQ(FindKey("home")->scanCode, 199);
    EXPECT_EQ(FindKey("q")->virtualKey, std::uint32_t('Q'));
    EXPECT_EQ(FindKey("F1")->virtualKey, 0x70u);
    EXPECT_EQ(FindKey("UP")->virtualKey, 0u);
    EXPECT_EQ(FindKey("UPP"), nullptr);
}

TEST(SdlKeyTable, EverySdlKeyLandsOnANamedKeyAndEveryNamedKeyHasOne)
{
    std::set<int> named;
    for (const KeyName& key : KeyTable())
        named.insert(key.scanCode);
    std::set<int> reached;
    for (int sdl = -1; sdl < 600; ++sdl) {
        // Zero means no key, so it is skipped. The range starts at -1 to include a number below
        // the valid ones.
        if (const std::uint8_t code = sdl::ScanCodeFromSdl(sdl)) {
            EXPECT_TRUE(reached.insert(code).second) << "two SDL keys give " << int(code);
            EXPECT_TRUE(named.count(code)) << code;
        }
    }
    EXPECT_EQ(reached, named);
}

} // namespace
