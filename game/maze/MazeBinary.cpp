// The binary maze body: a 439-byte head (names, size, goal, files, players, cheese cell), then one
// 9-byte record per cell, rows outermost. Reading takes the whole body first and checks every
// count, size and index in it, so a damaged or hostile file is refused before anything is used.
#include "engine/core/BinaryFile.h"
#include "game/actors/Heroes.h"
#include "game/files/GameErrors.h"
#include "game/files/MazeBody.h"
#include "game/files/SoundKeys.h"
#include "game/files/WallKinds.h"
#include "game/maze/Maze.h"
#include "game/maze/SlotCharacter.h"
#include "game/settings/GamePrefs.h"
#include "platform/bytes/LittleEndian.h"

#include <cstring>
#include <vector>

namespace game {
namespace {

using platform::LoadLE16;
using platform::LoadLE32;

// The view ends at the first zero byte or at the field's full size, so a field filled to its last
// byte needs no terminator. It points into the caller's buffer and is good only while that buffer
// stays in place.
std::string_view FieldText(const std::uint8_t* p, std::size_t size)
{
    const auto* text = reinterpret_cast<const char*>(p);
    return { text, strnlen(text, size) };
}

// Cells are counted from 0 straight after the head: cell 2 starts at 439 + 2 * 9 = byte 457.
const std::uint8_t* CellRecord(const std::uint8_t* body, std::size_t cell)
{
    return body + maze_body::kHeadSize + cell * maze_body::kCellSize;
}

// A nonzero portal byte is accepted only with a portal kind; a known kind of either sort passes
// with portal 0.
bool WallIsValid(std::uint16_t kind, std::uint8_t portal)
{
    if (kind == 0)
        return true; // the portal byte of an empty entry is not used
    return IsKnownWallKind(kind) && (portal == 0 || IsPortalKind(kind));
}

} // namespace

// The order and width of these writes are the format. Load finds each field by a fixed offset, so
// a field added, dropped or resized here must change the offsets in maze_body too.
void Maze::Save(engine::BinaryFile& file)
{
    using namespace maze_body;
    file.PutFixedString(GetName(), engine::Named::kNameField);
    file.PutFixedString(GetDescriptionText(), kDescriptionField);
    file.PutU32(rules.width);
    file.PutU32(rules.height);
    // Only the goal bits go out; Load merges them back and leaves the other bits of the flags as
    // they were.
    file.PutU32(rules.goalFlags & kGoalBits);
    file.PutU32(rules.timeLimit);
    file.PutU32(rules.share);
    file.PutFixedString(GetThemeFile(), kFileNameField);
    file.PutFixedString(GetMovieFile(), kFileNameField);
    file.PutU8(rules.playFlags);
    file.PutU32(players.playerCount);
    file.PutU32(players.startCellCount);
    for (const PlayerSlot& slot : players.slots) {
        const SlotCharacter* character = slot.character;
        // With a character present, its hero, colour and cell come from the character itself, and
        // only the name and a computer player's controller come from the slot.
        if (character) {
            file.PutU8(character->IsComputerPlayer() ? slot.controller : PlayerSlot::kLocalHuman);
            file.Write(slot.name.data(), kSlotNameSize);
            // Every code other than Kluft's is written as kZorby.
            file.PutU8(character->GetCharacterCode() == kHeroes[kKluft].code ? kKluft : kZorby);
            file.PutU32(character->GetColour());
            file.PutU32(character->GetColumn());
            file.PutU32(character->GetRow());
        } else {
            // A slot without a character keeps its own controller.
            file.PutU8(slot.controller);
            file.Write(slot.name.data(), kSlotNameSize);
            file.PutU8(slot.hero);
            file.PutU32(slot.colour);
            file.PutU32(slot.column);
            file.PutU32(slot.row);
        }
    }
    file.PutU32(rules.cheeseColumn);
    file.PutU32(rules.cheeseRow);
    // Load expects width times width records, so the cell count must agree with the width written
    // in the head.
    for (std::size_t cell = 0; cell < rules.cellCount && cell < kMaxCells; ++cell) {
        const CellPieces pieces = Pieces().GetCell(cell);
        file.PutU8(pieces.floor);
        file.PutU16(pieces.item);
        file.PutU16(pieces.wallBKind);
        // An entry without a wall gets portal 0, whatever the piece still holds.
        file.PutU8(pieces.wallBKind ? pieces.wallBPortal : 0);
        file.PutU16(pieces.wallAKind);
        file.PutU8(pieces.wallAKind ? pieces.wallAPortal : 0);
    }
}

void Maze::Load(engine::BinaryFile& file)
{
    using namespace maze_body;
    std::vector<std::uint8_t> body(kHeadSize);
    if (!file.Read(body.data(), kHeadSize))
        return;
    // The width sizes the buffer and the second read, so the head has to pass before it is used.
    if (!CheckHead(body.data())) {
        file.SetError(kErrorMazeRefused);
        return;
    }
    // Mazes are square: the width alone gives the cell count and is later set as the height too. A
    // width of 16 gives 256 cells, 2304 bytes of records and a body of 2743 bytes.
    const std::uint32_t size = LoadLE32(body.data() + kWidth);
    const std::size_t cells = std::size_t { size } * size;
    body.resize(kHeadSize + cells * kCellSize);
    if (!file.Read(body.data() + kHeadSize, cells * kCellSize))
        return;
    // This is a pass of its own, so that a bad wall in the last cell refuses the maze before the
    // first cell is placed.
    for (std::size_t cell = 0; cell < cells; ++cell) {
        const std::uint8_t* record = CellRecord(body.data(), cell);
        if (!WallIsValid(LoadLE16(record + kCellWallBKind), record[kCellWallBPortal])
            || !WallIsValid(LoadLE16(record + kCellWallAKind), record[kCellWallAPortal])) {
            file.SetError(kErrorMazeRefused);
            return;
        }
    }

    // Taken only after the resize, which may move the buffer.
    const std::uint8_t* head = body.data();
    // Both answers are taken once and hold for the whole load. Size, files, play flags, start cell
    // count, positions and cells are loaded whatever they are.
    const bool settings = SettingsApply();
    const bool names = NamesApply();
    Pieces().ShowProgress();
    // The view may lack a terminator, so a string copy supplies one for the C string.
    SetName(std::string(FieldText(head + kName, engine::Named::kNameField)).c_str());
    SetDescriptionText(FieldText(head + kDescription, kDescriptionField));
    SetWidth(size);
    SetHeight(size);
    if (settings) {
        rules.goalFlags = (rules.goalFlags & ~kGoalBits) | (LoadLE32(head + kGoalFlags) & kGoalBits);
        rules.timeLimit = LoadLE32(head + kTimeLimit);
        rules.share = LoadLE32(head + kShare);
    }
    SetThemeFile(FieldText(head + kTheme, kFileNameField));
    SetMovieFile(FieldText(head + kMovie, kFileNameField));
    rules.playFlags = head[kPlayFlags];
    if (settings)
        players.playerCount = LoadLE32(head + kPlayerCount);
    players.startCellCount = LoadLE32(head + kStartCellCount);
    Pieces().ShowProgress();

    // Every slot is read, including those past the player count. Within a slot, the controller,
    // hero and colour are settled before the character takes them; when settings don't apply, it
    // takes the slot's present values.
    for (std::size_t i = 0; i < kMaxSlots; ++i) {
        const std::uint8_t* record = SlotRecord(head, i);
        PlayerSlot& slot = players.slots[i];
        SlotCharacter* character = slot.character;
        if (settings)
            slot.controller = record[kSlotController];
        const std::string_view fileName = FieldText(record + kSlotName, kSlotNameSize);
        if (names)
            slot.SetName(fileName);
        if (character) {
            // A character not run by the local human takes the file's name even when names don't
            // apply to the slot. For the local human the player's own name replaces the file name
            // just stored, or both names stay as they were.
            if (slot.controller != PlayerSlot::kLocalHuman) {
                character->SetName(fileName);
            } else if (names) {
                slot.SetName(GamePreferences().GetPlayerName());
                character->SetName(slot.GetName());
            }
        }
        if (settings)
            slot.hero = record[kSlotHero];
        if (character) {
            const Hero& hero = HeroOf(slot.hero);
            character->SetCharacterCode(hero.code, hero.model);
        }
        if (settings)
            slot.colour = record[kSlotColour];
        if (character)
            character->SetColour(slot.colour);
        slot.column = LoadLE32(record + kSlotColumn);
        slot.row = LoadLE32(record + kSlotRow);
        if (character)
            character->PlaceAtCell(slot.column, slot.row);
        Pieces().ShowProgress();
    }
    rules.cheeseColumn = LoadLE32(head + kCheeseColumn);
    rules.cheeseRow = LoadLE32(head + kCheeseRow);
    Pieces().ShowProgress();

    for (std::uint32_t r = 0; r < size; ++r) {
        Pieces().ShowProgress();
        for (std::uint32_t c = 0; c < size; ++c) {
            // Row 2, column 3 of a maze 16 wide is cell 2 * 16 + 3 = 35, matching the flat order
            // in which Save writes.
            const std::size_t cell = std::size_t { r } * size + c;
            const std::uint8_t* record = CellRecord(body.data(), cell);
            const std::uint8_t floor = record[kCellFloor];
            // The source reader names the same model "Floor1.x": file names are matched without
            // regard to case, so both load one file.
            Pieces().PrepareTile(cell, "FLOOR1.x");
            // The stored kind has the plain bits added, while the sound choices below compare the
            // byte as read.
            Pieces().SetTileKind(cell, static_cast<std::uint8_t>(floor | kFloorPlain));
            if (floor == kFloorSlippery)
                Pieces().EnsureSounds(kSlipperySounds);
            else if (floor == kFloorSticky)
                Pieces().EnsureSounds(kStickySounds);
            if (const std::uint16_t item = LoadLE16(record + kCellItem))
                Pieces().PlacePowerUp(cell, item);
            const struct {
                WallGrid grid;
                std::size_t kind;
                std::size_t portal;
            } walls[] = { { WallGrid::B, kCellWallBKind, kCellWallBPortal },
                { WallGrid::A, kCellWallAKind, kCellWallAPortal } };
            for (const auto& wall : walls) {
                const std::uint16_t kind = LoadLE16(record + wall.kind);
                const std::uint8_t portal = record[wall.portal];
                // An empty entry clears the wall and skips the rest, so its unchecked portal byte
                // can't ask for portal sounds.
                if (kind == 0) {
                    Pieces().ClearWall(wall.grid, cell);
                    continue;
                }
                Pieces().PlaceWall(wall.grid, cell, kind, portal);
                if (kind == kFalseWall)
                    Pieces().EnsureSounds(kFalseWallSounds);
                // The check pass let a nonzero portal through only on portal kinds, so the kind
                // needs no second test here.
                if (portal != 0)
                    Pieces().EnsureSounds(kPortalSounds);
            }
        }
    }
}

} // namespace game
