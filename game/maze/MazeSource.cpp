// The comma-separated maze source as the spreadsheet exports it: lines 1-8 name, description,
// size, goal, theme, movie and camera shots; lines 11-14 two players each; then two lines per maze
// row, its cells with their grid-A walls and its grid-B walls.
#include "engine/core/File.h"
#include "game/actors/Heroes.h"
#include "game/files/CellReader.h"
#include "game/files/GameErrors.h"
#include "game/files/MazeBody.h"
#include "game/files/SoundKeys.h"
#include "game/maze/Maze.h"
#include "game/powerups/PowerUpKinds.h"

#include <algorithm>
#include <array>
#include <string>

namespace game {
namespace {

// "P0" to "P7": the slot whose start cell this is, or -1.
int StartSlot(const std::string& code)
{
    return code.size() == 2 && code[0] == 'P' && code[1] >= '0' && code[1] <= '7' ? code[1] - '0' : -1;
}

struct WallToken {
    std::uint16_t kind = 0;
    std::uint8_t portal = 0;
};

// "kind.portal", both decimal; a missing part gives 0.
WallToken ParseWallToken(const std::string& cell)
{
    const std::size_t dot = cell.find('.');
    WallToken token;
    token.kind = static_cast<std::uint16_t>(CellNumber(cell.substr(0, dot)));
    if (dot != std::string::npos)
        token.portal = static_cast<std::uint8_t>(CellNumber(cell.substr(dot + 1)));
    return token;
}

// The first non-empty comma-separated field of a text, cut to `limit` characters.
std::string FirstField(const std::string& text, std::size_t limit)
{
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find(',', start);
        if (end == std::string::npos)
            end = text.size();
        std::string field = text.substr(start, end - start);
        while (!field.empty() && field.front() == ' ')
            field.erase(field.begin());
        if (!field.empty())
            return field.substr(0, limit);
        start = end + 1;
    }
    return {};
}

// Seconds from "minutes:seconds"; a cell without ":" counts as minutes.
std::uint32_t ParseTime(const std::string& cell)
{
    const std::size_t colon = cell.find(':');
    const std::uint32_t seconds = colon == std::string::npos ? 0 : CellNumber(cell.substr(colon + 1));
    return 60 * CellNumber(cell.substr(0, colon)) + seconds;
}

} // namespace

