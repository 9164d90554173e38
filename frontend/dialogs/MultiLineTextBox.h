#pragma once

#include "engine/ui/gadget/TextBox.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace frontend {

// A text box that draws several texts side by side on one row, each from its own x offset: a
// table row of columns, which a list box takes, selects and lays out as any text box. The row
// keeps the rectangle given to SetRect whatever the width of its first text.
class MultiLineTextBox : public engine::TextBox {
public:
    explicit MultiLineTextBox(std::uint32_t lineCount);

    // Only the host of a network game, or the player of a game on one machine, rolls over and
    // clicks rows: on a joining machine only the click timer runs.
    void Update() override;
    // The visual, then, while the row is enabled and has a font, every line that has a text.
    void Render() override;
    // Keeps the rectangle as the row's size and gives it to the text box.
    void SetRect(const engine::InclusiveRect& rect);

    // Line 0 is also the box's own text; setting it keeps the row's rectangle. An index past the
    // lines changes nothing.
    void SetLineText(std::uint32_t index, std::string_view text);
    // The line's text; empty for a line without one or past the lines.
    std::string GetLineText(std::uint32_t index) const;
    void SetLineOffset(std::uint32_t index, std::int32_t x);
    std::int32_t GetLineOffset(std::uint32_t index) const;
    std::uint32_t LineCount() const { return static_cast<std::uint32_t>(lines_.size()); }

private:
    struct Line {
        std::int32_t x = 0;
        std::optional<std::string> text;
    };

    std::vector<Line> lines_;
    engine::InclusiveRect savedRect_;
};

} // namespace frontend
