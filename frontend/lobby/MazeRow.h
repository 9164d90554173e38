#pragma once

#include "frontend/dialogs/MultiLineTextBox.h"
#include "frontend/lobby/LobbyPackets.h"

#include <array>
#include <string>

namespace engine {
class Font;
}

namespace game {
class MazeConfig;
}

namespace frontend {

// A maze of the lobby's lists as one row of five columns: name, size, goal, time and share.
class MazeRow : public MultiLineTextBox {
public:
    static constexpr std::uint32_t kColumns = 5;
    static constexpr std::array<std::int32_t, kColumns> kColumnX = { 0, 161, 192, 233, 286 };
    static constexpr std::int32_t kWidth = 316;
    static constexpr std::int32_t kHeight = 14;

    explicit MazeRow(engine::Font* font);

    // The columns' texts for the summary.
    void Fill(const game::MazeConfig& maze);
};

// The five column texts of a maze summary: its name; "S", "M" or "L" for 8, 12 or 16 cells a side;
// the goal ("L", "T&L", "T", "Tag"); the time limit as m:ss or "----" without one; the share in
// percent or "--" without one.
std::array<std::string, MazeRow::kColumns> MazeColumns(const game::MazeConfig& maze);

// A chosen maze as the maze list sends it, and a received one as a summary.
lobby::MazeListEntry ToListEntry(const game::MazeConfig& maze);
game::MazeConfig FromListEntry(const lobby::MazeListEntry& entry);

} // namespace frontend
