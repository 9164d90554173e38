/*
 * Checks how characters are mapped to cells of a font bitmap, how strings and numbers are drawn
 * from those cells, and how font lists are read from text and from binary files. The bitmaps are
 * generated so that each cell has a colour computed from its column and row, which lets one pixel
 * of the target show which cell was copied. The fixture writes the bitmaps and opens the screen
 * before a test begins. Drawing without a raster goes to the screen's back buffer.
 */
#include "engine/render/Font.h"

#include "engine/core/BinaryFile.h"
#include "engine/core/File.h"
#include "engine/core/ProgramGlobals.h"
#include "engine/render/FontNumbers.h"
#include "engine/render/Screen.h"
#include "engine/render/kaListFontSL.h"
#include "engine/testing/ScreenFixture.h"
#include "engine/testing/TestPlatform.h"
#include "tests/support/BmpFixture.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace engine {
namespace {

// The 16-bit (565) pixel whose red field names the column and green field the row of a cell.
std::uint32_t CellColour(int column, int row)
{
    // Steps of 8 in red and 4 in green survive the cut to 5 and 6 bits, so neighbouring cells
    // remain distinct. Column 1, row 1 gives red 16 and green 8, which become 2 and 2.
    return (column * 8u + 8u) << 16 | (row * 4u + 4u) << 8;
}
// Has to agree with CellColour: both add 1 to column and row, so that cell (0, 0) is not black and
// can be told from a pixel that was never drawn.
std::uint16_t CellPixel(int column, int row)
{
    return static_cast<std::uint16_t>((column + 1) << 11 | (row + 1) << 5);
}

class FontTest : public ::testing::Test {
protected:
    // The bitmaps differ in columns and rows because a font works out its grid from the picture
    // and the cell size: 32 / 2 gives 16 columns, 12 / 3 gives 4 rows.
    void SetUp() override
    {
        // 32 x 4 cells of 1 x 1 pixel, each cell coloured after its column and row.
        test.folder.Write("GRID.bmp", testsupport::Bmp24(32, 4, CellColour));
        // 16 x 4 cells of 2 x 3 pixels.
        test.folder.Write(
            "SIXTEEN.bmp", testsupport::Bmp24(32, 12, [](int x, int y) { return CellColour(x / 2, y / 3); }));
        // One row of 16 cells of 2 x 2 pixels.
        test.folder.Write("DIGITS.bmp", testsupport::Bmp24(32, 2, [](int x, int) { return CellColour(x / 2, 0); }));
        engine::test::OpenScreen640(test.folder);
    }

    // A failed ASSERT leaves only this helper, not the test that called it. The template lets
    // derived font classes be opened as their own type.
    template <typename T = Font> void Open(T& font, const char* file)
    {
        font.SetFileName(file);
        font.Activate();
        ASSERT_FALSE(font.HasError());
    }