void Maze::ParseText(engine::File& file)
{
    CellReader cells(file);
    const bool settings = SettingsApply();
    const bool names = NamesApply();

    SetName(cells.Cell(10).c_str());
    cells.DropLine();
    cells.Cell(9);
    SetDescriptionText(FirstField(cells.RestOfLine(), kDescriptionField - 1));
    cells.DropLine();

    const std::uint32_t w = CellNumber(cells.Cell(4));
    const std::uint32_t h = CellNumber(cells.Cell(8));
    if (!maze_body::IsValidSize(w, h)) {
        file.SetError(kErrorMazeRefused);
        return;
    }
    SetWidth(w);
    SetHeight(h);
    for (std::size_t cell = rules.cellCount; cell-- > 0;)
        Pieces().PrepareTile(cell, "Floor1.x");
    const std::uint32_t namedPlayers = CellNumber(cells.Cell(22));
    if (settings) {
        if (namedPlayers < 1 || namedPlayers > kMaxSlots) {
            file.SetError(kErrorMazeRefused);
            return;
        }
        players.playerCount = namedPlayers;
    }
    cells.DropLine();

    const std::string goal = cells.Cell(10);
    const std::string shareCell = cells.Cell(22);
    const std::string timeCell = cells.Cell(34);
    if (settings) {
        std::uint32_t bits = 0;
        if (goal == "BOTH")
            bits = kGoalTime | kGoalShare;
        else if (goal == "PERCENT")
            bits = kGoalShare;
        else if (goal == "TIME")
            bits = kGoalTime;
        else if (goal == "TAG")
            bits = kGoalTime | kGoalCheese;
        rules.goalFlags |= bits;
        if (goal == "BOTH" || goal == "PERCENT")
            rules.share = CellNumber(shareCell);
        if (goal == "BOTH" || goal == "TIME" || goal == "TAG")
            SetTimeLimit(ParseTime(timeCell));
    }
    cells.DropLine();
    cells.DropLine();

    SetThemeFile(cells.Cell(10).substr(0, kFileNameField - 1));
    cells.DropLine();
    SetMovieFile(cells.Cell(10).substr(0, kFileNameField - 1));
    // The shot cells are always read, as a cache always gives its shot flags.
    constexpr std::array<std::pair<unsigned, std::uint8_t>, 4> kShotCells
        = { { { 26, kShot0 }, { 28, kShot1 }, { 30, kShot2 }, { 32, kShot3 } } };
    for (const auto& [cell, bit] : kShotCells) {
        if (cells.Cell(cell).empty())
            rules.playFlags &= static_cast<std::uint8_t>(~bit);
        else
            rules.playFlags |= bit;
    }
    if ((rules.playFlags & (kShot0 | kShot1 | kShot2 | kShot3)) == 0)
        rules.playFlags |= kShot0;
    cells.DropLine();
    cells.DropLine();
    cells.DropLine();

    for (int line = 0; line < 4; ++line) {
        if (!settings) {
            cells.DropLine();
            continue;
        }
        for (unsigned player = 0; player < 2; ++player) {
            const unsigned offset = 16 * player;
            const std::string indexCell = cells.Cell(6 + offset);
            const std::uint32_t index = CellNumber(indexCell);
            const std::uint32_t colour = CellNumber(cells.Cell(8 + offset)) & 0xFF;
            const std::string hero = cells.Cell(10 + offset);
            const std::string kind = cells.Cell(14 + offset);
            const std::uint32_t controller = CellNumber(cells.Cell(16 + offset)) & 0xFF;
            if (colour > kNeutralColour || controller > PlayerSlot::kMaxController) {
                file.SetError(kErrorMazeRefused);
                return;
            }
            if (indexCell.empty() || index >= kMaxSlots)
                continue; // an entry without a slot (0 to 7) describes nobody
            PlayerSlot& slot = players.slots[index];
            slot.colour = static_cast<std::uint8_t>(colour);
            slot.hero = hero == kHeroes[kKluft].word ? kKluft : kZorby;
            slot.controller = static_cast<std::uint8_t>(controller);
            if (kind == "USER")
                players.localSlot = index;
            // Names come from the file only outside multiplayer, as with the binary form.
            if (!names)
                continue;
            if (kind == "USER")
                slot.SetName("Player");
            else if (kind == "AI" || player == 1)
                slot.SetName("Computer");
        }
        cells.DropLine();
    }
    cells.DropLine();
    cells.DropLine();

    std::uint32_t startCells = 0; // a bit for each slot whose start cell was seen
    for (std::uint32_t r = 0; r < rules.height; ++r) {
        cells.Next();
        for (std::uint32_t c = 0; c < rules.width; ++c) {
            const std::size_t cell = std::size_t { r } * rules.width + c;
            const std::string code = cells.Next();
            const std::uint16_t item = PowerUpClassOfCode(code);
            if (const int slot = StartSlot(code); slot >= 0) {
                players.slots[slot].column = c;
                players.slots[slot].row = r;
                // The count is raised to cover the highest start cell, not counted cell by cell.
                players.startCellCount = std::max<std::uint32_t>(players.startCellCount, slot + 1);
                startCells |= 1u << slot;
            } else if (code == "CH") {
                rules.cheeseColumn = c;
                rules.cheeseRow = r;
            }
            const std::uint32_t number = CellNumber(code);
            Pieces().SetTileKind(cell, number == 21 ? kFloorSlippery : number == 22 ? kFloorSticky : kFloorPlain);
            if (item)
                Pieces().PlacePowerUp(cell, item);
            PlaceSourceWall(WallGrid::A, cell, cells.Next());
        }
        cells.DropLine();
        cells.Next();
        for (std::uint32_t c = 0; c < rules.width; ++c) {
            PlaceSourceWall(WallGrid::B, std::size_t { r } * rules.width + c, cells.Next());
            cells.Next();
        }
        cells.DropLine();
    }
    // Every player the source names needs a start cell of its own; without them (a source cut
    // short after its cells' heading, for one) the maze cannot be played.
    const std::uint32_t needed = (1u << std::min<std::uint32_t>(namedPlayers, kMaxSlots)) - 1;
    if ((startCells & needed) != needed)
        file.SetError(kErrorMazeStartCells);
}

void Maze::PlaceSourceWall(WallGrid grid, std::size_t cell, const std::string& token)
{
    WallToken wall = ParseWallToken(token);
    // Only portals carry an id; a stray id on another wall means nothing and is not kept.
    if (!IsPortalKind(wall.kind))
        wall.portal = 0;
    if (wall.kind == 0 || !Pieces().PlaceWall(grid, cell, wall.kind, wall.portal)) {
        Pieces().ClearWall(grid, cell);
        return;
    }
    if (wall.portal != 0)
        Pieces().EnsureSounds(kPortalSounds);
}

} // namespace game
