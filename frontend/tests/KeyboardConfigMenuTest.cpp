#include "frontend/menus/KeyboardConfigMenu.h"

#include "engine/core/GlobalLists.h"
#include "engine/input/Mouse.h"
#include "engine/render/Raster.h"
#include "engine/ui/gadget/Button.h"
#include "engine/ui/gadget/CheckBox.h"
#include "engine/ui/gadget/RadioBox.h"
#include "frontend/menus/KeyNameTable.h"
#include "frontend/tests/ScreenTestSupport.h"
#include "frontend/tests/StandInScreen.h"
#include "game/modes/ScreenNames.h"
#include "platform/input/KeyTable.h"
#include "platform/input/ScanCode.h"

#include <filesystem>
#include <set>

namespace frontend::test {
namespace {

namespace dik = platform::dik;
// The value a binding holds after its key has been given to another one.
constexpr std::uint32_t kUnbound = game::ControllerConfig::kUnboundKey;

class KeyboardConfigMenuTest : public ScreenTest {
protected:
    KeyboardConfigMenuTest()
    {
        Picture("PQ56b000.BMP", 640, 480);
        Picture("rollover.bmp", 120, 22);
        Picture("PS11B010.bmp", 92, 40);
        Picture("PS11B020.bmp", 92, 40);
        menu = new KeyboardConfigMenu();
        engine::ScreenList().Append(menu);
        options = new StandInScreen(game::screen::kGameOptions);
        engine::ScreenList().Append(options);
        menu->Activate();
    }

    // Returns a reference into the live preferences, so a test that needs a snapshot must copy it,
    // and writing through it changes what the menu works with.
    std::array<std::uint32_t, 14>& Bindings() { return game::GamePreferences().controller2.bindings; }
    // Clicks the slot and waits until it waits for a key.
    void Select(std::size_t slot)
    {
        Click(*menu, *menu->Slot(slot));
        // Gives the click at most four frames to take effect and stops as soon as a slot is
        // selected.
        for (int i = 0; i < 4 && menu->Slots()->GetSelected() == nullptr; ++i)
            Frame(*menu);
        // A failed ASSERT in a helper leaves just the helper, so the calling test runs on and may
        // report further failures.
        ASSERT_EQ(menu->Slots()->GetSelected(), menu->Slot(slot));
    }
    // Presses and releases these keys together.
    void Press(const std::vector<std::uint32_t>& keys)
    {
        // The second frame carries no keys, so the next Press counts as a new press.
        Frame(*menu, keys);
        Frame(*menu);
    }