    test::TestPlatform test;
};

TEST_F(FontTest, GlyphCellsOfCharacters)
{
    Font grid(1, 1);
    Open(grid, "GRID.bmp");
    Font sixteen(2, 3);
    Open(sixteen, "SIXTEEN.bmp");
    EXPECT_EQ(grid.Columns(), 32u);
    EXPECT_EQ(sixteen.Rows(), 4u);
    struct Case {
        Font* font;
        std::uint8_t c;
        std::uint32_t x;
        std::uint32_t y;
    };
    // The 32-column grid begins with character 32 and the 16-column one with character 16. '~' is
    // 126 - 32 = 94 = 2 * 32 + 30, so column 30, row 2; for é, 130 - 32 = 98 is column 2, row 3.
    // In the other font 'A' is 65 - 16 = 49 = 3 * 16 + 1, and the cell size of 2 x 3 turns that
    // into (2, 9).
    const Case cases[] = {
        { &grid, ' ', 0, 0 }, { &grid, '~', 30, 2 }, { &grid, 0xE9, 2, 3 }, // é: glyph 130
        { &grid, 0xD1, 31, 3 }, // Ñ: glyph 159
        { &grid, 0xBF, 0, 0 }, // ¿ has no glyph: glyph 0 falls off the grid
        { &sixteen, 16, 0, 0 }, { &sixteen, 'A', 2, 9 }, // column 1, row 3
        { &sixteen, 'z', 20, 0 }, // row 6 lies below the bitmap: y falls back to 0
    };
    for (const Case& c : cases) {
        // Turned into an int because a byte would be printed as a character.
        EXPECT_EQ(c.font->GetGlyphX(c.c), c.x) << int { c.c };
        EXPECT_EQ(c.font->GetGlyphY(c.c), c.y) << int { c.c };
    }
}

TEST_F(FontTest, MapsAccentedLetters)
{
    struct Case {
        std::uint8_t c;
        std::uint32_t glyph;
    };
    // Upper and lower case can share a glyph, as 0xC6 and 0xE6 do. A character without a glyph
    // answers 0.
    const Case cases[] = { { 0xC7, 128 }, { 0xE9, 130 }, { 0xC6, 145 }, { 0xE6, 145 }, { 0xF4, 146 }, { 0xD1, 159 },
        { 0xBF, 0 }, { 0xFF, 0 } };
    for (const Case& c : cases)
        EXPECT_EQ(Font::MapCharacter(c.c), c.glyph) << int { c.c };
}

TEST_F(FontTest, DrawStringCopiesCellsToBackBufferAndRaster)
{
    Font grid(1, 1);
    Open(grid, "GRID.bmp");
    // The result is the number of characters drawn, so an empty string answers 0.
    EXPECT_EQ(grid.DrawString(10, 5, "A\xE9", 1, nullptr), 2u);
    const platform::MemorySurface& back = *TheScreen().back;
    EXPECT_EQ(engine::test::Pixel16(back, 10, 5), CellPixel(1, 1)); // 'A' = 65 - 32 = 33
    EXPECT_EQ(engine::test::Pixel16(back, 12, 5), CellPixel(2, 3)); // é two pixels on: cell 1 + spacing 1
    EXPECT_EQ(grid.DrawString(0, 0, "", 0, nullptr), 0u);

    Raster target(16, 4);
    target.Activate();
    grid.DrawString(3, 2, "!", 0, &target);
    EXPECT_EQ(engine::test::Pixel16(*target.surface, 3, 2), CellPixel(1, 0));
}

TEST_F(FontTest, DrawNumberRightAlignsInItsField)
{
    Font grid(1, 1);
    Open(grid, "GRID.bmp");
    Raster target(16, 4);
    target.Activate();
    // A field of three places with a step of 2 puts the single digit at 1 + 2 * 2 = 5.
    grid.DrawNumber(1, 0, 7, 3, 1, 0, &target);
    EXPECT_EQ(engine::test::Pixel16(*target.surface, 5, 0), CellPixel('7' - 32, 0)); // two steps of 2 from x
    // The unused places are skipped, not filled with blanks: the blank's cell has a colour in this
    // bitmap and would show here.
    EXPECT_EQ(engine::test::Pixel16(*target.surface, 1, 0), 0);
    // A field width of 0 adds no padding, so the sign stands at x and the digits follow it at 1
    // and 2.
    grid.DrawNumber(0, 1, -42, 0, 0, 0, &target);
    EXPECT_EQ(engine::test::Pixel16(*target.surface, 0, 1), CellPixel('-' - 32, 0));
    EXPECT_EQ(engine::test::Pixel16(*target.surface, 2, 1), CellPixel('2' - 32, 0));
}

TEST_F(FontTest, FontNumbersUsesOneRowOfDigitCells)
{
    FontNumbers digits(2, 2);
    Open(digits, "DIGITS.bmp");
    const std::string text = "-12,5?";
    // A digit's cell is its value plus one, so '5' is in cell 6. The comma and the minus sign come
    // after the digits, and an unknown character falls back to cell 0.
    const std::uint32_t cells[] = { 12, 2, 3, 11, 6, 0 };
    for (std::size_t i = 0; i < text.size(); ++i) {
        EXPECT_EQ(digits.GetGlyphX(static_cast<std::uint8_t>(text[i])), cells[i] * 2) << text[i];
        EXPECT_EQ(digits.GetGlyphY(static_cast<std::uint8_t>(text[i])), 0u);
    }
    EXPECT_TRUE(digits.IsKindOf(Font::kClassId));
    EXPECT_EQ(digits.GetClassId(), 0x2053u);
}

TEST_F(FontTest, BrokenFontsDrawNothingAndAnswerZero)
{
    // A cell size of 0 cannot be divided into the bitmap's size, so the font has no columns and
    // each glyph answers 0.
    Font zeroCell(0, 0);
    Open(zeroCell, "GRID.bmp");
    EXPECT_EQ(zeroCell.Columns(), 0u);
    EXPECT_EQ(zeroCell.GetGlyphX('A'), 0u);
    // Its cells are empty rectangles: drawing them, onto the screen or into a raster, copies
    // nothing and neither sets an error nor shows a box (which would end the program).
    TheScreen().Fill(0);
    zeroCell.DrawString(4, 4, "AB", 1, nullptr);
    zeroCell.DrawNumber(4, 4, 12, 4, 0, 0, nullptr);
    Raster target(8, 8);
    target.Activate();
    zeroCell.DrawString(0, 0, "AB", 0, &target);
    EXPECT_FALSE(zeroCell.HasError());
    EXPECT_TRUE(test.messageBox->shown.empty());
    EXPECT_EQ(engine::test::Pixel16(*TheScreen().back, 4, 4), 0);

    Font failed(1, 1);
    // The error is set before Activate, which then loads no bitmap; asking for a glyph must still
    // work without one.
    failed.SetError(kErrorFileNotFound);
    failed.Activate();
    EXPECT_FALSE(failed.surface);
    EXPECT_EQ(failed.GetGlyphY('~'), 0u);
}

TEST_F(FontTest, FontListReadsTextAndRoundTripsThroughTheFactory)
{
    test.folder.Write("fonts.txt",
        "{\n  FONT small GRID.bmp TRANSPARENT 1 1\n  MUSIC x\n  FONTNUMBERS digits DIGITS.bmp OPAQUE 2 2\n}\nREST\n");
    File text;
    ASSERT_TRUE(text.Open(test.folder.Prefix().c_str(), "fonts.txt", File::kRead, false));
    kaListFontSL fonts;
    // Parsing skips the MUSIC line, which is no font, and stops right after the closing brace, so
    // the next token read is REST.
    fonts.ParseText(text);
    std::string rest;
    text.ReadToken(rest, true);
    EXPECT_EQ(rest, "REST");
    ASSERT_EQ(fonts.Count(), 2u);
    Font* small = fonts.Find("small");
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(small->GetClassId(), Font::kClassId);
    EXPECT_TRUE(small->IsTransparent());
    // Names are found whatever their case: the script says "digits".
    ASSERT_NE(fonts.Find("DIGITS"), nullptr);
    EXPECT_EQ(fonts.Find("DIGITS")->GetClassId(), FontNumbers::kClassId);
    EXPECT_EQ(fonts.Find("DIGITS")->CellWidth(), 2u);

    const std::string folder = test.folder.Prefix();
    {
        BinaryFile file;
        ASSERT_TRUE(file.Create(folder.c_str(), "fonts.bin", "Fonts"));
        fonts.Save(file);
        // Written by hand in the order the list reads: count, class id, then a name of fixed
        // length. The loader has to read past the stray object and drop it without setting an
        // error.
        file.PutU32(1); // a second list holding something that is not a font
        file.PutU16(Named::kClassId);
        file.PutFixedString("STRAY", 32);
        // The file is closed and its object gone before the same name is opened for reading.
        ASSERT_TRUE(file.Close());
    }
    BinaryFile file;
    ASSERT_TRUE(file.Open(folder.c_str(), "fonts.bin"));
    kaListFontSL loaded;
    loaded.Load(file);
    kaListFontSL strays;
    strays.Load(file);
    EXPECT_FALSE(file.HasError());
    EXPECT_TRUE(strays.IsEmpty());
    ASSERT_EQ(loaded.Count(), 2u);
    Font* digits = loaded.Find("digits");
    ASSERT_NE(digits, nullptr);
    // The class id saved with each entry decides which class is created, so the digit font does
    // not come back as a plain Font.
    ASSERT_EQ(digits->GetClassId(), FontNumbers::kClassId);
    EXPECT_FALSE(digits->IsTransparent());
    digits->Activate();
    EXPECT_EQ(digits->CellHeight(), 2u);
    // '9' is in cell 10, and cells are 2 pixels wide.
    EXPECT_EQ(digits->GetGlyphX('9'), 20u);
}

// A cell larger than the screen is refused at once, naming the font's picture and the script, not
// left to fail at the first blit; cells up to the screen's size are taken.
TEST_F(FontTest, CellsLargerThanTheScreenAreRefusedNamingTheScriptAndTheFont)
{
    // The limits are those of the 640 x 480 screen from SetUp. 641 and 481 are each one pixel too
    // many in one direction, while 640 x 480 fits exactly.
    const struct {
        const char* cell;
        bool refused;
    } cases[] = {
        { "100000 100000", true },
        { "641 16", true },
        { "12 481", true },
        { "640 480", false },
    };
    for (const auto& c : cases) {
        // The named picture is never written to the folder. The accepted case therefore shows that
        // parsing does not need it, and a refusal can only come from the cell size.
        test.folder.Write("frames.txt", std::string("{\n  FONT hud HUDFONT.BMP TRANSPARENT ") + c.cell + "\n}\n");
        File text;
        ASSERT_TRUE(text.Open(test.folder.Prefix().c_str(), "frames.txt", File::kRead, false));
        test.messageBox->shown.clear();
        // OK on a stop box ends the program, so a refusal arrives as the exception below.
        test.messageBox->answers = { platform::MessageAnswer::Ok };
        kaListFontSL fonts;
        try {
            fonts.ParseText(text);
            EXPECT_FALSE(c.refused) << c.cell << ": an OK-only stop box went on";
        } catch (const test::ProcessExited&) {
            EXPECT_TRUE(c.refused) << c.cell;
        }
        // Checked after both outcomes: a refusal shows exactly one box, and an accepted size shows
        // none.
        ASSERT_EQ(test.messageBox->shown.size(), c.refused ? 1u : 0u) << c.cell;
        if (c.refused) {
            const std::string& shown = test.messageBox->shown[0].text;
            EXPECT_NE(shown.find("HUDFONT.BMP"), std::string::npos) << shown;
            EXPECT_NE(shown.find("File: frames.txt"), std::string::npos) << shown;
            EXPECT_NE(shown.find("Path: " + test.folder.Path().string()), std::string::npos) << shown;
        }
    }
}

} // namespace
} // namespace engine
