#pragma once

#include "engine/render/Raster.h"

#include <cstdint>
#include <string_view>

namespace engine {

// A raster cut into a grid of equal glyph cells. The first cell holds the character whose code
// equals the column count (the blank for a 32-column font); characters above 127 are drawn with
// the extra glyphs 128-159 of the accented letters.
class Font : public Raster {
public:
    static constexpr ClassId kClassId = 0x2052;
    static constexpr const char* kCellTooLarge
        = "The font %s has cells of %s x %s pixels, larger than the screen.\r\nFile: %s\r\nPath: %s";

    Font() = default;
    Font(std::uint32_t cellWidth, std::uint32_t cellHeight, std::uint32_t flags = 0);

    bool IsKindOf(std::uint32_t id) const override;
    ClassId GetClassId() const override;
    // The raster's text, then the cell width and the cell height. A cell larger than the screen is
    // refused in a stop box that names the font's picture and the file read.
    void ParseText(File& file) override;
    // The raster's form, then the cell width and the cell height (4 bytes each).
    void Load(BinaryFile& file) override;
    void Save(BinaryFile& file) override;
    // Loads the bitmap and derives the grid from its size.
    void Activate() override;

    // Top-left corner of the character's cell in the font raster; 0 when unknown or off the grid.
    virtual std::uint32_t GetGlyphX(std::uint8_t c) const;
    virtual std::uint32_t GetGlyphY(std::uint8_t c) const;
    // Glyph index of a Latin-1 character above 127; 0 for those without a glyph.
    static std::uint32_t MapCharacter(std::uint8_t c);

    // Draws the text from (x, y), one cell plus spacing per character, into the target raster
    // or, when there is none, onto the screen's back buffer. Answers the characters drawn.
    std::uint32_t DrawString(
        std::int32_t x, std::int32_t y, std::string_view text, std::int32_t spacing, Raster* target);
    // The value in decimal, right-aligned in a field of width characters when width is not 0.
    void DrawNumber(std::int32_t x, std::int32_t y, std::int32_t value, std::uint32_t width, std::int32_t spacing,
        std::uint32_t options, Raster* target);

    std::uint32_t CellWidth() const { return cellWidth_; }
    std::uint32_t CellHeight() const { return cellHeight_; }
    std::uint32_t Columns() const { return columns_; }
    std::uint32_t Rows() const { return rows_; }

protected:
    // The coordinate when the whole cell starting there lies inside the bitmap, else 0.
    std::uint32_t InsideOrZero(std::uint32_t coordinate, std::uint32_t cell, std::uint32_t extent) const;

private:
    std::uint32_t cellWidth_ = 0;
    std::uint32_t cellHeight_ = 0;
    std::uint32_t columns_ = 0;
    std::uint32_t rows_ = 0;
    std::uint32_t cellAreaProduct_ = 0;
};

} // namespace engine