    KeyboardConfigMenu* menu = nullptr;
    StandInScreen* options = nullptr;
};

TEST_F(KeyboardConfigMenuTest, SlotsShowBindingsZeroToEightAndTenToThirteen)
{
    // Binding 9 has no slot, so slots from 9 on are one behind their binding: slot 9 edits binding
    // 10 and slot 12 edits binding 13.
    const std::size_t expected[KeyboardConfigMenu::kSlots] = { 0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 12, 13 };
    for (std::size_t slot = 0; slot < KeyboardConfigMenu::kSlots; ++slot)
        EXPECT_EQ(KeyboardConfigMenu::BindingOfSlot(slot), expected[slot]) << slot;
    // Slot 9 edits binding 10, the left key.
    Select(9);
    Press({ dik::kK });
    EXPECT_EQ(Bindings()[10], dik::kK);
    EXPECT_EQ(Bindings()[9], dik::kQ);
}

TEST_F(KeyboardConfigMenuTest, CaptureHidesThePointerUntilATableKeyIsPressed)
{
    Select(6);
    Frame(*menu);
    EXPECT_EQ(gadgets.rig.mouse->CurrentCursor, nullptr);
    Press({ dik::kCapital }); // not in the table: ignored
    // An ignored key leaves the slot selected and still waiting, so the next press needs no new
    // click.
    EXPECT_EQ(menu->Slots()->GetSelected(), menu->Slot(6));
    EXPECT_EQ(Bindings()[6], dik::kZ);
    Press({ dik::kB });
    EXPECT_EQ(Bindings()[6], dik::kB);
    EXPECT_EQ(menu->Slots()->GetSelected(), nullptr);
    EXPECT_EQ(gadgets.rig.mouse->CurrentCursor, MenuCursor);
}

TEST_F(KeyboardConfigMenuTest, AKeyMovesFromTheBindingThatHadIt)
{
    // The key goes to its new binding and the previous holder is left unbound. Taking Left Control
    // for slot 3 empties binding 1, while pressing it on slot 1 itself changes nothing. In the
    // last case A wins over Escape, so binding 4 keeps Escape.
    const struct {
        const char* what;
        std::size_t slot;
        std::vector<std::uint32_t> keys;
        std::size_t binding;
        std::uint32_t key;
        std::size_t losing; // the binding left without a key, or 14 for none
    } cases[] = {
        { "steal from another slot", 3, { dik::kLControl }, 3, dik::kLControl, 1 },
        { "the key the slot has", 1, { dik::kLControl }, 1, dik::kLControl, 14 },
        { "from the hidden binding 9", 0, { dik::kQ }, 0, dik::kQ, 9 },
        { "Escape leaves the pause without a key", 2, { dik::kEscape }, 2, dik::kEscape, 4 },
        { "the first of the table of two keys", 12, { dik::kEscape, dik::kA }, 13, dik::kA, 14 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from the defaults, since the losing binding named in the table depends
        // on who holds the key beforehand.
        game::GamePreferences().controller2.SetDefaults(true);
        auto before = Bindings();
        Select(c.slot);
        Press(c.keys);
        before[c.binding] = c.key;
        if (c.losing < 14)
            before[c.losing] = kUnbound;
        // Comparing the whole array also proves that bindings not named by the case stay as they
        // were.
        EXPECT_EQ(Bindings(), before);
    }
}

TEST_F(KeyboardConfigMenuTest, BackSavesThePreferencesEvenWithoutAChange)
{
    const std::filesystem::path file = gadgets.rig.test.folder.Path() / "SAVES" / "zatk.dat";
    ASSERT_TRUE(std::filesystem::exists(file));
    // The file already exists after entry, so it is removed first: its return can then come only
    // from Back.
    std::filesystem::remove(file);
    Click(*menu, *menu->BackButton());
    EXPECT_TRUE(std::filesystem::exists(file));
    EXPECT_EQ(options->activations, 1);
    EXPECT_EQ(engine::PendingScreen, options);

    // A rebinding reaches the file only with Back, and the next visit reads it again.
    menu->Activate();
    Select(8);
    Press({ dik::kF5 });
    game::GamePrefs stored;
    stored.LoadFile();
    // The file still holds H here although the menu has taken F5.
    EXPECT_EQ(stored.controller2.bindings[8], dik::kH);
    Click(*menu, *menu->BackButton());
    stored.LoadFile();
    EXPECT_EQ(stored.controller2.bindings[8], dik::kF5);
    // Changes memory without saving, so finding F5 again shows that Activate read the file.
    Bindings()[8] = dik::kH;
    menu->Activate();
    EXPECT_EQ(Bindings()[8], dik::kF5);
}

TEST_F(KeyboardConfigMenuTest, EnteringAgainLoadsTheSharedFontOnce)
{
    menu->Activate();
    menu->Activate();
    const engine::Object* font = engine::FontList().Find("BWFONT");
    int entries = 0;
    // Counts by address, so a second entry for the same font object would show. With the fixture's
    // own call, the menu has been activated three times by now.
    engine::RasterList().ForEach([&](const engine::Object* item) { entries += item == font ? 1 : 0; });
    EXPECT_EQ(entries, 1);
}

TEST(KeyNameTable, EveryBindableKeyHasOneNameThatThePlatformCanPress)
{
    std::set<std::uint32_t> codes;
    for (const KeyName& key : KeyNameTable) {
        SCOPED_TRACE(key.name ? key.name : "(none)");
        ASSERT_NE(key.name, nullptr);
        EXPECT_LE(std::string(key.name).size(), 7u);
        // insert reports false for a scan code already seen, which catches duplicates.
        EXPECT_TRUE(codes.insert(key.scanCode).second);
        bool pressable = false;
        for (const platform::KeyName& platformKey : platform::KeyTable())
            pressable = pressable || platformKey.scanCode == key.scanCode;
        EXPECT_TRUE(pressable);
    }
    EXPECT_EQ(codes.size(), 93u);
    EXPECT_EQ(KeyNameTable.front().name, std::string("0"));
    EXPECT_EQ(*FindKeyName(dik::kQ), 26u);
}

TEST(KeyNameTable, Labels)
{
    // A code without a name is shown in decimal, padded to three digits: Caps Lock is 0x3A, hence
    // KEY058.
    const struct {
        std::uint32_t code;
        const char* label;
    } cases[] = {
        { dik::kLShift, "L Shft" },
        { dik::kNext, "Pg Down" },
        { dik::kBackslash, "\\" },
        { dik::kCapital, "KEY058" }, // a key without a name shows its code
        { dik::kRWin, "KEY220" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(KeyLabel(c.code), c.label) << c.code;
}

} // namespace
} // namespace frontend::test
