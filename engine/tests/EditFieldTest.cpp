/*
 * Drives a text field through key presses, pointer positions and clock values, and checks the text
 * it holds. A test sets the keys for one frame through the rig and then calls Update, which is
 * when the field reads them. While the field is being edited its text ends in a cursor character
 * that takes up one place of the maximum length, so expected texts carry it until editing ends.
 * The pointer, the clock and the key state are shared globals or belong to the rig, so they must
 * be set before Update.
 */
#include "engine/ui/gadget/EditField.h"

#include "engine/testing/GadgetTestSupport.h"
#include "platform/input/ScanCode.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace engine {
namespace {

namespace dik = platform::dik;
using test::GadgetRig;

// A key without a character, such as F1 or a numeric pad key, answers 0 with and without Shift.
TEST(EditField, KeyTableGivesTheUnitedStatesCharacters)
{
    struct Case {
        std::uint32_t key;
        char plain;
        char shifted;
    };
    const Case cases[]
        = { { dik::kDigit1, '1', '!' }, { dik::kDigit2, '2', '@' }, { dik::kDigit0, '0', ')' }, { dik::kQ, 'q', 'Q' },
              { dik::kL, 'l', 'L' }, { dik::kM, 'm', 'M' }, { dik::kSlash, '/', '?' }, { dik::kLBracket, '[', '{' },
              { dik::kApostrophe, '\'', '"' }, { dik::kGrave, '`', '~' }, { dik::kBackslash, '\\', '|' },
              { dik::kMinus, '-', '_' }, { dik::kEquals, '=', '+' }, { dik::kF1, 0, 0 }, { dik::kNumpad7, 0, 0 } };
    for (const Case& c : cases) {
        EXPECT_EQ(EditField::CharacterForKey(c.key, false), c.plain) << c.key;
        EXPECT_EQ(EditField::CharacterForKey(c.key, true), c.shifted) << c.key;
    }
}

class EditFieldTest : public ::testing::Test {
protected:
    // The pointer is put inside the field first; one update rolls the field on and only the second
    // gives it the focus, which the Return key needs to start editing.
    void SetUp() override
    {
        field.SetRect({ 10, 10, 100, 20 });
        MousePoint = { 50, 15 };
        field.Update(); // roll-on
        field.Update(); // focused
        ASSERT_TRUE(field.IsHovered());
    }
    // One frame with these keys down (pressed when they were up the frame before).
    void Frame(std::initializer_list<std::uint32_t> keys)
    {
        g.Frame(keys);
        field.Update();
    }
    // The empty frame releases the keys, so that the same key given again counts as a new press
    // and not as one held down.
    void Type(std::initializer_list<std::uint32_t> keys)
    {
        Frame(keys);
        Frame({});
    }
    // Return works as a switch: it starts editing on a focused field and ends it on one being
    // edited.
    void StartEditing()
    {
        Type({ dik::kReturn });
        ASSERT_TRUE(field.IsEditing());
    }

