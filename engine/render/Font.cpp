/*
 * Draws text by copying cells of a bitmap grid to a raster or the screen. The cell size comes from
 * the constructor, a script or a binary file; Activate then loads the bitmap and derives the grid,
 * which the glyph lookups need before they can find anything but the corner cell. DrawNumber
 * formats its value and goes through DrawString, which asks the virtual lookups for each
 * character's cell.
 */
#include "engine/render/Font.h"

#include "engine/core/BinaryFile.h"
#include "engine/core/ErrorBox.h"
#include "engine/core/File.h"
#include "engine/core/TextFormat.h"
#include "engine/render/Screen.h"

#include <array>
#include <string>

namespace engine {

namespace {

constexpr std::uint32_t kFirstExtraGlyph = 128;

// The accented Latin-1 letters in the order of the extra glyphs 128-159; Æ and æ share one.
struct ExtraGlyph {
    std::uint8_t character;
    std::uint32_t glyph;
};
constexpr std::array<ExtraGlyph, 33> kExtraGlyphs { {
    { 0xC7, 128 },
    { 0xFC, 129 },
    { 0xE9, 130 },
    { 0xE2, 131 },
    { 0xE4, 132 },
    { 0xE0, 133 },
    { 0xE5, 134 },
    { 0xE7, 135 },
    { 0xEA, 136 },
    { 0xEB, 137 },
    { 0xE8, 138 },
    { 0xEF, 139 },
    { 0xEE, 140 },
    { 0xEC, 141 },
    { 0xC4, 142 },
    { 0xC5, 143 },
    { 0xC9, 144 },
    { 0xC6, 145 },
    { 0xE6, 145 },
    { 0xF4, 146 },
    { 0xF6, 147 },
    { 0xF2, 148 },
    { 0xFB, 149 },
    { 0xF9, 150 },
    { 0xDF, 151 },
    { 0xD6, 152 },
    { 0xDC, 153 },
    { 0xE1, 154 },
    { 0xED, 155 },
    { 0xF3, 156 },
    { 0xFA, 157 },
    { 0xF1, 158 },
    { 0xD1, 159 },
} };

} // namespace

Font::Font(std::uint32_t cellWidth, std::uint32_t cellHeight, std::uint32_t flags)
    : Raster(0, 0, flags)
    , cellWidth_(cellWidth)
    , cellHeight_(cellHeight)
{
}

bool Font::IsKindOf(std::uint32_t id) const
{
    return id == kClassId || Raster::IsKindOf(id);
}

ClassId Font::GetClassId() const
{
    return kClassId;
}

void Font::ParseText(File& file)
{
    // The base class reads its own fields first and the cell size follows them in the script, so
    // this order is part of the format.
    Raster::ParseText(file);
    if (HasError())
        return;
    file.ReadU32(cellWidth_);
    file.ReadU32(cellHeight_);
    // A cell larger than the screen can never be drawn: the script is refused here, naming itself
    // and the font's picture, rather than failing at the first blit with a bare code.
    if (cellWidth_ > Screen::kDefaultWidth || cellHeight_ > Screen::kDefaultHeight) {
        ErrorBox::Show(ErrorBox::kStop, ErrorBox::kOk,
            FormatText(kCellTooLarge,
                { GetFileName(), std::to_string(cellWidth_), std::to_string(cellHeight_), file.GetFileName(),
                    file.GetFolder() }));
        // Should the box return, a zero cell size makes Activate leave the grid empty.
        cellWidth_ = 0;
        cellHeight_ = 0;
    }
}

void Font::Load(BinaryFile& file)
{
    Raster::Load(file);
    if (HasError())
        return;
    // Must read in the order Save writes: width, then height.
    cellWidth_ = file.GetU32();
    cellHeight_ = file.GetU32();
}

void Font::Save(BinaryFile& file)
{
    Raster::Save(file);
    if (HasError())
        return;
    file.PutU32(cellWidth_);
    file.PutU32(cellHeight_);
}

void Font::Activate()
{
    if (HasError())
        return;
    // The bitmap has to be loaded first, because the grid is derived from its width and height.
    Raster::Activate();
    // A zero cell size leaves an empty grid rather than dividing by zero.
    columns_ = cellWidth_ == 0 ? 0 : Width() / cellWidth_;
    rows_ = cellHeight_ == 0 ? 0 : Height() / cellHeight_;
    // The pixel area covered by whole cells. A 256 x 128 bitmap with 8 x 16 cells has 32 columns
    // and 8 rows, giving 32768.
    cellAreaProduct_ = rows_ * columns_ * cellHeight_ * cellWidth_;
}

std::uint32_t Font::MapCharacter(std::uint8_t c)
{
    for (const ExtraGlyph& extra : kExtraGlyphs) {
        if (extra.character == c)
            return extra.glyph;
    }
    return 0;
}

std::uint32_t Font::InsideOrZero(std::uint32_t coordinate, std::uint32_t cell, std::uint32_t extent) const
{
    // The cell is read from the bitmap, so it must lie wholly inside it (64-bit sum: no wrap).
    if (std::uint64_t { coordinate } + cell > extent || coordinate > cellAreaProduct_)
        return 0;
    return coordinate;
}

std::uint32_t Font::GetGlyphX(std::uint8_t c) const
{
    if (HasError() || columns_ == 0)
        return 0;
    const std::uint32_t glyph = c >= kFirstExtraGlyph ? MapCharacter(c) : c;
    // The grid starts at the character equal to the column count. With 32 columns and 8 x 16
    // cells, 'A' (65) has index 33, so column 1 and x = 8. An unmapped character has glyph 0,
    // whose index wraps to 4294967264; its remainder by 32 is 0, which gives x = 0.
    const std::uint32_t index = glyph - columns_;
    return InsideOrZero(index % columns_ * cellWidth_, cellWidth_, Width());
}

std::uint32_t Font::GetGlyphY(std::uint8_t c) const
{
    if (HasError() || columns_ == 0)
        return 0;
    const std::uint32_t glyph = c >= kFirstExtraGlyph ? MapCharacter(c) : c;
    const std::uint32_t index = glyph - columns_;
    // For 'A' in the same grid, 33 / 32 is row 1, so y = 16. The wrapped index of an unmapped
    // character gives a row far below the bitmap, which the bounds check turns into 0, the first
    // cell.
    return InsideOrZero(index / columns_ * cellHeight_, cellHeight_, Height());
}

std::uint32_t Font::DrawString(
    std::int32_t x, std::int32_t y, std::string_view text, std::int32_t spacing, Raster* target)
{
    // Signed arithmetic lets a negative spacing pull the characters together.
    const std::int32_t step = static_cast<std::int32_t>(cellWidth_) + spacing;
    const auto width = static_cast<std::int32_t>(cellWidth_);
    const auto height = static_cast<std::int32_t>(cellHeight_);
    for (const char character : text) {
        const auto c = static_cast<std::uint8_t>(character);
        // These calls are virtual, so a font with another cell layout replaces only the lookups
        // and keeps this loop.
        const auto left = static_cast<std::int32_t>(GetGlyphX(c));
        const auto top = static_cast<std::int32_t>(GetGlyphY(c));
        const platform::SurfaceRect source { left, top, left + width, top + height };
        const platform::SurfaceRect destination { x, y, x + width, y + height };
        if (target != nullptr)
            StretchToRaster(*target, source, destination, true);
        else
            DrawStretched(source, destination, true);
        // Only x moves; a line break in the text takes up a cell like any other character.
        x += step;
    }
    // Counts characters without a glyph too, since they are drawn with the first cell.
    return static_cast<std::uint32_t>(text.size());
}

// The unnamed options parameter has no effect on the drawing.
void Font::DrawNumber(std::int32_t x, std::int32_t y, std::int32_t value, std::uint32_t width, std::int32_t spacing,
    std::uint32_t, Raster* target)
{
    const std::string digits = std::to_string(value);
    if (width != 0) {
        // Signed, because the number may be longer than its field. With 8-pixel cells and spacing
        // 1, 42 in a field of 5 moves x right by 3 * 9 = 27, while 12345 in a field of 3 moves it
        // left by 18, keeping the right edge in place. A minus sign counts as a character.
        const auto field = static_cast<std::int32_t>(width) - static_cast<std::int32_t>(digits.size());
        x += field * (static_cast<std::int32_t>(cellWidth_) + spacing);
    }
    DrawString(x, y, digits, spacing, target);
}

} // namespace engine
