#pragma once

#include "engine/ui/gadget/Gadget2D.h"

#include <string>

namespace engine {

class Font;

// A text drawn with a bitmap font inside the box's own text rectangle, which is also its hover
// area; list items, dialog lines and titles are text boxes.
class TextBox : public Gadget2D {
public:
    static constexpr ClassId kClassId = 0x2204;
    static constexpr const char* kTextOffsetWord = "TEXTOFFSET";
    static constexpr const char* kTextCharsWord = "TEXTCHARS";

    TextBox() = default;
    static TextBox* ConstructFromFile(File& file);

    bool IsKindOf(std::uint32_t id) const override;
    ClassId GetClassId() const override;
    // "{", then "TEXTCHARS n" (room for n characters), "TEXTOFFSET x y" (the text rectangle's
    // corner) and the gadget block's own words, up to "}".
    void ParseText(File& file) override;
    void Activate() override;
    void Render() override;
    // Moves the text rectangle; the visual stays where it is.
    void SetPosition(std::int32_t x, std::int32_t y) override;
    InclusiveRect GetRect() const override { return rect_; }

    // Stores a copy of the text and sizes the rectangle to it in the font's cells. Without a font
    // nothing changes. Answers the rectangle.
    InclusiveRect SetText(std::string_view text);
    const std::string& GetText() const { return text_; }
    void SetRect(const InclusiveRect& rect) { rect_ = rect; }
    void SetFont(Font* font) { font_ = font; }
    Font* GetFont() const { return font_; }

private:
    Font* font_ = nullptr;
    std::string text_;
    InclusiveRect rect_;
};

} // namespace engine
