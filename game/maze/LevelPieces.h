#pragma once

#include "game/files/SoundKeys.h"
#include "game/object3d/PlayerColours.h"

#include <array>
#include <cstdint>
#include <span>

namespace game {

class LevelCast;

// The two wall grids: grid A holds the piece on the next-column edge of a cell, grid B the piece on
// its next-row edge.
enum class WallGrid { A, B };

// Floor kinds of a tile.
inline constexpr std::uint8_t kFloorPlain = 0x10;
inline constexpr std::uint8_t kFloorSlippery = 0x15;
inline constexpr std::uint8_t kFloorSticky = 0x16;

// What one cell of a maze holds, as the maze files store it.
struct CellPieces {
    std::uint8_t floor = 0;
    std::uint16_t item = 0; // class id of the power-up lying on the tile
    std::uint16_t wallBKind = 0;
    std::uint8_t wallBPortal = 0;
    std::uint16_t wallAKind = 0;
    std::uint8_t wallAPortal = 0;
};

// True for the wall kinds that make a piece: plain, fixed and false walls and the portal pairs.
bool IsKnownWallKind(std::uint16_t kind);
// True for the portal kinds (portal-in 0x80, portal-out 0x40).
bool IsPortalKind(std::uint16_t kind);
// True for the power-up classes that the power-up factory makes; the camera curse is not laid in
// a local multiplayer maze.
bool IsPlaceablePowerUp(std::uint16_t classId, std::uint32_t goalFlags);
// Registers every sound of the group in the sound manager unless its first key is registered.
void RegisterSoundGroup(std::span<const SoundFile> group);

// The level's pieces: the tiles, power-ups and wall pieces that loading a maze creates in the
// session's grids, and the sounds they need. The session object reaches the game world only
// through this interface, so the maze files can be read and written without a 3D world.
class LevelPieces {
public:
    static constexpr std::size_t kMaxCells = 256;

    virtual ~LevelPieces() = default;

    // The cell's floor tile: the one in the grid, else one from the tile pool, else a new one;
    // it gets the model file, the art folder and the unclaimed colour.
    virtual void PrepareTile(std::size_t cell, const char* modelFile) = 0;
    virtual void SetTileKind(std::size_t cell, std::uint8_t kind) = 0;
    // Asks the power-up factory for that class and lays the power-up on the cell's tile (lying in
    // the maze); false when the factory makes nothing of that class.
    virtual bool PlacePowerUp(std::size_t cell, std::uint16_t classId) = 0;
    // A wall piece of that kind and portal id becomes the grid's entry; false, with the entry
    // empty, when the kind makes no piece.
    virtual bool PlaceWall(WallGrid grid, std::size_t cell, std::uint16_t kind, std::uint8_t portal) = 0;
    virtual void ClearWall(WallGrid grid, std::size_t cell) = 0;
    // What the cell holds now.
    virtual CellPieces GetCell(std::size_t cell) const = 0;
    // Registers every sound of the group unless its first key is registered already.
    virtual void EnsureSounds(std::span<const SoundFile> group) = 0;
    // Keeps the loading screen alive while a maze is read.
    virtual void ShowProgress() = 0;
    // Empties every grid: the wall pieces and the tiles' items are deleted, the tiles go back to
    // the tile pool.
    virtual void Clear() = 0;

    // The floor node under the scene's world, hung before any of the level's objects so that it is
    // drawn first: it draws without depth test, under everything after it.
    virtual void BuildFloor() = 0;
    // The level build's part of the grids: the wall template; every tile activated
    // (the first one loads the model, the others share it) in the unclaimed colour, reset and
    // placed with its floor overlay; every wall piece activated, placed and in the world; the
    // power-ups that the cells name made by the cast and laid on their tiles. Refreshes the
    // loading display between the long steps.
    virtual void BuildCells(LevelCast& cast) = 0;
    // One frame of the grids: each cell's grid B piece, grid A piece and tile, in that order.
    virtual void UpdateCells() = 0;
    // Whether the cell has a tile, the colour it shows and a new owner's colour.
    virtual bool HasTile(std::size_t cell) const = 0;
    virtual std::uint32_t GetTileColour(std::size_t cell) const = 0;
    virtual void SetTileColour(std::size_t cell, std::uint32_t colour) = 0;
};

// The level's pieces as records in the grids: each tile's kind and item and each wall piece's kind
// and portal, with sounds registered in the engine's sound manager.
class GridPieces : public LevelPieces {
public:
    struct Tile {
        bool present = false;
        std::uint8_t kind = kFloorPlain;
        std::uint8_t ownerColour = kNeutralColour;
        std::uint16_t item = 0;
    };
    struct Wall {
        std::uint16_t kind = 0;
        std::uint8_t portal = 0;
    };

    // Local multiplayer makes no camera curses: the factory is told the session's goal word.
    explicit GridPieces(const std::uint32_t* goalFlags = nullptr)
        : goalFlags_(goalFlags)
    {
    }

    void PrepareTile(std::size_t cell, const char* modelFile) override;
    void SetTileKind(std::size_t cell, std::uint8_t kind) override;
    bool PlacePowerUp(std::size_t cell, std::uint16_t classId) override;
    bool PlaceWall(WallGrid grid, std::size_t cell, std::uint16_t kind, std::uint8_t portal) override;
    void ClearWall(WallGrid grid, std::size_t cell) override;
    CellPieces GetCell(std::size_t cell) const override;
    void EnsureSounds(std::span<const SoundFile> group) override { RegisterSoundGroup(group); }
    void ShowProgress() override { ++progressCalls; }
    void Clear() override;
    // The records need no 3D objects: only the tiles' colours start unclaimed.
    void BuildFloor() override { }
    void BuildCells(LevelCast& cast) override;
    void UpdateCells() override { }
    bool HasTile(std::size_t cell) const override { return cell < kMaxCells && tiles[cell].present; }
    std::uint32_t GetTileColour(std::size_t cell) const override
    {
        return cell < kMaxCells ? tiles[cell].ownerColour : kNeutralColour;
    }
    void SetTileColour(std::size_t cell, std::uint32_t colour) override;

    std::array<Tile, kMaxCells> tiles {};
    std::array<Wall, kMaxCells> wallsA {};
    std::array<Wall, kMaxCells> wallsB {};
    unsigned progressCalls = 0;

private:
    const std::uint32_t* goalFlags_;
};

} // namespace game
