/*
 * Keeps a maze as plain records in fixed arrays indexed by cell number, one for tiles and one for
 * each wall grid. A write to a cell outside the arrays is dropped, and a read from one gives an
 * empty answer. Wall and power-up kinds are looked up in their kind tables before they are stored,
 * so the placing methods can report a refusal to their caller.
 */
#include "game/maze/LevelPieces.h"

#include "engine/core/ProgramGlobals.h"
#include "engine/sound/Sound.h"
#include "engine/sound/SoundMgr.h"
#include "game/files/WallKinds.h"
#include "game/maze/Maze.h"
#include "game/powerups/PowerUpKinds.h"

#include <algorithm>

namespace game {

bool IsKnownWallKind(std::uint16_t kind)
{
    return FindWallKind(kind).has_value();
}

// The table lookup comes first because the mask alone would also accept an unknown number that
// happens to have bit 0x80 or 0x40 set.
bool IsPortalKind(std::uint16_t kind)
{
    return IsKnownWallKind(kind) && (kind & 0xC0) != 0;
}

void GridPieces::PrepareTile(std::size_t cell, const char*)
{
    if (cell >= kMaxCells)
        return;
    Tile& tile = tiles[cell];
    // A tile that is already present keeps its kind and item; only its colour goes back to
    // neutral.
    if (!tile.present)
        tile = Tile { .present = true };
    tile.ownerColour = kNeutralColour;
}

void GridPieces::SetTileKind(std::size_t cell, std::uint8_t kind)
{
    if (cell < kMaxCells)
        tiles[cell].kind = kind;
}

bool IsPlaceablePowerUp(std::uint16_t classId, std::uint32_t goalFlags)
{
    if (!FindPowerUpKind(classId))
        return false;
    return !(classId == kCurseCamClass && (goalFlags & Maze::kLocalMultiplayer));
}

bool GridPieces::PlacePowerUp(std::size_t cell, std::uint16_t classId)
{
    // Without a goal word the flags count as 0, which lets the camera curse through. A refused
    // class leaves the tile's earlier item in place, unlike a refused wall kind, which empties its
    // entry.
    if (cell >= kMaxCells || !IsPlaceablePowerUp(classId, goalFlags_ ? *goalFlags_ : 0))
        return false;
    tiles[cell].item = classId;
    return true;
}

bool GridPieces::PlaceWall(WallGrid grid, std::size_t cell, std::uint16_t kind, std::uint8_t portal)
{
    if (cell >= kMaxCells)
        return false;
    Wall& entry = grid == WallGrid::A ? wallsA[cell] : wallsB[cell];
    if (!IsKnownWallKind(kind)) {
        entry = {};
        return false;
    }
    entry = Wall { kind, portal };
    return true;
}

void GridPieces::ClearWall(WallGrid grid, std::size_t cell)
{
    if (cell < kMaxCells)
        (grid == WallGrid::A ? wallsA[cell] : wallsB[cell]) = {};
}

CellPieces GridPieces::GetCell(std::size_t cell) const
{
    // A cell out of range answers floor 0, while an unused cell in range answers kFloorPlain, the
    // default of a tile record.
    if (cell >= kMaxCells)
        return {};
    const Tile& tile = tiles[cell];
    return CellPieces {
        .floor = tile.kind,
        .item = tile.item,
        .wallBKind = wallsB[cell].kind,
        .wallBPortal = wallsB[cell].portal,
        .wallAKind = wallsA[cell].kind,
        .wallAPortal = wallsA[cell].portal,
    };
}

void RegisterSoundGroup(std::span<const SoundFile> group)
{
    // The first key stands for the whole group, so a group has to be registered complete. The
    // empty test must come first, since front() needs an element.
    if (group.empty() || engine::SoundManager().HasSound(group.front().key))
        return;
    for (const SoundFile& sound : group) {
        // The sound manager owns a sound once it is activated.
        auto* made = new engine::Sound(
            sound.key, engine::AudioFolder.c_str(), sound.file, engine::Sound::kEffect, 100.0f, 0.0f);
        made->Activate();
    }
}

void GridPieces::BuildCells(LevelCast&)
{
    for (Tile& tile : tiles)
        tile.ownerColour = kNeutralColour;
}

void GridPieces::SetTileColour(std::size_t cell, std::uint32_t colour)
{
    // A cell without a tile keeps its neutral colour, so HasTile and GetTileColour stay in
    // agreement.
    if (cell < kMaxCells && tiles[cell].present)
        tiles[cell].ownerColour = static_cast<std::uint8_t>(colour);
}

void GridPieces::Clear()
{
    tiles.fill({});
    wallsA.fill({});
    wallsB.fill({});
}

} // namespace game