    GadgetRig g;
    EditField field;
};

TEST_F(EditFieldTest, TypingWithShiftBackspaceAndTheLimit)
{
    // Five places hold four typed characters and the cursor, so the X after "Hibz" is dropped.
    field.SetMaxLength(5);
    StartEditing();
    EXPECT_FALSE(g.cursor.IsVisible()) << "the mouse cursor hides while editing";
    Type({ dik::kLShift, dik::kH });
    Type({ dik::kI });
    Frame({ dik::kA, dik::kB }); // two keys in one frame: the later one in the table wins
    // The change is reported for the frame it happened in and is gone after the next update, so a
    // caller has to ask every frame.
    EXPECT_TRUE(field.Changed());
    Frame({});
    EXPECT_FALSE(field.Changed());
    EXPECT_EQ(field.Text(), "Hib_");
    Type({ dik::kZ }); // four typed and the cursor: full
    Type({ dik::kX });
    EXPECT_EQ(field.Text(), "Hibz_");
    Type({ dik::kBack });
    EXPECT_EQ(field.Text(), "Hib_");
    Type({ dik::kTab });
    EXPECT_TRUE(field.IsHovered()) << "Tab does not move the focus while editing";
    Type({ dik::kReturn });
    EXPECT_FALSE(field.IsEditing());
    EXPECT_TRUE(g.cursor.IsVisible());
    EXPECT_EQ(field.Text(), "Hib") << "editing ends without the cursor character";
}

// The typed characters are the same two the cursor blinks with. Ending must therefore take off
// exactly one character, "_ _" to "_ ", and not trim every trailing underline or blank. Rolling
// off later must not take another.
TEST_F(EditFieldTest, TypedUnderlineAndBlankStayAtTheEnd)
{
    StartEditing();
    Type({ dik::kLShift, dik::kMinus });
    Type({ dik::kSpace });
    // A single frame instead of Type, whose release frame would already have cleared the change.
    Frame({ dik::kReturn });
    EXPECT_TRUE(field.Changed());
    EXPECT_EQ(field.Text(), "_ ");
    field.RollOff();
    EXPECT_EQ(field.Text(), "_ ");
}

TEST_F(EditFieldTest, BackspaceOnTheCursorAloneEmptiesTheText)
{
    StartEditing();
    EXPECT_EQ(field.Text().size(), 1u);
    // With nothing typed, Backspace removes the cursor itself, and the text is empty until the
    // next update.
    Frame({ dik::kBack });
    EXPECT_EQ(field.Text(), "");
    Frame({});
    EXPECT_EQ(field.Text().size(), 1u) << "the next frame shows the cursor again";
}

TEST_F(EditFieldTest, StartingOnAFullFieldDropsTwoCharacters)
{
    field.SetMaxLength(6);
    field.SetText("ABCDEFGH");
    EXPECT_EQ(field.Text(), "ABCDEF");
    // Six characters fill the field. Starting drops E and F, which leaves room for the cursor and
    // one typed character: z makes "ABCDz", and y no longer fits.
    StartEditing();
    Type({ dik::kZ });
    Type({ dik::kY });
    Type({ dik::kReturn });
    EXPECT_EQ(field.Text(), "ABCDz");
}

// A field told to edit at once takes the keys wherever the pointer is; keeping the pointer, a click
// on the field goes on editing and a click beside it ends the editing.
TEST(EditFieldAtOnce, TakesKeysWithoutTheFocusAndEndsOnAClickBesideIt)
{
    GadgetRig g;
    EditField field;
    field.SetRect({ 10, 10, 100, 20 });
    field.SetMaxLength(6);
    field.SetText("ABCDEFGH");
    field.KeepPointerWhileEditing();
    MousePoint = { 300, 300 };
    field.EditNow();
    EXPECT_TRUE(field.IsEditing());
    // Only one character gives way to the cursor here, not two as when Return starts the editing.
    // The sixth place is left out of the comparison because it blinks.
    EXPECT_EQ(field.Text().substr(0, 5), "ABCDE");
    // The second frame releases the keys and the mouse button, so each call is one complete press
    // or click.
    const auto frame = [&](std::initializer_list<std::uint32_t> keys, bool button = false) {
        g.Frame(keys, button);
        field.Update();
        g.Frame({});
        field.Update();
    };
    frame({ dik::kBack });
    frame({ dik::kZ });
    EXPECT_EQ(field.Text().substr(0, 5), "ABCDz");
    EXPECT_TRUE(g.cursor.IsVisible());
    MousePoint = { 50, 15 };
    frame({}, true);
    EXPECT_TRUE(field.IsEditing());
    MousePoint = { 300, 300 };
    frame({}, true);
    EXPECT_FALSE(field.IsEditing());
    EXPECT_EQ(field.Text(), "ABCDz");
}

// The cursor changes every 250 units of the clock: an even quotient shows the underline, an odd
// one a blank. 760 / 250 is 3, hence the blank.
TEST_F(EditFieldTest, CursorCharacterBlinksWithTheScreenClock)
{
    StartEditing();
    const std::pair<std::uint32_t, char> steps[]
        = { { 0, '_' }, { 249, '_' }, { 250, ' ' }, { 499, ' ' }, { 500, '_' }, { 760, ' ' } };
    for (const auto& [time, shown] : steps) {
        ModeTime = time;
        // The character is chosen during Update, so the new time shows only after a frame.
        Frame({});
        EXPECT_EQ(field.Text().back(), shown) << time;
    }
}

TEST(EditFieldLimit, MaximumLengthStaysWithinTheBuffer)
{
    EditField field;
    EXPECT_EQ(field.MaxLength(), 31u);
    // A larger limit is cut to 79 rather than refused, and SetText cuts to the limit in force.
    field.SetMaxLength(200);
    EXPECT_EQ(field.MaxLength(), 79u);
    field.SetText(std::string(100, 'x'));
    EXPECT_EQ(field.Length(), 79u);
}

} // namespace
} // namespace engine
