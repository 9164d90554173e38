/*
 * Checks the map's colour tables and the pixels painted from them. BuildMapColourTables turns a
 * format, a layout flag, a rasteriser flag and three theme colours into pixels16 and pixels32,
 * which share one numbering of colour slots; PaintMapPixels then writes a MapPicture into a
 * MapTarget with those tables. A Canvas supplies the target's memory, prefilled with a known byte,
 * so that a stray write shows. The palette cases depend on the global engine::NearestColourTable,
 * which a test has to fill before it builds its tables.
 */
#include "game/hud/MapPainter.h"

#include "engine/render/NearestColour.h"
#include "engine/ui/Color.h"
#include "game/hud/MapColours.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace game {
namespace {

// The first colour is 0x8491DB, so under this theme slots 8 and 15 hold the same value; the 16-bit
// test uses another theme to tell them apart.
constexpr std::array<ThemeColour, 3> kDefaultTheme = { { { 132, 145, 219, 0 }, { 255, 255, 255, 0 }, { 0, 0, 0, 0 } } };

// Expected values go through the engine's own conversion, so the tests pin which colour lands in a
// slot and not how its bits are packed.
std::uint16_t Packed16(std::uint8_t r, std::uint8_t g, std::uint8_t b, MapFormat format)
{
    const engine::Color colour(r, g, b, 0);
    return format == MapFormat::Rgb555 ? colour.ToRGB555() : colour.ToRGB565();
}

TEST(MapColours, ThirtyTwoBitTable)
{
    const MapColours tables = BuildMapColourTables({ MapFormat::Rgb565, false, false, kDefaultTheme });
    const std::uint32_t expected[16] = { 0x10F7CC, 0xFF0000, 0x590099, 0x0000FF, 0xFFFF00, 0xFF007F, 0x0BFF00, 0xFF9933,
        0x8491DB, 0xE5E5E5, 0x7F7F7F, 0x000000, 0xFFFFFF, 0x8491DB, 0x8491DB, 0x8491DB };
    for (std::size_t k = 0; k < 16; ++k)
        EXPECT_EQ(tables.pixels32[k], expected[k]) << k;
    // Slots from 16 up to kMapColourSlots have to read as zero rather than as leftover memory.
    for (std::size_t k = 16; k < kMapColourSlots; ++k)
        EXPECT_EQ(tables.pixels32[k], 0u) << k;
}

TEST(MapColours, SixteenBitTablePerLayoutAndFormat)
{
    // Nine different components make a swapped theme entry or channel visible.
    constexpr std::array<ThemeColour, 3> theme = { { { 10, 20, 30, 0 }, { 40, 50, 60, 0 }, { 70, 80, 90, 0 } } };
    struct Case {
        const char* what;
        MapFormat format;
        bool lowResolution;
        std::array<std::uint8_t, 3> wallEdge, openEdge, playerCell;
    };
    // In the normal layout the wall edge is theme colour 2 and the open edge theme colour 3. Low
    // resolution ignores both and takes the fixed greys 255 and 25, while the player cell is 229
    // in either layout.
    const Case cases[] = {
        { "normal 565", MapFormat::Rgb565, false, { 40, 50, 60 }, { 70, 80, 90 }, { 229, 229, 229 } },
        { "normal 555", MapFormat::Rgb555, false, { 40, 50, 60 }, { 70, 80, 90 }, { 229, 229, 229 } },
        { "low resolution", MapFormat::Rgb565, true, { 255, 255, 255 }, { 25, 25, 25 }, { 229, 229, 229 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const MapColours tables = BuildMapColourTables({ c.format, c.lowResolution, false, theme });
        EXPECT_EQ(tables.pixels16[0], Packed16(16, 247, 204, c.format));
        EXPECT_EQ(tables.pixels16[1], Packed16(255, 0, 0, c.format));
        EXPECT_EQ(tables.pixels16[2], Packed16(89, 0, 153, c.format));
        EXPECT_EQ(tables.pixels16[5], Packed16(255, 0, 127, c.format));
        EXPECT_EQ(tables.pixels16[6], Packed16(11, 255, 0, c.format));
        EXPECT_EQ(tables.pixels16[7], Packed16(255, 153, 51, c.format));
        EXPECT_EQ(tables.pixels16[kMapUnclaimed], Packed16(10, 20, 30, c.format)) << "theme colour 1";
        EXPECT_EQ(tables.pixels16[kMapWallEdge], Packed16(c.wallEdge[0], c.wallEdge[1], c.wallEdge[2], c.format));
        EXPECT_EQ(tables.pixels16[kMapOpenEdge], Packed16(c.openEdge[0], c.openEdge[1], c.openEdge[2], c.format));
        EXPECT_EQ(tables.pixels16[kMapItem], Packed16(0, 0, 0, c.format));
        EXPECT_EQ(
            tables.pixels16[kMapPlayerCell], Packed16(c.playerCell[0], c.playerCell[1], c.playerCell[2], c.format));
        // Theme colour 1 is 10, 20, 30 here, so slot 15 is a constant that does not follow the
        // theme.
        EXPECT_EQ(tables.pixels16[15], Packed16(132, 145, 219, c.format));
        EXPECT_EQ(tables.pixels32[kMapUnclaimed], 0x0A141Eu) << "the 32-bit table takes theme colour 1 alone";
        EXPECT_EQ(tables.pixels32[kMapWallEdge], 0xE5E5E5u);
    }
}

TEST(MapColours, PaletteIndicesInTheRasteriserMode)
{
    // A palette table that tells the 5-6-5 colour looked up.
    for (std::size_t i = 0; i < engine::NearestColourTable.size(); ++i)
        engine::NearestColourTable[i] = static_cast<std::uint8_t>(i * 7 + (i >> 8));
    // The fill above adds the high byte of the index because i * 7, cut to eight bits, depends on
    // the low byte alone. Pure red, 0xF800, would then give 0, the same as black; with the high
    // byte added it gives 248.
    const auto index = [](std::uint8_t r, std::uint8_t g, std::uint8_t b) {
        return engine::NearestColourTable[engine::Color(r, g, b, 0).ToRGB565()];
    };
    const MapColours normal = BuildMapColourTables({ MapFormat::PaletteIndex, false, true, kDefaultTheme });
    EXPECT_EQ(normal.pixels16[1], index(255, 0, 0));
    // The player cell is 204 in this mode, against 229 in the 16-bit formats.
    EXPECT_EQ(normal.pixels16[kMapPlayerCell], index(204, 204, 204));
    EXPECT_EQ(normal.pixels16[kMapOpenEdge], index(0, 0, 0)) << "theme colour 3 in the normal layout";
    const MapColours low = BuildMapColourTables({ MapFormat::PaletteIndex, true, true, kDefaultTheme });
    EXPECT_EQ(low.pixels16[kMapOpenEdge], index(10, 10, 10));
    EXPECT_EQ(low.pixels16[kMapWallEdge], index(255, 255, 255));
}

// A 3 x 2 fixture maze: (0,0) red with a wall to the next column; (1,0) unclaimed with an item;
// (2,0) orange with a wall to the next row; (0,1) the local player, heading 160, over a blue tile
// with an item; (1,1) light blue with both walls; (2,1) unclaimed.
MapPicture FixtureMaze()
{
    // Cells are stored row by row, so index 3 is column 0 of row 1. An entry reads: colour slot,
    // item, wall to the next column, wall to the next row.
    MapPicture picture;
    picture.width = 3;
    picture.height = 2;
    picture.cells[0] = { 1, false, true, false };
    picture.cells[1] = { 8, true, false, false };
    picture.cells[2] = { 7, false, false, true };
    picture.cells[3] = { 3, true, false, false };
    picture.cells[4] = { 0, false, true, true };
    picture.cells[5] = { 8, false, false, false };
    picture.player = { 0, 1 };
    // Heading 160 falls in octant 160 / 32 = 5. The item is painted over the arrow, which leaves
    // one arrow pixel in the golden picture: the 3 in its sixth row.
    picture.heading = 160;
    return picture;
}

// The fixture painted at scale 3, one colour index a pixel (a = 10, b = 11, c = 12), on a target
// two pixels wider and one taller than the painted part, whose extra pixels ('.') stay untouched.
const std::vector<std::string> kFixtureGolden = {
    "1119888a777a..",
    "111988ba777a..",
    "11198bba777a..",
    "aaaaaaaa999a..",
    "ccca0009888a..",
    "c3ba0009888a..",
    "cbba0009888a..",
    "aaaa999aaaaa..",
    "..............",
};

constexpr std::uint8_t kUntouched = 0x5A;

// Owns the memory its target points into, plus 64 guard bytes after the last row. At 14 x 9 and 16
// bits the pitch is 28 bytes and the buffer 9 x 28 + 64 = 316 bytes. A copied Canvas would still
// point into the first one's buffer.
struct Canvas {
    Canvas(std::uint32_t width, std::uint32_t height, std::uint32_t bits)
        : target { nullptr, static_cast<std::int32_t>(width * bits / 8), bits, width, height }
        , bytes(static_cast<std::size_t>(width * bits / 8) * height + 64, kUntouched)
    {
        // target is declared before bytes and so is initialised first; its pointer can be set only
        // once the vector exists.
        target.bits = bytes.data();
    }
    std::uint32_t At(std::uint32_t x, std::uint32_t y) const
    {
        // The value starts at zero because fewer than four bytes may be copied into it: in
        // little-endian memory a 16-bit pixel then reads as its plain value.
        std::uint32_t value = 0;
        std::memcpy(&value, bytes.data() + y * target.pitch + x * target.bitsPerPixel / 8, target.bitsPerPixel / 8);
        return value;
    }
    MapTarget target;
    std::vector<std::uint8_t> bytes;
};

TEST(MapPainter, GoldenFixtureOnEveryDepth)
{
    // Entries run from 1 to 253, so black, index 0, maps to 1 and differs from a byte that was
    // merely cleared.
    for (std::size_t i = 0; i < engine::NearestColourTable.size(); ++i)
        engine::NearestColourTable[i] = static_cast<std::uint8_t>(1 + i % 253);
    struct Case {
        const char* what;
        std::uint32_t bits;
        MapFormat format;
    };
    for (const Case& c : { Case { "8-bit palette", 8, MapFormat::PaletteIndex }, Case { "555", 16, MapFormat::Rgb555 },
             Case { "565", 16, MapFormat::Rgb565 }, Case { "32-bit", 32, MapFormat::Rgb565 } }) {
        SCOPED_TRACE(c.what);
        const MapColours colours
            = BuildMapColourTables({ c.format, false, c.format == MapFormat::PaletteIndex, kDefaultTheme });
        Canvas canvas(14, 9, c.bits);
        // Scale 3 plus a gap of 1 makes 4 pixels a cell, so the maze covers 12 x 8 of the 14 x 9
        // canvas.
        ASSERT_TRUE(PaintMapPixels(canvas.target, FixtureMaze(), colours, 3, 1));
        for (std::uint32_t y = 0; y < kFixtureGolden.size(); ++y) {
            for (std::uint32_t x = 0; x < kFixtureGolden[y].size(); ++x) {
                const char symbol = kFixtureGolden[y][x];
                std::uint32_t expected = 0;
                if (symbol == '.') {
                    std::memset(&expected, kUntouched, c.bits / 8);
                } else {
                    const std::size_t k = std::stoul(std::string(1, symbol), nullptr, 16);
                    expected = c.bits == 32 ? colours.pixels32[k]
                        : c.bits == 8       ? colours.pixels16[k] & 0xFF
                                            : colours.pixels16[k];
                }
                EXPECT_EQ(canvas.At(x, y), expected) << "pixel " << x << "," << y;
            }
        }
        EXPECT_TRUE(
            std::all_of(canvas.bytes.end() - 64, canvas.bytes.end(), [](std::uint8_t b) { return b == kUntouched; }));
    }
}

TEST(MapPainter, ArrowPerOctant)
{
    // Each slot holds its own number, so a painted pixel tells which slot it came from.
    MapColours colours;
    for (std::size_t k = 0; k < kMapColoursFilled; ++k)
        colours.pixels16[k] = static_cast<std::uint16_t>(k);
    MapPicture picture;
    picture.width = 1;
    picture.height = 1;
    picture.cells[0] = { 4, false, false, false };
    picture.player = { 0, 0 };
    for (std::uint32_t heading = 0; heading < 256; ++heading) {
        picture.heading = static_cast<std::uint8_t>(heading);
        Canvas canvas(6, 6, 16);
        ASSERT_TRUE(PaintMapPixels(canvas.target, picture, colours, 5, 1));
        // One mask serves 32 headings: 0 to 31 use mask 0, 160 to 191 mask 5. Arrow pixels take
        // the tile's slot, 4, and the rest of the cell shows kMapPlayerCell.
        const MapMask& mask = kMapArrowMasks[heading / 32];
        for (std::uint32_t y = 0; y < 5; ++y)
            for (std::uint32_t x = 0; x < 5; ++x)
                ASSERT_EQ(canvas.At(x, y), mask[y][x] ? 4u : kMapPlayerCell) << heading << " at " << x << "," << y;
    }
    // The arrow of heading 0 points to the next row: its head is in the bottom rows.
    EXPECT_EQ(kMapArrowMasks[0][3], (std::array<std::uint8_t, 5> { 0, 1, 1, 1, 0 }));
    // At scale 3 only the top of its shaft is left.
    picture.heading = 0;
    // The 5 x 5 masks are cropped, not shrunk: scale 3 uses their first three rows and columns.
    Canvas small(4, 4, 16);
    ASSERT_TRUE(PaintMapPixels(small.target, picture, colours, 3, 1));
    const std::string expected[] = { "ccc", "cc4", "cc4" };
    for (std::uint32_t y = 0; y < 3; ++y)
        for (std::uint32_t x = 0; x < 3; ++x)
            EXPECT_EQ(small.At(x, y), expected[y][x] == 'c' ? kMapPlayerCell : 4u) << x << "," << y;
}

TEST(MapPainter, SizePerScale)
{
    struct Case {
        std::uint32_t cells, scale, painted, shown;
    };
    // The painted side is cells x (scale + gap), here 16 x (4 + 1) = 80. The shown side leaves out
    // the gap after the last cell, which gives 79.
    for (const Case& c : { Case { 16, 4, 80, 79 }, Case { 16, 3, 64, 63 }, Case { 8, 5, 48, 47 },
             Case { 12, 4, 60, 59 }, Case { 16, 5, 96, 95 } }) {
        EXPECT_EQ(MapPaintedSide(c.cells, c.scale, 1), c.painted) << c.cells << " at " << c.scale;
        EXPECT_EQ(MapShownSide(c.cells, c.scale, 1), c.shown) << c.cells << " at " << c.scale;
    }
}

TEST(MapPainter, NothingIsWrittenPastTheTarget)
{
    const MapColours colours = BuildMapColourTables({ MapFormat::Rgb565, false, false, kDefaultTheme });
    MapPicture big;
    big.width = 16;
    big.height = 16;
    struct Case {
        const char* what;
        std::uint32_t width, height, bits, scale;
    };
    // Each case breaks one condition: 79 is one short of 80 and 63 one short of 64, while 80 x 80
    // at 24 bits and 16 x 7 = 112 at scale 6 would both fit. A refusal must leave the whole buffer
    // untouched, so the conditions have to be checked before the first pixel is written.
    for (const Case& c :
        { Case { "narrower than the map", 79, 128, 16, 4 }, Case { "lower than the map", 128, 63, 16, 3 },
            Case { "unknown depth", 128, 128, 24, 4 }, Case { "scale past the masks", 128, 128, 16, 6 } }) {
        SCOPED_TRACE(c.what);
        Canvas canvas(c.width, c.height, c.bits);
        EXPECT_FALSE(PaintMapPixels(canvas.target, big, colours, c.scale, 1));
        EXPECT_TRUE(
            std::all_of(canvas.bytes.begin(), canvas.bytes.end(), [](std::uint8_t b) { return b == kUntouched; }));
    }
    Canvas exact(80, 80, 16);
    EXPECT_TRUE(PaintMapPixels(exact.target, big, colours, 4, 1)) << "a 16 x 16 maze at scale 4 paints 80 x 80";
    EXPECT_TRUE(std::all_of(exact.bytes.end() - 64, exact.bytes.end(), [](std::uint8_t b) { return b == kUntouched; }));
}

} // namespace
} // namespace game
